#pragma once
// The audio page of the options: master, music, narration and sound-effect volumes. One on the
// persistent root, reached through Instance.

#include "engine/core/SingletonRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioOptions : public engine::Behaviour {
    ENGINE_COMPONENT(AudioOptions, engine::Behaviour)
public:
    /// Marker key: the page has saved its values before.
    static constexpr const char* kMarkerKey = "audioOptions";
    /// Highest master, narration and sound-effect volume.
    static constexpr int kMaxVolume = 100;
    /// Highest music volume (shown as twice the value).
    static constexpr int kMaxMusicVolume = 50;

    /// The first page created; null when there is none.
    static engine::SingletonRef<AudioOptions> Instance;

    /// Master volume 0..100.
    int masterVolume = 80;
    /// Music volume 0..50.
    int musicVolume = 40;
    /// Narration volume 0..100.
    int narrationVolume = 100;
    /// Sound-effect volume 0..100.
    int soundEffectsVolume = 100;
    /// Shows the master volume.
    engine::Ref<engine::Text> MasterVolumeText;
    /// Shows the music volume (0..100).
    engine::Ref<engine::Text> MusicVolumeText;
    /// Shows the narration volume.
    engine::Ref<engine::Text> NarrationVolumeText;
    /// Shows the sound-effect volume.
    engine::Ref<engine::Text> SoundEffectsVolumeText;
    /// The marker was found at start.
    bool hasSavedOptions = false;

    static void Reflect(engine::TypeBuilder<AudioOptions>& t);

    /// Steps the master volume; the listener's global volume follows.
    void OnSetMasterVolume(int _value);
    /// Steps the music volume; the music glides to it.
    void OnSetMusicVolume(int _value);
    /// Steps the narration volume.
    void OnSetNarrationVolume(int _value);
    /// Steps the sound-effect volume.
    void OnSetSoundEffectsVolume(int _value);
    /// The music volume as 0..1.
    float OnGetMusicVolume() const;
    /// The narration volume as 0..1.
    float OnGetNarrationVolume() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

} // namespace brisal
