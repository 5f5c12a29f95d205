/*
 * Runs a movie as a small state machine without showing a picture. Prepare only notes the path and
 * the frame number; a later Update reads the movie header, starts playback if Play has asked for
 * it, and from then on moves the clock by the unscaled frame time multiplied by playbackSpeed.
 * SyncSound makes the routed audio sources follow that clock, and StopSound takes the movie's clip
 * away from them. Callbacks may destroy the player, so the steps that raise events return a bool
 * telling Update whether it may go on using the object.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/video/Mp4Header.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>

namespace engine {

ENGINE_REGISTER_COMPONENT(VideoPlayer)

namespace {
// A clock this close to the end counts as having reached it, so rounding in the summed frame times
// does not cost an extra frame.
constexpr double kEndSlack = 1e-9;
// More sound tracks than any movie container carries in practice.
constexpr int kMaxAudioTracks = 64;
// The rate the routed sound is reported at; no sample is decoded.
constexpr int kSoundFrequency = 48000;
constexpr std::string_view kFileScheme = "file://";
} // namespace

void VideoPlayer::Reflect(TypeBuilder<VideoPlayer>& t) {
    ENGINE_FIELD(source);
    ENGINE_FIELD(url);
    ENGINE_FIELD(playOnAwake);
    ENGINE_FIELD(isLooping);
    ENGINE_FIELD(playbackSpeed);
    ENGINE_FIELD(audioOutputMode);
    ENGINE_FIELD(targetAudioSources);
    ENGINE_HANDLER(Prepare);
    ENGINE_HANDLER(Play);
    ENGINE_HANDLER(Pause);
    ENGINE_HANDLER(Stop);
}

std::string VideoPlayer::ResolvedPath() const {
    std::string_view u = url;
    if (u.starts_with(kFileScheme))
        u.remove_prefix(kFileScheme.size());
    if (u.empty() || std::filesystem::path(u).is_absolute())
        return std::string(u);
    return Platform::streamingAssetsPath() + "/" + std::string(u);
}

// Since OnDisable stops the player fully, enabling it again with playOnAwake set prepares the
// movie anew and plays from the start.
void VideoPlayer::OnEnable() {
    if (playOnAwake && !url.empty())
        Play();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Prepare() {
    std::string path = ResolvedPath();
    // Makes repeated calls harmless: Play comes through here each time, and a movie already open
    // keeps its clock. Idle and Failed fall through, so the file is read again even for the same
    // path.
    if ((state_ == State::Prepared || state_ == State::Preparing) && path == preparedPath_)
        return;
    // A new url (or a retry after an error) starts over.
    StopSound();
    state_ = State::Preparing;
    preparedPath_ = std::move(path);
    // Update opens the file only once the frame count has passed this number: prepared in frame
    // 10, it is read in frame 11 at the earliest. playRequested_ is not reset here, because Play
    // sets it before calling Prepare and Update needs it to begin.
    prepareFrame_ = Time::frameCount();
    playing_ = false;
    time_ = 0;
    length_ = 0;
}

void VideoPlayer::Play() {
    if (playRequested_ && paused_) {
        paused_ = false;
        SyncSound();
        return;
    }
    playRequested_ = true;
    paused_ = false;
    Prepare();
    // Reached when the movie is already open, for instance after it has played to its end, so a
    // replay starts at once without reading the file again.
    if (state_ == State::Prepared && !playing_)
        Begin();
}

void VideoPlayer::Pause() {
    if (!playRequested_)
        return;
    paused_ = true;
    SyncSound();
}

void VideoPlayer::Stop() {
    StopSound();
    state_ = State::Idle;
    playRequested_ = false;
    playing_ = false;
    paused_ = false;
    time_ = 0;
    length_ = 0;
}

void VideoPlayer::SetTime(double seconds) {
    // Until the movie is prepared length_ is 0, so a time set before then becomes 0.
    time_ = std::clamp(seconds, 0.0, length_);
    if (playing_)
        SyncSound();
}

void VideoPlayer::SetTargetAudioSource(int trackIndex, AudioSource* target) {
    if (trackIndex < 0 || trackIndex >= kMaxAudioTracks) {
        LogError("sound track {} does not exist (0 to {})", trackIndex, kMaxAudioTracks - 1);
        return;
    }
    auto index = static_cast<size_t>(trackIndex);
    // The list grows with empty references: setting track 2 on an empty list makes three entries,
    // the first two routed nowhere.
    if (targetAudioSources.size() <= index)
        targetAudioSources.resize(index + 1);
    AudioSource* old = targetAudioSources[index].Get();
    // The replaced source is silenced only while it still holds this movie's clip; one that has
    // since been given another stream is left alone.
    if (old && old != target && sound_ && old->stream() == sound_) {
        old->Stop();
        old->SetStream(nullptr);
    }
    targetAudioSources[index] = target;
    if (playing_)
        SyncSound();
}

AudioSource* VideoPlayer::GetTargetAudioSource(int trackIndex) const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= targetAudioSources.size())
        return nullptr;
    return targetAudioSources[static_cast<size_t>(trackIndex)].Get();
}

// A false result means a callback destroyed the player, so no member may be touched after it.
// Preparing and beginning can both happen in one Update, but the clock first moves in a later
// frame than the one that began playback.
void VideoPlayer::Update() {
    if (state_ == State::Preparing && Time::frameCount() > prepareFrame_ && !FinishPrepare())
        return;
    if (state_ == State::Prepared && playRequested_ && !playing_ && !Begin())
        return;
    if (playing_ && !paused_ && Time::frameCount() > playFrame_)
        Advance(Engine::Current().Clock().unscaledDeltaTime * static_cast<double>(playbackSpeed));
}

bool VideoPlayer::FinishPrepare() {
    if (source != VideoSource::Url) {
        Fail(fmt::format("VideoPlayer on '{}', field 'source': movie clip assets are not supported; use Url",
                         name()));
        return static_cast<bool>(Ref<VideoPlayer>(this));
    }
    std::string_view rest = url;
    if (rest.starts_with(kFileScheme))
        rest.remove_prefix(kFileScheme.size());
    std::string error;
    MovieHeader header;
    if (url.empty())
        error = "field 'url' is empty";
    else if (rest.find("://") != std::string_view::npos)
        error = fmt::format("'{}': only local files can be played", url);
    else if (!ReadMovieHeaderFile(preparedPath_, header, error))
        error = fmt::format("cannot play '{}': {}", preparedPath_, error);
    // Taken before any callback can run, so that it can tell afterwards whether the player still
    // exists.
    Ref<VideoPlayer> self(this);
    if (!error.empty()) {
        Fail(fmt::format("VideoPlayer on '{}': {}", name(), error));
        return static_cast<bool>(self);
    }
    state_ = State::Prepared;
    length_ = header.Seconds();
    // The clip carries only a name and the movie's length. StopSound recognises routed sources by
    // this very pointer, so the old clip has to be detached before it is replaced, which Prepare
    // has already done.
    sound_ =
        AudioClip::Create(std::filesystem::path(preparedPath_).stem().string(), length_, kSoundFrequency);
    prepareCompleted.Raise(*this);
    return static_cast<bool>(self);
}

bool VideoPlayer::Begin() {
    playing_ = true;
    playFrame_ = Time::frameCount();
    // A time set on a prepared movie before Play is kept: 5 in a movie of 20 seconds starts at 5.
    if (time_ >= length_ - kEndSlack)
        time_ = 0; // played to the end before: start again
    SyncSound();
    Ref<VideoPlayer> self(this);
    started.Raise(*this);
    return static_cast<bool>(self);
}

bool VideoPlayer::Advance(double seconds) {
    time_ += seconds;
    if (time_ < length_ - kEndSlack) {
        SyncSound();
        return true;
    }
    // Time past the end carries into the next round: 10.2 in a movie of 10 seconds goes on at 0.2.
    // A movie of zero length ends even when looping, as fmod has no remainder to give for 0.
    if (isLooping && length_ > kEndSlack) {
        time_ = std::fmod(time_, length_);
        if (time_ >= length_ - kEndSlack)
            time_ = 0; // a hair short of the end counts as the end
        SyncSound();
    } else {
        time_ = length_;
        playing_ = false;
        playRequested_ = false;
        StopSound();
    }
    Ref<VideoPlayer> self(this);
    // Raised once the state is settled, so a callback can call Play on a finished movie and have
    // it begin again from 0.
    loopPointReached.Raise(*this);
    return static_cast<bool>(self);
}

// The player is fully reset before the event goes out, so a callback may set another url and call
// Play.
void VideoPlayer::Fail(const std::string& message) {
    StopSound();
    state_ = State::Failed;
    playRequested_ = false;
    playing_ = false;
    paused_ = false;
    if (errorReceived.Empty())
        Log::Error(message);
    else
        errorReceived.Raise(*this, message);
}

void VideoPlayer::SyncSound() {
    if (audioOutputMode != VideoAudioOutputMode::AudioSource || !sound_ || !playing_)
        return;
    for (const Ref<AudioSource>& ref : targetAudioSources) {
        AudioSource* target = ref.Get();
        // A disabled source is skipped, not dropped. Advance comes here in each frame that plays
        // on, so a source enabled halfway joins at the current time.
        if (!target || !target->isActiveAndEnabled())
            continue;
        if (target->stream() != sound_)
            target->SetStream(sound_);
        if (paused_) {
            target->Pause();
            continue;
        }
        target->UnPause();
        if (!target->isPlayingClip())
            target->Play();
        // Set last, so that a source started just above also lands on the movie's clock.
        target->SetTime(static_cast<float>(time_));
    }
}

// Does not look at audioOutputMode or playing_, so the sources are also released after the mode
// was changed or while the movie is paused.
void VideoPlayer::StopSound() {
    if (!sound_)
        return;
    for (const Ref<AudioSource>& ref : targetAudioSources) {
        AudioSource* target = ref.Get();
        if (target && target->stream() == sound_) {
            target->Stop();
            target->SetStream(nullptr);
        }
    }
}

} // namespace engine
