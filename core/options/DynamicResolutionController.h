#pragma once
// Adaptive render resolution on the main camera: the frame rate is measured once a second and the
// render buffers are scaled between 0.3 and 0.8 of the screen so phones stay between 23 and 30
// frames per second; once the scale gets low the draw distance is given up too.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <array>
#include <functional>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// One frame's timing in milliseconds (diagnostics only).
struct FrameTiming {
    /// Time the frame took on the processor.
    double cpuFrameTime = 0;
    /// Time the frame took to draw.
    double gpuFrameTime = 0;
};

class DynamicResolutionController : public engine::Behaviour {
    ENGINE_COMPONENT(DynamicResolutionController, engine::Behaviour)
public:
    /// Frame rate under which the scale falls.
    static constexpr float kLowFrameRate = 23.0f;
    /// Frame rate from which the scale climbs.
    static constexpr float kHighFrameRate = 30.0f;
    /// Scale the render buffers start from at each mobile initialisation.
    static constexpr float kStartScale = 0.8f;
    /// Width scale under which the draw distance is lowered.
    static constexpr float kDrawDistanceScale = 0.4f;
    /// Hold-off after each adaptation step, in seconds.
    static constexpr float kStepHoldOff = 0.2f;
    /// Extra wait added before each further rise, in seconds.
    static constexpr float kRiseDelayStep = 5.0f;
    /// Number of frame timings the diagnostics need.
    static constexpr int kNumFrameTimings = 2;

    /// Hold-off in seconds: no adaptation while above 0.
    float timer = 1.0f;
    /// Upper bound of the width scale.
    float maxResolutionWidthScale = 0.8f;
    /// Upper bound of the height scale.
    float maxResolutionHeightScale = 0.8f;
    /// Lower bound of the width scale.
    float minResolutionWidthScale = 0.3f;
    /// Lower bound of the height scale.
    float minResolutionHeightScale = 0.3f;
    /// Step of the width scale.
    float scaleWidthIncrement = 0.1f;
    /// Step of the height scale.
    float scaleHeightIncrement = 0.1f;
    /// Current render-buffer width scale.
    float m_widthScale = 1.0f;
    /// Current render-buffer height scale.
    float m_heightScale = 1.0f;
    /// The width scale last applied by an adaptation step.
    float m_prevwidthScale = 0.0f;
    /// Interval of the frame-rate measurement, in game seconds.
    float frequency = 1.0f;
    /// Last measured frames per second (a whole number).
    float fps = 0.0f;
    /// Time spent below 23 fps.
    float lowFPSTimer = 0.0f;
    /// Time spent at 30 fps or more.
    float highFPSTimer = 0.0f;
    /// Extra wait before the next rise.
    float highFPSDelayIncrease = 0.0f;
    /// Adaptation runs.
    bool isInitMoblile = false;
    /// Set by the console initialisations.
    bool isDynamicResolutionEnabled = false;
    /// The measuring routine, started once.
    engine::Coroutine fpsCounter;
    /// Latest frame timings, newest first (diagnostics).
    std::array<FrameTiming, 3> frameTimings{};
    /// Calls of DetermineResolution so far.
    int m_frameCount = 0;
    /// Latest GPU frame time in ms (diagnostics).
    double m_gpuFrameTime = 0;
    /// Latest CPU frame time in ms (diagnostics).
    double m_cpuFrameTime = 0;

    /// Where each measurement takes its frame rate from; empty counts rendered frames over real time.
    std::function<float()> frameRateSource;

    static void Reflect(engine::TypeBuilder<DynamicResolutionController>& t);

    /// Starts or restarts adaptation at the 0.8 scale after `_delay` seconds of hold-off.
    void OnInitMobile(float _delay);
    /// Switch only: full-size buffers, dynamic resolution off.
    void OnInitHigh();
    /// Switch only: buffers at 0.6, dynamic resolution on.
    void OnInitLow();
    /// The measuring routine: every `frequency` seconds, `fps` := frames per real second.
    engine::Routine FPS();
    /// Logs the scales, the buffer size and the last frame timings on the error channel.
    void Debugger();
    /// Captures frame timings; the first two calls only count.
    void DetermineResolution();

protected:
    void Update() override;

private:
    void ApplyScale();
    int CaptureFrameTimings();

    int timingsAvailable_ = 0;
};

} // namespace brisal
