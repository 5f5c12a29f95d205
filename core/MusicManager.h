#pragma once
// The layered music on the persistent root. So far only what the audio options use: the sources of
// its children and the quick glide to a new music volume; the layers themselves come later.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class AudioSource;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MusicManager : public engine::Behaviour {
    ENGINE_COMPONENT(MusicManager, engine::Behaviour)
public:
    /// Fade rate of the layers after a volume change.
    static constexpr float kVolumeChangeFadeSpeed = 5.0f;
    /// Normal fade rate of the layers.
    static constexpr float kNormalFadeSpeed = 0.3f;

    /// The registered manager: the first one created.
    static engine::Ref<MusicManager> Instance;

    /// Base fade rate of the layers.
    float fadeAudioSpeed = kNormalFadeSpeed;
    /// The audio source of every child object, in child order (built at the first frame).
    std::vector<engine::Ref<engine::AudioSource>> AllMusicSources;

    static void Reflect(engine::TypeBuilder<MusicManager>& t);

    /// A new music volume: the layers glide to it quickly for the next 2 s.
    void OnSetVolume();
    /// Puts the fade rate back to normal (a delayed call of OnSetVolume).
    void SetVolumeDelay();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

} // namespace brisal
