#pragma once
// The game clock. Headless runs use a fixed frame step and a simulated real-time clock, so every
// run with the same inputs is the same.

namespace engine {

/// The clock state one engine instance keeps.
struct TimeState {
    double frameStep = 1.0 / 60.0;
    double fixedStep = 0.02;
    double time = 0;
    double unscaledTime = 0;
    double realTime = 0;
    double fixedTime = 0;
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double smoothDeltaTime = 0;
    float timeScale = 1;
    int frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    /// Scaled seconds of this frame (the fixed step inside FixedUpdate). Inline: hundreds of
    /// behaviours read it every frame.
    static float deltaTime() {
        const TimeState& c = Clock();
        return static_cast<float>(c.inFixedStep ? c.fixedStep : c.deltaTime);
    }
    static float unscaledDeltaTime();
    /// Frame time smoothed over recent frames.
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Scaled seconds since start (the fixed clock inside FixedUpdate).
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    /// Seconds of real time since start; in headless runs it advances with each frame step.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    /// Inline: asked many times a frame to tell a frame's first look from the others.
    static int frameCount() { return Clock().frameCount; }
    static float timeScale();
    static void SetTimeScale(float scale);
    /// True while FixedUpdate and the physics step run.
    static bool inFixedTimeStep();

    // --- engine-internal ---------------------------------------------------------------------
    /// The running engine's clock (null when none runs); the engine sets it when it becomes current.
    static void MakeCurrent(const TimeState* clock) { current_ = clock; }

private:
    static const TimeState& Clock() {
        if (!current_) [[unlikely]]
            NoClock();
        return *current_;
    }
    [[noreturn, gnu::cold]] static void NoClock();
    static inline thread_local const TimeState* current_ = nullptr;
};

} // namespace engine
