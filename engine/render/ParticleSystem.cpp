/*
 * Keeps each particle as a single float, the seconds it has left, and moves systems between
 * playing, paused and stopped. Play, Stop, Pause and Clear only change flags, clocks and the list;
 * Step does the work over time. It ages the list and drops the dead before it emits, so places
 * freed under the cap are refilled in the same step and new particles keep their full life until
 * the next one.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem)

void ParticleMainModule::Reflect(StructBuilder<ParticleMainModule>& s) {
    ENGINE_STRUCT_FIELD(duration);
    ENGINE_STRUCT_FIELD(loop);
    ENGINE_STRUCT_FIELD(playOnAwake);
    ENGINE_STRUCT_FIELD(startLifetime).Within(0.0f, kMaxLifetime);
    ENGINE_STRUCT_FIELD(startSpeed);
    ENGINE_STRUCT_FIELD(startSize).Within(0.0f, kMaxLength);
    ENGINE_STRUCT_FIELD(startColor);
    ENGINE_STRUCT_FIELD(maxParticles).Within(0, kMaxParticles);
    ENGINE_STRUCT_FIELD(simulationSpeed).Within(0.0f, kMaxSimulationSpeed);
}

void ParticleEmissionModule::Reflect(StructBuilder<ParticleEmissionModule>& s) {
    ENGINE_STRUCT_FIELD(enabled);
    ENGINE_STRUCT_FIELD(rateOverTime).Within(0.0f, kMaxRateOverTime);
}

void ParticleShapeModule::Reflect(StructBuilder<ParticleShapeModule>& s) {
    ENGINE_STRUCT_FIELD(enabled);
    ENGINE_STRUCT_FIELD(shapeType);
    ENGINE_STRUCT_FIELD(radius).Within(0.0f, ParticleMainModule::kMaxLength);
    ENGINE_STRUCT_FIELD(angle);
}

void ParticleExternalForcesModule::Reflect(StructBuilder<ParticleExternalForcesModule>& s) {
    ENGINE_STRUCT_FIELD(enabled);
    ENGINE_STRUCT_FIELD(multiplier);
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    ENGINE_FIELD(main);
    ENGINE_FIELD(emission);
    ENGINE_FIELD(shape);
    ENGINE_FIELD(externalForces);
}

// The search may return this system as well, so it is skipped there and the action runs on it just
// once, first.
template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& action) {
    action(*this);
    if (!withChildren)
        return;
    for (ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>())
        if (system != this)
            action(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        // Only a system that had stopped emitting begins a new cycle, even if old particles are
        // still dying out. A paused one keeps its time and owed fraction and goes on from there.
        if (!s.playing_ || !s.emitting_) {
            s.time_ = 0.0f;
            s.pending_ = 0.0f;
        }
        s.playing_ = true;
        s.emitting_ = true;
        s.paused_ = false;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& s) {
        s.emitting_ = false;
        s.paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear)
            s.lives_.clear();
        // With particles left the system still counts as playing, since Step must go on aging
        // them; Step clears the flag after the last one.
        if (s.lives_.empty())
            s.playing_ = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        // Pausing a stopped system does nothing; otherwise isStopped would turn false with nothing
        // to resume.
        if (s.playing_)
            s.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        s.lives_.clear();
        if (!s.emitting_)
            s.playing_ = false;
    });
}

void ParticleSystem::Emit(int count) {
    if (count <= 0)
        return;
    Spawn(count);
    if (!lives_.empty())
        playing_ = true; // the burst lives out even on a system that was not playing
}

void ParticleSystem::Spawn(int count) {
    // The cap as code may have set it, held to what scene data may ask for.
    const int cap = std::clamp(main.maxParticles, 0, ParticleMainModule::kMaxParticles);
    // If the cap was lowered below the live count, room is 0: nothing is removed, the surplus just
    // dies out.
    const int room = std::max(0, cap - particleCount());
    if (count > 0 && room > 0) {
        // Must run before the insert, as it compares with the last life already there. With 2 and
        // 4 seconds left, a new life of 5 keeps the order; a life of 3 breaks it until a spawn
        // finds the list empty.
        ordered_ = lives_.empty() || (ordered_ && main.startLifetime >= lives_.back());
        lives_.insert(lives_.end(), static_cast<size_t>(std::min(count, room)), main.startLifetime);
    }
}

void ParticleSystem::Step(float dt) {
    if (!playing_ || paused_)
        return;
    dt *= std::max(main.simulationSpeed, 0.0f);
    if (!lives_.empty()) {
        for (float& life : lives_)
            life -= dt;
        if (ordered_) // the dead, if any, lead the list
            lives_.erase(lives_.begin(),
                         std::find_if(lives_.begin(), lives_.end(), [](float life) { return !(life <= 0.0f); }));
        else
            lives_.erase(std::remove_if(lives_.begin(), lives_.end(), [](float life) { return life <= 0.0f; }),
                         lives_.end());
    }
    if (emitting_) {
        // Emission covers only the part of the step inside a non-looping cycle.
        float active = dt;
        // With a duration of 5, a time of 4.75 and a step of 0.5, only 0.25 seconds emit.
        if (!main.loop)
            active = std::clamp(main.duration - time_, 0.0f, dt);
        if (emission.enabled) {
            // A negative or endless count (a rate set in code) spawns nothing; a count is cut to
            // the cap before it becomes a whole number.
            float owed = pending_ + emission.rateOverTime * active;
            if (!(owed >= 0.0f) || !std::isfinite(owed))
                owed = 0.0f;
            const float whole = std::floor(owed);
            // At 10 a second and steps of 0.25, 2.5 are owed: two spawn and 0.5 is carried, so the
            // next step spawns three. Whole particles that find no room are dropped, not saved up.
            pending_ = owed - whole;
            Spawn(static_cast<int>(std::min(whole, static_cast<float>(ParticleMainModule::kMaxParticles))));
        }
        time_ += dt;
        if (!main.loop && time_ >= main.duration) {
            time_ = main.duration;
            emitting_ = false;
        } else if (main.loop && main.duration > 0.0f && !(time_ >= 0.0f && time_ < main.duration)) {
            // Within the cycle the remainder is the time itself, exactly: most steps need no call.
            time_ = std::fmod(time_, main.duration);
        }
    }
    if (!emitting_ && lives_.empty())
        playing_ = false;
}

void ParticleSystem::OnEnable() {
    RenderWorld::Get().particleSystems.Add(this);
    // Children are left out, so one with its own playOnAwake off stays still.
    if (main.playOnAwake)
        Play(false);
}

void ParticleSystem::OnDisable() {
    RenderWorld::Get().particleSystems.Remove(this);
    // Clearing also ends emission, so a later Play starts from time 0 with no particles.
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

} // namespace engine
