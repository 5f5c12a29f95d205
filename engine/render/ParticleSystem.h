#pragma once
// A particle effect as a counter model: while playing and emitting it adds `rateOverTime`
// particles per second (plus Emit bursts), each lives `startLifetime` seconds, and the count is
// capped at `maxParticles`. It advances at the render step (frame step 7); nothing is drawn.
// Scene data is held to kMaxParticles particles and kMaxRateOverTime a second, lifetimes, sizes
// and radii to 0..1e9, and a step spawns no more than there is room for whatever code sets.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Types.h"

#include <vector>

namespace engine {

template <class S>
class StructBuilder;
class SkinnedMeshRenderer;

ENGINE_ENUM(ParticleShapeType, Sphere, Hemisphere, Cone, Box, Circle, Edge, SkinnedMeshRenderer)
ENGINE_ENUM(ParticleSystemStopBehavior, StopEmittingAndClear, StopEmitting)

struct ParticleMainModule {
    /// The most particles a system may keep (scene data asking for more gets this).
    static constexpr int kMaxParticles = 100'000;
    /// The fastest a system's time may run, in multiples of the frame time.
    static constexpr float kMaxSimulationSpeed = 100.0f;
    /// The longest a particle may live, in seconds, and the largest a size or radius may be (as
    /// far as a level reaches): scene data asking for more, or for less than zero, gets the bound.
    static constexpr float kMaxLifetime = 1e9f;
    static constexpr float kMaxLength = 1e9f;
    /// Seconds of one cycle; a system that does not loop stops emitting after it.
    float duration = 5.0f;
    bool loop = true;
    /// Starts playing when the object becomes active.
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White;
    int maxParticles = 1000;
    /// Multiplies the frame time the system advances by.
    float simulationSpeed = 1.0f;
    static void Reflect(StructBuilder<ParticleMainModule>& s);
};

struct ParticleEmissionModule {
    /// The highest emission rate scene data may set, particles per second.
    static constexpr float kMaxRateOverTime = 1e6f;
    bool enabled = true;
    /// Particles per second.
    float rateOverTime = 10.0f;
    static void Reflect(StructBuilder<ParticleEmissionModule>& s);
};

struct ParticleShapeModule {
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float radius = 1.0f;
    float angle = 25.0f;
    /// The mesh particles start on with the SkinnedMeshRenderer shape (set at run time; recorded,
    /// the counter model does not place particles).
    Ref<SkinnedMeshRenderer> skinnedMeshRenderer;
    static void Reflect(StructBuilder<ParticleShapeModule>& s);
};

struct ParticleExternalForcesModule {
    /// Wind zones and force fields push the particles.
    bool enabled = false;
    float multiplier = 1.0f;
    static void Reflect(StructBuilder<ParticleExternalForcesModule>& s);
};

class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem, Component)
public:
    /// Scene data: "main", "emission", "shape", "externalForces" (objects of the fields below).
    static void Reflect(TypeBuilder<ParticleSystem>& t);

    /// Cycle, lifetime, start values and cap.
    ParticleMainModule main;
    /// Emission switch and rate.
    ParticleEmissionModule emission;
    /// Where particles start.
    ParticleShapeModule shape;
    /// Whether wind and forces push the particles.
    ParticleExternalForcesModule externalForces;

    /// Starts (or resumes) playing and emitting; child systems too unless told not to.
    void Play(bool withChildren = true);
    /// Stops emitting; the live particles die out, or vanish with StopEmittingAndClear.
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    /// Freezes the system where it is until Play.
    void Pause(bool withChildren = true);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Adds `count` particles at once (up to the cap), playing or not.
    void Emit(int count);

    /// True from Play until it has stopped emitting and its last particle died; false while paused.
    bool isPlaying() const { return playing_ && !paused_; }
    /// True while it adds particles over time.
    bool isEmitting() const { return playing_ && emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    /// Live particles.
    int particleCount() const { return static_cast<int>(lives_.size()); }
    /// Seconds each live particle has left, oldest first (a drawing back end places them by it).
    const std::vector<float>& particleLifetimes() const { return lives_; }
    /// Seconds into the current cycle.
    float time() const { return time_; }

    /// Advances by `dt` seconds of scaled time (the render step calls it).
    void Step(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class F>
    void ForEachSystem(bool withChildren, F&& action);
    /// Adds up to `count` particles, as many as the cap leaves room for.
    void Spawn(int count);

    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float pending_ = 0.0f;     // fraction of a particle owed by the emission rate
    std::vector<float> lives_; // seconds each live particle has left
    // No life is below one before it: every particle since the list was last empty started with
    // at least the life of the one before. Every step takes the same time off each (rounding
    // keeps the order), so the dead are the front of the list and the search stops at the first
    // one alive, nearly always the first.
    bool ordered_ = true;
};

} // namespace engine
