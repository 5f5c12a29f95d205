#pragma once
// Plays a movie file headlessly: no frame is decoded, but the clock, the length (read from the
// file's own movie header) and the events behave as in a real player, and the movie's sound can
// be routed to an AudioSource, which then plays for the movie's length.
//
// `url` is an absolute path, a "file://" URL, or a file name in the streaming-assets folder
// (Platform::streamingAssetsPath()). Prepare opens the file on a later frame; a missing or
// unreadable file, or one without a readable movie header, raises errorReceived (logged as an
// error instead when no callback is registered).

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/video/VideoEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;
class AudioClip;
class AudioSource;

/// Where the movie comes from; only URLs are supported.
ENGINE_ENUM(VideoSource, VideoClip, Url)
/// Where the movie's sound goes: nowhere, to target audio sources, or straight to the output
/// (the latter is not modelled by the headless mixer).
ENGINE_ENUM(VideoAudioOutputMode, None, AudioSource, Direct)

class VideoPlayer : public Component {
    ENGINE_COMPONENT(VideoPlayer, Component)
public:
    /// Where the movie comes from.
    VideoSource source = VideoSource::Url;
    /// The movie file (see the header comment).
    std::string url;
    /// Play as soon as the player is enabled, when `url` is set.
    bool playOnAwake = true;
    /// Start again at the end (loopPointReached is still raised at each end).
    bool isLooping = false;
    /// Clock rate: 2 plays twice as fast.
    float playbackSpeed = 1;
    /// Where the movie's sound goes.
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::AudioSource;
    /// The audio source of each sound track, by track index.
    std::vector<Ref<AudioSource>> targetAudioSources;

    /// Raised when Prepare has finished and the length is known.
    VideoEvent<VideoPlayer&> prepareCompleted;
    /// Raised when playback begins.
    VideoEvent<VideoPlayer&> started;
    /// Raised each time the clock reaches the end.
    VideoEvent<VideoPlayer&> loopPointReached;
    /// Raised when the movie cannot be opened or read, with the reason.
    VideoEvent<VideoPlayer&, const std::string&> errorReceived;

    /// Editor-set fields and the handlers Prepare, Play, Pause and Stop.
    static void Reflect(TypeBuilder<VideoPlayer>& t);

    /// Opens the movie; it is prepared on a later frame (prepareCompleted) or fails (errorReceived).
    void Prepare();
    /// Starts or resumes playback, preparing first when needed.
    void Play();
    /// Holds the clock.
    void Pause();
    /// Ends playback and releases the movie: the clock goes to 0 and isPrepared to false.
    void Stop();

    /// True once the movie is open and its length known.
    bool isPrepared() const { return state_ == State::Prepared; }
    /// True while the clock runs (or Play waits for the preparation).
    bool isPlaying() const { return playRequested_ && !paused_; }
    /// True after Pause until Play or Stop.
    bool isPaused() const { return paused_; }
    /// The clock: seconds into the movie.
    double time() const { return time_; }
    /// Moves the clock (clamped to the movie) and the routed sound with it.
    void SetTime(double seconds);
    /// The movie's length in seconds from its header; 0 until prepared.
    double length() const { return length_; }
    /// The file `url` names.
    std::string ResolvedPath() const;

    /// Routes sound track `trackIndex` to `target` (null stops routing it).
    void SetTargetAudioSource(int trackIndex, AudioSource* target);
    /// The source sound track `trackIndex` goes to, or null.
    AudioSource* GetTargetAudioSource(int trackIndex) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Idle, Preparing, Prepared, Failed };

    /// Opens the file; returns false when this player was destroyed by a callback.
    bool FinishPrepare();
    /// Starts the clock once prepared; false when destroyed by a callback.
    bool Begin();
    /// Moves the clock on; false when destroyed by a callback.
    bool Advance(double seconds);
    /// Raises errorReceived, or logs when nobody listens.
    void Fail(const std::string& message);
    /// Keeps the routed sources playing the movie's sound at the clock.
    void SyncSound();
    /// Ends the routed sound.
    void StopSound();

    State state_ = State::Idle;
    std::string preparedPath_;
    std::shared_ptr<AudioClip> sound_;
    double time_ = 0;
    double length_ = 0;
    int playFrame_ = -1;    // the clock first moves in the frame after this one
    int prepareFrame_ = -1; // the file is opened in a frame after this one
    bool playRequested_ = false;
    bool playing_ = false; // the clock runs (prepared and started)
    bool paused_ = false;
};

} // namespace engine
