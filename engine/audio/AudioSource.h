#pragma once
// A sound emitter on an object. The mixer (AudioMixer) moves its playback on in unscaled time at
// `pitch` times real speed; playback ends with the clip unless `loop`. 2D sources are heard at
// their volume anywhere; with `spatialBlend` 1 the volume falls with the distance to the listener.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;
class AudioMixer;

/// How a 3D source's volume falls between minDistance and maxDistance.
ENGINE_ENUM(AudioRolloffMode, Logarithmic, Linear)

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource, Component)
public:
    /// The clip Play starts.
    std::shared_ptr<AudioClip> clip;
    /// 0..1.
    float volume = 1;
    /// Playback rate: 2 plays twice as fast, a negative pitch plays backwards.
    float pitch = 1;
    /// Start again at the clip's end instead of stopping.
    bool loop = false;
    /// Play the clip whenever the source is enabled (scene load, activation, re-enabling).
    bool playOnAwake = true;
    /// Silent, though playback goes on.
    bool mute = false;
    /// 0 = heard the same everywhere (2D), 1 = attenuated by distance (3D).
    float spatialBlend = 0;
    /// Within this distance a 3D source is at full volume.
    float minDistance = 1;
    /// Beyond this distance a 3D source gets no quieter (silent with linear roll-off).
    float maxDistance = 500;
    /// How the volume falls with distance.
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    /// Keeps playing while AudioListener::pause is set (menu sounds).
    bool ignoreListenerPause = false;
    /// Not scaled by AudioListener::volume.
    bool ignoreListenerVolume = false;

    /// Editor-set fields and the handlers Play, Stop, Pause and UnPause.
    static void Reflect(TypeBuilder<AudioSource>& t);

    /// Starts the clip from the beginning (or from `time` set while stopped); resumes when paused.
    void Play();
    /// Play after `seconds` of unscaled time; isPlaying is already true while it waits.
    void PlayDelayed(float seconds);
    /// Ends playback and every one-shot; `time` goes back to 0.
    void Stop();
    /// Holds playback and one-shots where they are.
    void Pause();
    /// Goes on after Pause.
    void UnPause();
    /// Plays `clip` once over whatever plays, at volume × `volumeScale`; overlapping calls mix.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

    /// True while the clip or a one-shot plays (or waits for PlayDelayed); false when paused.
    bool isPlaying() const;
    /// True while the clip (or routed stream) itself plays, one-shots aside; false when paused.
    bool isPlayingClip() const { return playing_ && !paused_; }
    /// True after Pause until UnPause, Play or Stop.
    bool isPaused() const { return paused_; }
    /// Playback position in the clip, seconds.
    float time() const { return static_cast<float>(time_); }
    /// Moves the playback position; clamped to the clip.
    void SetTime(float seconds);
    /// Playback position in sample frames.
    int timeSamples() const;
    /// Moves the playback position in sample frames.
    void SetTimeSamples(int samples);

    /// Plays `stream` in place of `clip` while set (a video player routes its sound here); null ends it.
    void SetStream(std::shared_ptr<AudioClip> stream);
    /// The clip set with SetStream, or null.
    const std::shared_ptr<AudioClip>& stream() const { return stream_; }

    /// Makes a temporary 3D source at `position`, plays `oneShot` on it and destroys it after the clip.
    static AudioSource* PlayClipAtPoint(const std::shared_ptr<AudioClip>& oneShot, const Vector3& position,
                                        float volume = 1);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioMixer;
    struct Shot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        double time;
    };
    /// The clip Play should start: the stream when one is routed here.
    const std::shared_ptr<AudioClip>& Wanted() const { return stream_ ? stream_ : clip; }
    /// Loads the clip's data if needed; false (logged) when it cannot be played.
    bool Ready(AudioClip& c, const char* call) const;
    /// Moves playback on by `seconds` of unscaled time; called by the mixer.
    void Advance(double seconds);

    std::shared_ptr<AudioClip> stream_;
    std::shared_ptr<AudioClip> current_; // the clip playing; playback ends when `clip` changes
    std::vector<Shot> shots_;
    double time_ = 0;
    double delay_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    AudioMixer* mixer_ = nullptr;
};

} // namespace engine
