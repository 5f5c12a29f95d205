#pragma once
// The headless audio device, one per engine: at the start of every frame it moves each playing
// source on by the frame's unscaled time, and it can tell what plays and how loud it is heard
// (volume × listener volume × attenuation by distance to the listener). Nothing reaches a speaker.

#include "engine/audio/AudioSettings.h"
#include "engine/core/Engine.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;

/// One sound being heard now.
struct AudioVoice {
    /// The source that plays it.
    const AudioSource* source = nullptr;
    /// The clip's name.
    std::string clip;
    /// Loudness as heard at the listener, 0..1.
    float volume = 0;
    /// Playback position in the clip, seconds.
    float time = 0;
    /// Started with PlayOneShot rather than Play.
    bool oneShot = false;
    /// The source's object has an enabled echo filter.
    bool echo = false;
};

/// One sound being heard now, as an audio device reads it: the clip itself rather than its name,
/// so listing them every frame makes no strings.
struct AudioVoiceRef {
    const AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;
    /// Loudness as heard at the listener, 0..1.
    float volume = 0;
    /// Playback position in the clip, seconds.
    double time = 0;
    /// Started with PlayOneShot rather than Play (one-shots never loop).
    bool oneShot = false;
};

class AudioMixer : public EngineModule {
public:
    explicit AudioMixer(Engine& engine);

    /// The mixer of the running engine; null when none runs.
    static AudioMixer* Current();

    /// Every sound that moves on this frame, in source order (paused sources and sources still
    /// waiting for PlayDelayed are not listed; muted ones are, at volume 0).
    std::vector<AudioVoice> Voices() const;
    /// The same voices into `out` (cleared first; its room is kept from frame to frame).
    void SoundingVoices(std::vector<AudioVoiceRef>& out) const;
    /// The voices of one source.
    std::vector<AudioVoice> VoicesOf(const AudioSource& source) const;
    /// How loud `source` is heard at `volumeScale`; 0 without an enabled listener.
    float EffectiveVolume(const AudioSource& source, float volumeScale = 1) const;
    /// The enabled sources.
    const std::vector<AudioSource*>& Sources() const { return sources_; }
    /// The listener that hears, the first one enabled; null when none is.
    AudioListener* ActiveListener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

    /// Master volume 0..1.
    float ListenerVolume() const { return listenerVolume_; }
    /// Sets the master volume, clamped to 0..1.
    void SetListenerVolume(float value);
    /// True while sources that do not ignore the pause are held.
    bool ListenerPaused() const { return listenerPaused_; }
    /// Holds or releases those sources.
    void SetListenerPaused(bool value) { listenerPaused_ = value; }

    /// The output configuration.
    const AudioConfiguration& Configuration() const { return config_; }
    /// See AudioSettings::Reset.
    bool Reset(const AudioConfiguration& config);
    /// Seconds of output since the engine started.
    double DspTime() const { return dspTime_; }
    /// See AudioSettings::AddConfigurationChangedHandler.
    int AddConfigurationChangedHandler(AudioSettings::ConfigurationChanged handler);
    /// See AudioSettings::RemoveConfigurationChangedHandler.
    void RemoveConfigurationChangedHandler(int id);

    /// Stops every source.
    void StopAll();

    /// Sources and listeners sign in while enabled.
    void AddSource(AudioSource* source);
    /// Signs a source out.
    void RemoveSource(AudioSource* source);
    /// Signs a listener in; a second enabled listener is warned about and not heard.
    void AddListener(AudioListener* listener);
    /// Signs a listener out.
    void RemoveListener(AudioListener* listener);
    /// A clip's background load, finished at the end of the frame.
    void QueueLoad(std::weak_ptr<AudioClip> clip);

    /// Step 1 of the frame: playback moves on by the frame's unscaled time.
    void PollInput() override;
    /// Step 9: background clip loads finish.
    void EndFrame() override;

private:
    bool Advances(const AudioSource& source) const;
    void AddVoices(const AudioSource& source, std::vector<AudioVoice>& out) const;

    Engine& engine_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<std::weak_ptr<AudioClip>> loads_;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
    AudioConfiguration config_;
    double dspTime_ = 0;
    std::vector<std::pair<int, AudioSettings::ConfigurationChanged>> handlers_;
    int nextHandler_ = 1;
};

} // namespace engine
