/*
 * Plays one main clip and any number of overlapping one-shots for a source. Calls such as Play and
 * Pause only set state; positions move when the mixer calls Advance, which it does once a frame
 * while the source is signed in and not held. current_ is the clip that was started and Wanted()
 * the one that should play; when they differ, the next Advance ends playback. The sign of pitch
 * sets the direction, and so which end of a clip is its start.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource)

namespace {
// Frame steps summed in double land a hair short of the clip's end.
constexpr double kEndSlack = 1e-9;
} // namespace

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    ENGINE_FIELD(clip);
    ENGINE_FIELD(volume);
    ENGINE_FIELD(pitch);
    ENGINE_FIELD(loop);
    ENGINE_FIELD(playOnAwake);
    ENGINE_FIELD(mute);
    ENGINE_FIELD(spatialBlend);
    ENGINE_FIELD(minDistance);
    ENGINE_FIELD(maxDistance);
    ENGINE_FIELD(rolloffMode);
    ENGINE_FIELD(ignoreListenerPause);
    ENGINE_FIELD(ignoreListenerVolume);
    ENGINE_HANDLER(Play);
    ENGINE_HANDLER(Stop);
    ENGINE_HANDLER(Pause);
    ENGINE_HANDLER(UnPause);
}

void AudioSource::OnEnable() {
    mixer_ = AudioMixer::Current();
    if (mixer_)
        mixer_->AddSource(this);
    if (playOnAwake && Wanted())
        Play();
}

void AudioSource::OnDisable() {
    // Clears position, pause and one-shots, so a source enabled again does not pick up where it
    // was.
    Stop();
    if (mixer_)
        mixer_->RemoveSource(this);
    mixer_ = nullptr;
}

// Play and PlayOneShot come through here before starting a clip, so a refused call leaves what
// already plays untouched. A clip still loading counts as ready, since Advance holds it in place
// until its data arrives. A failed load is tried again.
bool AudioSource::Ready(AudioClip& c, const char* call) const {
    if (!isActiveAndEnabled()) {
        LogWarning("{} ignored, the source is disabled or its object inactive", call);
        return false;
    }
    // The clip logs why its data failed to load.
    if (c.loadState() == AudioDataLoadState::Unloaded || c.loadState() == AudioDataLoadState::Failed)
        return c.LoadAudioData();
    return true;
}

void AudioSource::Play() {
    const std::shared_ptr<AudioClip>& wanted = Wanted();
    if (!wanted) {
        // A source without a clip plays nothing; scene data leaves slots empty on purpose.
        playing_ = false;
        current_.reset();
        return;
    }
    if (!Ready(*wanted, "Play"))
        return;
    // Resumes only when the paused clip is still the wanted one; after a swap the new clip starts
    // from the beginning.
    bool resuming = paused_ && playing_ && current_ == wanted;
    paused_ = false;
    if (resuming)
        return;
    // Only a restart goes back to 0. On a stopped source, time_ may hold a position chosen with
    // SetTime, which becomes the starting point.
    if (playing_)
        time_ = 0;
    current_ = wanted;
    playing_ = true;
    delay_ = 0;
    const double length = current_->lengthAsDouble();
    time_ = std::clamp(time_, 0.0, length);
    // A backwards clip at position 0 would have nothing left to play, so it begins at its end: a
    // 3-second clip starts at 3.
    if (pitch < 0 && time_ <= 0)
        time_ = length;
}

void AudioSource::PlayDelayed(float seconds) {
    Play();
    // Set after Play, which zeroes delay_ when it starts a clip. Negative seconds count as no
    // delay.
    if (playing_)
        delay_ = std::max(0.0f, seconds);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    current_.reset();
    shots_.clear();
    time_ = 0;
    delay_ = 0;
}

void AudioSource::Pause() {
    // An idle source is not marked as paused. PlayOneShot does not clear the flag, so a later
    // one-shot would otherwise be held.
    if (playing_ || !shots_.empty())
        paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        LogError("PlayOneShot was given no clip");
        return;
    }
    if (!Ready(*oneShot, "PlayOneShot"))
        return;
    // With a negative pitch the one-shot starts at its end, because Advance will move it
    // backwards.
    shots_.push_back({oneShot, volumeScale, pitch < 0 ? oneShot->lengthAsDouble() : 0.0});
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !shots_.empty());
}

void AudioSource::SetTime(float seconds) {
    // The playing clip sets the limit; on a stopped source it is the clip Play would start, so a
    // position can be chosen beforehand.
    const AudioClip* c = current_ ? current_.get() : Wanted().get();
    if (!c)
        return;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, c->lengthAsDouble());
}

int AudioSource::timeSamples() const {
    const AudioClip* c = current_ ? current_.get() : Wanted().get();
    // Rounds down to the frame being played: 0.5 s at 48000 Hz is frame 24000.
    return c ? static_cast<int>(std::floor(time_ * c->frequency())) : 0;
}

void AudioSource::SetTimeSamples(int samples) {
    const AudioClip* c = current_ ? current_.get() : Wanted().get();
    if (c && c->frequency() > 0)
        SetTime(static_cast<float>(static_cast<double>(samples) / c->frequency()));
}

void AudioSource::SetStream(std::shared_ptr<AudioClip> stream) {
    // Changes only what Wanted() returns. A clip already playing ends at the next Advance, and the
    // stream is heard only after Play.
    stream_ = std::move(stream);
}

namespace {

// Moves a playback position on; false when it ran off the clip's end (or start, playing backwards).
bool Move(double& time, double step, double length, bool loop) {
    time += step;
    // Forwards, only the clip's end matters, and the bound of -1 lets position 0 pass. Backwards,
    // coming within the slack of 0 ends the clip.
    if (time < length - kEndSlack && time > (step < 0 ? kEndSlack : -1.0))
        return true;
    if (!loop || length <= kEndSlack) {
        if (loop)
            time = 0; // a looping empty clip plays silence for ever
        return loop;
    }
    // Keeps the overshoot so a loop stays in time: in a 2-second clip, 2.3 goes on at 0.3, and
    // -0.3 wraps to 1.7.
    time = std::fmod(time, length);
    if (time < 0)
        time += length;
    if (time > length - kEndSlack)
        time = 0;
    return true;
}

bool Resident(const AudioClip& c) {
    return c.loadState() == AudioDataLoadState::Loaded || c.loadState() == AudioDataLoadState::Loading;
}

} // namespace

void AudioSource::Advance(double seconds) {
    if (playing_ && current_ != Wanted()) {
        // Swapping the clip ends what played, as on a real device.
        playing_ = false;
        current_.reset();
        time_ = 0;
    }
    if (playing_) {
        double left = seconds;
        // Time left after the delay is played in the same frame: 0.01 s of delay in a 0.03 s frame
        // leaves 0.02 s of playback. When nothing is left, Move is skipped, since a step of 0
        // would end a backwards clip waiting at its end.
        if (delay_ > 0) {
            double waited = std::min(delay_, left);
            delay_ -= waited;
            left -= waited;
        }
        // Unloaded data stops the voice; data still loading holds it at its position.
        bool ended =
            !Resident(*current_) || (current_->loadState() == AudioDataLoadState::Loaded && left > 0 &&
                                     !Move(time_, left * pitch, current_->lengthAsDouble(), loop));
        if (ended) {
            playing_ = false;
            current_.reset();
            time_ = 0;
        }
    }
    // One-shots ignore delay_ and loop but follow the source's current pitch. Those still loading
    // wait at their position.
    std::erase_if(shots_, [&](Shot& shot) {
        if (!Resident(*shot.clip))
            return true;
        if (shot.clip->loadState() == AudioDataLoadState::Loading)
            return false;
        return !Move(shot.time, seconds * pitch, shot.clip->lengthAsDouble(), false);
    });
}

// The clip is assigned after AddComponent, so playback is started explicitly rather than left to
// playOnAwake. The destroy delay is the clip's length times the current time scale: 3 seconds at
// scale 2 become 6 scaled seconds, which pass in 3 real ones.
AudioSource* AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& oneShot, const Vector3& position,
                                          float volume) {
    if (!oneShot) {
        Log::Error("AudioSource::PlayClipAtPoint was given no clip");
        return nullptr;
    }
    GameObject* object = GameObject::Create("One shot audio");
    object->transform()->SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = oneShot;
    source->spatialBlend = 1;
    source->volume = volume;
    source->Play();
    // The sound runs on unscaled time, the destroy delay on scaled time.
    Destroy(object, oneShot->length() * std::max(Time::timeScale(), 0.01f));
    return source;
}

} // namespace engine
