#pragma once
// The game's sound-effect and narration interface, one on the persistent root: 2D one-shots,
// positional one-shots (each a short-lived copy of a template source, culled by distance from the
// camera before anything is made), and narration, which lowers the music while it plays.

#include "engine/core/SingletonRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
class Transform;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// How `AudioManager::OnPlaySFX` plays a positional sound; a call names only
/// what differs, e.g. `{.pitchShift = true}`.
struct SfxOptions {
    /// The echo filter on, and the copy kept twice as long for its tail.
    bool echo = false;
    /// Played even beyond the audible range from the characters.
    bool alwaysPlay = false;
    /// Pitch 1 ± 0.15 at random.
    bool pitchShift = false;
    /// The copy follows this transform when given.
    engine::Transform* parent = nullptr;
};

class AudioManager : public engine::Behaviour {
    ENGINE_COMPONENT(AudioManager, engine::Behaviour)
public:
    /// Positional sounds farther than the template's maximum distance plus this from the camera are dropped.
    static constexpr float kCullMargin = 10.0f;
    /// Largest random pitch change of a pitch-shifted sound.
    static constexpr float kPitchShift = 0.15f;

    /// The registered manager: the first one created.
    static engine::SingletonRef<AudioManager> Instance;

    /// Pitch offset taken off every narration pitch.
    float SUPERPITCH = 0.05f;
    /// The per-frame volume and pitch smoothing runs; set 1 s after creation.
    bool IsEnabled = false;
    /// Template of positional sounds (its object carries an echo filter); its maximum distance bounds
    /// audibility.
    engine::Ref<engine::AudioSource> SoundSFX3DSource;
    /// 2D one-shot source; its object is the parent of positional sounds given no parent.
    engine::Ref<engine::AudioSource> SoundFXSource;
    /// The narration source.
    engine::Ref<engine::AudioSource> NarrationSource;
    /// Effect volume 0..1 that every effect source scales by (the sound-effects option / 100).
    float soundFXVolume = 1.0f;
    /// Narration volume 0..1 (the narration option / 100).
    float narrationVolume = 1.0f;
    /// Base narration pitch.
    float narrationPitch = 1.0f;
    /// Smoothing rate of the source volumes.
    float volumeSpeed = 1.0f;
    /// Smoothing rate of the narration pitch.
    float pitchSpeed = 1.0f;
    /// The running music-ducking routine.
    engine::Coroutine narrationMusicVolumeControl;
    /// Distance from the main camera of the last positional request tested for range.
    float distance = 0.0f;
    /// The last narration clip started.
    std::shared_ptr<engine::AudioClip> currentAudioClip;

    static void Reflect(engine::TypeBuilder<AudioManager>& t);

    /// Plays `clip` once on the 2D source at `volume` times its volume; overlapping calls mix.
    void OnPlaySFX(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    /// Plays `clip` once at `position` on a copy of the template: dropped beyond the audible range
    /// unless `alwaysPlay` (or no characters hub exists), echo on or off, pitch 1 ± 0.15 when
    /// `pitchShift`, following `parent` when given. The copy destroys itself after clip length / pitch
    /// (twice that with echo). Returns the copy's source, or null when nothing was played.
    engine::AudioSource* OnPlaySFX(const std::shared_ptr<engine::AudioClip>& clip, float volume,
                                   const engine::Vector3& position, SfxOptions options = {});
    /// Stops any narration, plays `clip` on the narration source at a slightly low random pitch and
    /// halves the music for the clip's length.
    void OnStartNarration(const std::shared_ptr<engine::AudioClip>& clip);
    /// Stops the narration at once and gives the music back its full level.
    void OnStopNarration();
    /// Destroys every positional sound still alive that has no parent of its own (level loads).
    void OnClearAllSFX();
    /// Sets soundFXVolume.
    void OnSetSoundFXVolume(float value) { soundFXVolume = value; }
    /// soundFXVolume.
    float OnGetSoundFXVolume() const { return soundFXVolume; }
    /// Sets narrationVolume.
    void OnSetNarrationVolume(float value) { narrationVolume = value; }
    /// Switches the smoothing on (a delayed call 1 s after creation).
    void Enable();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine NarrationMusicVolume(float length);
};

} // namespace brisal
