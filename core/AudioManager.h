#pragma once
// The game's sound effects and narration manager on the persistent root. So far only the two
// volumes that the audio options write; the playback operations come later.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioManager : public engine::Behaviour {
    ENGINE_COMPONENT(AudioManager, engine::Behaviour)
public:
    /// The registered manager: the first one created.
    static engine::Ref<AudioManager> Instance;

    /// Effect volume 0..1 that every effect source scales by (the sound-effects option / 100).
    float soundFXVolume = 1.0f;
    /// Narration volume 0..1 (the narration option / 100).
    float narrationVolume = 1.0f;

    static void Reflect(engine::TypeBuilder<AudioManager>& t);

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace brisal
