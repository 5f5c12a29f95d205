/*
 * Keeps four volumes as whole numbers, saves them and passes them to the sound system as
 * fractions. Start loads them or takes first-run defaults, then calls each setter with a step of
 * 0, so the path that serves a change on the page also fills the texts and applies the volumes. A
 * setter updates its number first, then shows and saves it, and last tells its consumer: the
 * listener, the AudioManager fields or the MusicManager.
 */
#include "core/options/AudioOptions.h"

#include "core/sound/AudioManager.h"
#include "core/sound/MusicManager.h"
#include "core/options/OptionPage.h"
#include "core/save/Serializer.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Reflection.h"
#include "engine/math/Format.h"
#include "engine/ui/Text.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AudioOptions)

engine::SingletonRef<AudioOptions> AudioOptions::Instance;

void AudioOptions::Reflect(engine::TypeBuilder<AudioOptions>& t) {
    ENGINE_FIELD(MasterVolumeText).Required();
    ENGINE_FIELD(MusicVolumeText).Required();
    ENGINE_FIELD(NarrationVolumeText).Required();
    ENGINE_FIELD(SoundEffectsVolumeText).Required();
    ENGINE_HANDLER(OnSetMasterVolume);
    ENGINE_HANDLER(OnSetMusicVolume);
    ENGINE_HANDLER(OnSetNarrationVolume);
    ENGINE_HANDLER(OnSetSoundEffectsVolume);
}

void AudioOptions::Awake() {
    Instance.Claim(this);
}

void AudioOptions::OnDestroy() {
    Instance.Release(this);
}

void AudioOptions::Start() {
    hasSavedOptions = SerializerSystem::OnLoadBool(kMarkerKey);
    if (hasSavedOptions) {
        masterVolume = SerializerSystem::OnLoadInt("masterVolume");
        musicVolume = SerializerSystem::OnLoadInt("musicVolume");
        narrationVolume = SerializerSystem::OnLoadInt("narrationVolume");
        soundEffectsVolume = SerializerSystem::OnLoadInt("soundEffectsVolume");
    } else {
        // The defaults themselves are saved by the four setter calls below, so the next start
        // finds both the marker and the values.
        SerializerSystem::OnSave(kMarkerKey, true);
        masterVolume = 80;
        musicVolume = 40;
        narrationVolume = 100;
        soundEffectsVolume = 100;
    }
    OnSetMasterVolume(0);
    OnSetMusicVolume(0);
    OnSetNarrationVolume(0);
    OnSetSoundEffectsVolume(0);
}

void AudioOptions::OnSetMasterVolume(int _value) {
    masterVolume = OptionPage::Step(masterVolume, _value, 0, kMaxVolume);
    OptionPage::Show(MasterVolumeText, engine::FormatInt(masterVolume));
    SerializerSystem::OnSave("masterVolume", masterVolume);
    // The cast comes before the division: 80 gives 0.8, where integer division would give 0 for
    // everything below 100.
    engine::AudioListener::SetVolume(static_cast<float>(masterVolume) / kMaxVolume);
}

void AudioOptions::OnSetMusicVolume(int _value) {
    musicVolume = OptionPage::Step(musicVolume, _value, 0, kMaxMusicVolume);
    // Music is stored in half steps of the display: a stored 40 is shown as 80 and reported by
    // OnGetMusicVolume as 0.8.
    OptionPage::Show(MusicVolumeText, engine::FormatInt(musicVolume * 2));
    SerializerSystem::OnSave("musicVolume", musicVolume);
    // No value is passed along, so musicVolume must be updated before this call.
    if (MusicManager* music = MusicManager::Instance.Get())
        music->OnSetVolume();
}

void AudioOptions::OnSetNarrationVolume(int _value) {
    narrationVolume = OptionPage::Step(narrationVolume, _value, 0, kMaxVolume);
    OptionPage::Show(NarrationVolumeText, engine::FormatInt(narrationVolume));
    SerializerSystem::OnSave("narrationVolume", narrationVolume);
    // Without an AudioManager the new value is still shown and saved; only the hand-over is
    // skipped.
    if (AudioManager* audio = AudioManager::Instance.Get())
        audio->narrationVolume = static_cast<float>(narrationVolume) / kMaxVolume;
}

void AudioOptions::OnSetSoundEffectsVolume(int _value) {
    soundEffectsVolume = OptionPage::Step(soundEffectsVolume, _value, 0, kMaxVolume);
    OptionPage::Show(SoundEffectsVolumeText, engine::FormatInt(soundEffectsVolume));
    SerializerSystem::OnSave("soundEffectsVolume", soundEffectsVolume);
    if (AudioManager* audio = AudioManager::Instance.Get())
        audio->soundFXVolume = static_cast<float>(soundEffectsVolume) / kMaxVolume;
}

float AudioOptions::OnGetMusicVolume() const {
    return static_cast<float>(musicVolume) / kMaxMusicVolume;
}

float AudioOptions::OnGetNarrationVolume() const {
    return static_cast<float>(narrationVolume) / kMaxVolume;
}

} // namespace brisal
