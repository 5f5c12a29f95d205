#pragma once
// The region's ambience loop, loaded from "Ambiance/<progression state>" and kept at the camera.
// It starts at full volume, sinks over the first 4 s, then wanders between a quarter and three
// quarters of the effect volume with a new target every 5 to 10 s; silent in an escape room.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AmbianceSFXController : public engine::Behaviour {
    ENGINE_COMPONENT(AmbianceSFXController, engine::Behaviour)
public:
    /// The looping ambience source.
    engine::Ref<engine::AudioSource> ThisSource;
    /// The loaded ambience clip.
    std::shared_ptr<engine::AudioClip> thisClip;
    /// True once the clip plays.
    bool isLoaded = false;
    /// Volume given to the source every frame.
    float CurrentVolume = 1.0f;
    /// Current random share of the effect volume.
    float randomVolumeMultiplier = 0.0f;
    /// Seconds since the last re-roll.
    float timer = 0.0f;
    /// Seconds until the next re-roll.
    float timerEnd = 4.0f;

    /// Field "ThisSource".
    static void Reflect(engine::TypeBuilder<AmbianceSFXController>& t);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine LoadAmbiance();
};

} // namespace brisal
