#pragma once
// The full-screen videos that open and close the game. The intro plays in the Introduction scene,
// shows the saving notice from 110 s to 120 s, saves "FinishedIntroVideo" and hands over to the
// first playable region; the outro runs its eight subtitle sets on the video clock and reveals a
// canvas at its end. A video that cannot be played logs the error and ends its sequence at once.
// The end of either sequence also runs the calls bound to `onVideoEnd` in the scene.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/PersistentEvent.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class VideoPlayer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class SaveSystemTextComponent;

class VideoManager : public engine::Behaviour {
    ENGINE_COMPONENT(VideoManager, engine::Behaviour)
public:
    /// The video files in the streaming-assets folder, and the console builds' own files.
    static constexpr const char* kIntroName = "/BrisalIntro";
    static constexpr const char* kOutroName = "/BrisalOutro";
    static constexpr const char* kExtension = ".mp4";
    static constexpr const char* kIntroConsoleName = "/BrisalIntro SWITCH.mp4";
    static constexpr const char* kOutroConsoleName = "/BrisalOutro SWITCH.mp4";
    /// Video clock at which the saving notice fades in and out.
    static constexpr double kNoticeInTime = 110.0;
    static constexpr double kNoticeOutTime = 120.0;
    /// The video's sound at full narration volume.
    static constexpr float kVideoVolume = 0.8f;
    /// Video clock at which each outro subtitle set starts (strictly after).
    static constexpr std::array<double, 8> kOutroSchedule{0.0, 11.0, 27.0, 43.0, 55.0, 70.0, 80.0, 104.0};
    /// The saved flag the main menu reads to offer Continue.
    static constexpr const char* kFinishedIntroKey = "FinishedIntroVideo";

    /// Plays the video; taken from this object at the first frame.
    engine::Ref<engine::VideoPlayer> ThisPlayer;
    /// Activated when the outro ends.
    engine::Ref<engine::Canvas> ThisCanvas;
    /// Intro or outro.
    bool IsIntro = true;
    /// The outro's eight subtitle assets; only their texts and clip lengths are used.
    std::vector<std::shared_ptr<AudioFileObjectClass>> Subtitles;
    /// Console-only video object, destroyed when the default playback starts.
    engine::Ref<engine::GameObject> SwitchVideoOverride;
    /// The saving notice shown during the intro.
    engine::Ref<SaveSystemTextComponent> SaveSystemText;
    /// Outro subtitle sets started.
    int count = 0;
    /// Console build: the console file name is chosen, the default player removed, and the sequence
    /// ends at once (the console's player reports no end).
    bool isSwitchOverride = false;
    /// Not used.
    bool isReady = false;
    /// Full path of the video file.
    std::string MoviePath;
    /// Not used.
    engine::Ref<engine::GameObject> lumaObject;
    engine::Ref<engine::GameObject> chromaObject;
    /// Playback has started.
    bool isPlaying = false;
    /// The saving notice was faded in / out.
    bool displayedMessage1 = false;
    bool displayedMessage2 = false;
    /// Bound in the scene: runs once when the sequence ends, after its own end steps.
    engine::PersistentEvent onVideoEnd;

    /// Fields as above.
    static void Reflect(engine::TypeBuilder<VideoManager>& t);

    /// The player reached the end of the intro.
    void EndReachedIntro(engine::VideoPlayer& vp);
    /// The player reached the end of the outro.
    void EndReachedOutro(engine::VideoPlayer& vp);
    /// The player could not open or play the video: logged, and the sequence ends as if finished.
    void ErrorRecieved(engine::VideoPlayer& vp, const std::string& message);
    /// End of the intro: the game flow gets its listener and HUD back, the flag is saved, the
    /// calls of `onVideoEnd` run and the first playable region loads. Runs once, whatever ends the
    /// video.
    void IntroVideoEndReached();
    /// End of the outro: as the intro's first steps, then ThisCanvas is shown and the calls of
    /// `onVideoEnd` run. Runs once.
    void OutroVideoEndReached();
    /// True once the sequence's end has run.
    bool HasEnded() const { return ended_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine PlayVideo();
    engine::Routine LoadNextLevelWhenReady();
    void ReturnFromVideo();
    void OnVideoError(const std::string& message);
    void EndSequence();
    void StepIntroNotice(double clock);
    void StepOutroSubtitles(double clock);
    void ReleasePlayer();

    bool ended_ = false;
    int errorHandler_ = 0;
    int endHandler_ = 0;
};

} // namespace brisal
