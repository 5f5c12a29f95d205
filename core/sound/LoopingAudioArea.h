#pragma once
// A looping sound heard only while Reduze is near: the proximity pulse's enter and exit messages
// start and stop it, and the area's sphere reaches as far as the sound carries. The volume follows
// the effect volume once a second.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class LoopingAudioArea : public engine::Behaviour {
    ENGINE_COMPONENT(LoopingAudioArea, engine::Behaviour)
public:
    /// The looping source.
    engine::Ref<engine::AudioSource> ThisAudioSource;
    /// The area's share of the effect volume.
    float ThisVolume = 1.0f;
    /// Kept for scene data; takes no part in the behaviour.
    float currentUpdateFreq = 0.0f;
    /// Kept for scene data; takes no part in the behaviour.
    float changeFreq = 1.0f;

    /// Fields "ThisAudioSource", "ThisVolume"; handlers "TriggerEnter", "TriggerExit".
    static void Reflect(engine::TypeBuilder<LoopingAudioArea>& t);

    /// Reduze came near: the loop plays.
    void TriggerEnter();
    /// Reduze went away: the loop stops.
    void TriggerExit();

protected:
    void Awake() override;
    void Start() override;

private:
    void ApplyVolume();
    engine::Routine RefreshVolume();
};

} // namespace brisal
