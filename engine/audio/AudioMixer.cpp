/*
 * Keeps the lists of enabled sources and listeners, moves playback on and works out how loud each
 * voice is heard. PollInput adds the frame's unscaled time to the output clock and hands it to the
 * sources that are not held. The voice listings only read the state that step left behind. Sources
 * and listeners are kept as raw pointers, so each must sign out before it is destroyed. Clip loads
 * queued during a frame are finished in EndFrame.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEchoFilter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/math/VectorMath.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Share of full volume a 3D source keeps at `distance`.
float Rolloff(const AudioSource& s, float distance) {
    // A negative minDistance counts as 0. With distances 1 and 500, logarithmic mode keeps 1/4 at
    // distance 4 and stays at 1/500 from 500 on.
    const float nearest = std::max(0.0f, s.minDistance);
    if (distance <= nearest)
        return 1;
    // Keeps the far limit from falling below the near one. When the two are equal, linear mode
    // drops straight from full volume to silence instead of dividing by zero.
    const float farthest = std::max(nearest, s.maxDistance);
    if (s.rolloffMode == AudioRolloffMode::Linear)
        return farthest > nearest ? Clamp01(1 - (distance - nearest) / (farthest - nearest)) : 0.0f;
    // Inverse distance up to maxDistance, flat beyond it.
    return nearest / std::min(distance, farthest);
}

bool HasEcho(const AudioSource& s) {
    auto* echo = s.gameObject()->GetComponent<AudioEchoFilter>();
    return echo && echo->isActiveAndEnabled();
}

} // namespace

AudioMixer::AudioMixer(Engine& engine) : engine_(engine) {}

AudioMixer* AudioMixer::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetModule<AudioMixer>() : nullptr;
}

void AudioMixer::SetListenerVolume(float value) {
    listenerVolume_ = Clamp01(value);
}

float AudioMixer::EffectiveVolume(const AudioSource& source, float volumeScale) const {
    const AudioListener* listener = ActiveListener();
    if (!listener || source.mute)
        return 0;
    // Only the source's own volume is capped at 1. A negative volumeScale counts as 0, and one
    // above 1 amplifies: volume 0.4 at scale 2 gives 0.8.
    float v = Clamp01(source.volume) * std::max(0.0f, volumeScale);
    if (!source.ignoreListenerVolume)
        v *= listenerVolume_;
    const float blend = Clamp01(source.spatialBlend);
    if (blend > 0) {
        float distance =
            VectorMath::Distance(source.transform()->position(), listener->transform()->position());
        // Mixes the flat and the attenuated volume: a blend of 0.5 with a roll-off of 0.25 gives
        // 0.5 + 0.5 × 0.25 = 0.625.
        v *= (1 - blend) + blend * Rolloff(source, distance);
    }
    return v;
}

// Gates both the time step in PollInput and the voice listings, so a held source neither moves nor
// shows up as a voice.
bool AudioMixer::Advances(const AudioSource& source) const {
    return !source.paused_ && (!listenerPaused_ || source.ignoreListenerPause);
}

void AudioMixer::AddVoices(const AudioSource& s, std::vector<AudioVoice>& out) const {
    if (!Advances(s))
        return;
    const bool echo = HasEcho(s);
    auto sounding = [](const AudioClip& c) { return c.loadState() == AudioDataLoadState::Loaded; };
    // A clip still waiting out its delay or still loading has playing_ set but makes no sound yet,
    // so it gives no voice.
    if (s.playing_ && s.delay_ <= 0 && s.current_ && sounding(*s.current_))
        out.push_back({&s, s.current_->name(), EffectiveVolume(s), static_cast<float>(s.time_), false, echo});
    for (const auto& shot : s.shots_)
        if (sounding(*shot.clip))
            out.push_back({&s, shot.clip->name(), EffectiveVolume(s, shot.volumeScale),
                           static_cast<float>(shot.time), true, echo});
}

std::vector<AudioVoice> AudioMixer::Voices() const {
    std::vector<AudioVoice> out;
    for (const AudioSource* s : sources_)
        AddVoices(*s, out);
    return out;
}

// Repeats the tests of AddVoices, so a change to what counts as sounding must be made in both. The
// source and clip pointers are borrowed: use them before playback state changes again.
void AudioMixer::SoundingVoices(std::vector<AudioVoiceRef>& out) const {
    out.clear();
    auto sounding = [](const AudioClip& c) { return c.loadState() == AudioDataLoadState::Loaded; };
    for (const AudioSource* s : sources_) {
        if (!Advances(*s))
            continue;
        if (s->playing_ && s->delay_ <= 0 && s->current_ && sounding(*s->current_))
            out.push_back({s, s->current_.get(), EffectiveVolume(*s), s->time_, false});
        for (const auto& shot : s->shots_)
            if (sounding(*shot.clip))
                out.push_back({s, shot.clip.get(), EffectiveVolume(*s, shot.volumeScale), shot.time, true});
    }
}

std::vector<AudioVoice> AudioMixer::VoicesOf(const AudioSource& source) const {
    std::vector<AudioVoice> out;
    AddVoices(source, out);
    return out;
}

bool AudioMixer::Reset(const AudioConfiguration& config) {
    const int mode = static_cast<int>(config.speakerMode);
    // All values are checked before anything is changed, so a rejected configuration also leaves
    // playback running.
    if (mode < static_cast<int>(AudioSpeakerMode::Mono) ||
        mode > static_cast<int>(AudioSpeakerMode::Prologic)) {
        Log::Error("AudioSettings::Reset: speaker mode {} is not a speaker layout; the audio "
                   "configuration is unchanged",
                   mode);
        return false;
    }
    if (config.sampleRate <= 0 || config.dspBufferSize <= 0 || config.numRealVoices <= 0 ||
        config.numVirtualVoices <= 0) {
        Log::Error("AudioSettings::Reset: sample rate {}, buffer {}, voices {}/{} must all be "
                   "positive; the audio configuration is unchanged",
                   config.sampleRate, config.dspBufferSize, config.numRealVoices, config.numVirtualVoices);
        return false;
    }
    // The new configuration is stored and the sources are stopped before the handlers run. A
    // handler therefore reads the new values, and a source it starts again keeps playing.
    config_ = config;
    StopAll();
    auto handlers = handlers_; // a handler may remove itself
    // The loop walks the copy, so a handler removed by an earlier one during this loop is still
    // called this once.
    for (auto& [id, handler] : handlers)
        handler(false);
    return true;
}

int AudioMixer::AddConfigurationChangedHandler(AudioSettings::ConfigurationChanged handler) {
    // Ids start at 1 and count up, which leaves 0 free for AudioSettings to return when there is
    // no mixer.
    handlers_.emplace_back(nextHandler_, std::move(handler));
    return nextHandler_++;
}

void AudioMixer::RemoveConfigurationChangedHandler(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void AudioMixer::StopAll() {
    // Stop resets a source without signing it out, so sources_ does not change under this loop.
    for (AudioSource* s : sources_)
        s->Stop();
}

void AudioMixer::AddSource(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void AudioMixer::RemoveSource(AudioSource* source) {
    std::erase(sources_, source);
}

void AudioMixer::AddListener(AudioListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
        return;
    // Order decides who hears: the front listener does, and when it signs out the next in line
    // takes over.
    if (!listeners_.empty())
        listener->LogWarning("'{}' already listens; only one listener is heard", listeners_.front()->name());
    listeners_.push_back(listener);
}

void AudioMixer::RemoveListener(AudioListener* listener) {
    std::erase(listeners_, listener);
}

void AudioMixer::QueueLoad(std::weak_ptr<AudioClip> clip) {
    // Held weakly, so a queued load does not keep an otherwise unused clip alive.
    loads_.push_back(std::move(clip));
}

void AudioMixer::PollInput() {
    const double dt = engine_.Clock().unscaledDeltaTime;
    // The output clock runs on even while the listener pause holds the sources.
    dspTime_ += dt;
    for (AudioSource* s : sources_)
        if (Advances(*s))
            s->Advance(dt);
}

void AudioMixer::EndFrame() {
    // The queue is taken over first, so a load queued while these finish waits for the next
    // EndFrame.
    auto loads = std::move(loads_);
    loads_.clear();
    // Passes over clips that were destroyed, or that left the Loading state, after they were
    // queued.
    for (auto& weak : loads)
        if (auto clip = weak.lock(); clip && clip->loadState() == AudioDataLoadState::Loading)
            clip->FinishLoad();
}

} // namespace engine
