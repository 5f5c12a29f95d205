/*
 * Builds the path of the intro or outro video, plays it and drives timed extras from the player's
 * clock. Start switches off the game's listener, then either runs PlayVideo or, for a console
 * build or a missing player, ends the sequence at once. The end event, errors and that early end
 * all meet in one of two end methods, where ended_ lets the first caller through, halts the clock
 * work in Update and releases a waiting PlayVideo. Those methods hand sound back to the game, then
 * load the next level or reveal a canvas.
 */
#include "core/sequences/VideoManager.h"

#include "core/flow/GameManager.h"
#include "core/fronts/HubFront.h"
#include "core/options/AudioOptions.h"
#include "core/options/GameOptions.h"
#include "core/save/Serializer.h"
#include "core/sequences/SaveSystemTextComponent.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/SubtitleManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Format.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/video/VideoPlayer.h"

#include <fmt/format.h>

#include <filesystem>

namespace brisal {

ENGINE_REGISTER_COMPONENT(VideoManager)

void VideoManager::Reflect(engine::TypeBuilder<VideoManager>& t) {
    ENGINE_FIELD(ThisCanvas);
    ENGINE_FIELD(IsIntro);
    ENGINE_FIELD(Subtitles);
    ENGINE_FIELD(SwitchVideoOverride);
    ENGINE_FIELD(SaveSystemText);
    ENGINE_FIELD(isSwitchOverride);
    ENGINE_FIELD(lumaObject);
    ENGINE_FIELD(chromaObject);
    ENGINE_FIELD(onVideoEnd);
}

namespace {

void HideHud() {
    Hub().SetHudHidden(true);
}

void SetListener(bool enabled) {
    if (GameManager::Instance && GameManager::Instance->thisListener)
        GameManager::Instance->thisListener->SetEnabled(enabled);
}

// Absolute, so the player does not read the path as a name inside the folder.
std::string StreamingAssetsFolder() {
    // The error_code overload reports failure without throwing; the path is then returned as the
    // platform gave it.
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(engine::Platform::streamingAssetsPath(), error);
    return error ? engine::Platform::streamingAssetsPath() : folder.lexically_normal().string();
}

void SetCinematic(bool enabled) {
    if (SubtitleManager::Instance)
        SubtitleManager::Instance->OnToggleCinematicBars(enabled);
}

} // namespace

void VideoManager::Start() {
    ThisPlayer = GetComponent<engine::VideoPlayer>();
    if (GameManager::Instance) {
        SetListener(false); // the video's own sound is heard
        HideHud();
        SetCinematic(true);
    }

    const char* name = IsIntro ? kIntroName : kOutroName;
    if (isSwitchOverride) {
        // Console builds play their own file by other means, which report no end here: the
        // sequence ends at once, as for a missing video, or the game would stay in the video.
        if (ThisPlayer)
            engine::Destroy(ThisPlayer.Get());
        // In this branch the path is only logged; nothing here opens the file.
        MoviePath = StreamingAssetsFolder() + (IsIntro ? kIntroConsoleName : kOutroConsoleName);
        engine::Log::Info("[VideoManager] console build: '{}' plays on the console's own player", MoviePath);
        EndSequence();
        return;
    }
    // The name constants begin with a slash, so a folder "/data" gives "/data/BrisalIntro.mp4" for
    // the intro.
    MoviePath = StreamingAssetsFolder() + name + kExtension;
    if (!ThisPlayer) {
        OnVideoError(fmt::format("'{}' has no VideoPlayer to play {}", this->name(), MoviePath));
        return;
    }
    StartCoroutine(PlayVideo());
}

engine::Routine VideoManager::PlayVideo() {
    if (SwitchVideoOverride)
        engine::Destroy(SwitchVideoOverride.Get());
    engine::VideoPlayer* player = ThisPlayer.Get();
    player->source = engine::VideoSource::Url;
    player->url = MoviePath;
    // Before Prepare: a missing or broken file is reported while preparing, never after.
    errorHandler_ = player->errorReceived.Add(
        [this](engine::VideoPlayer& vp, const std::string& message) { ErrorRecieved(vp, message); });
    // One of the two end handlers is added, so a single id is enough for ReleasePlayer to remove
    // it later.
    if (IsIntro)
        endHandler_ = player->loopPointReached.Add([this](engine::VideoPlayer& vp) { EndReachedIntro(vp); });
    else
        endHandler_ = player->loopPointReached.Add([this](engine::VideoPlayer& vp) { EndReachedOutro(vp); });
    player->Prepare();

    // An error while preparing sets ended_ through the error handler, and the player may also
    // disappear. Waiting for isPrepared alone could then last forever.
    co_await engine::WaitUntil([this] { return ended_ || !ThisPlayer || ThisPlayer->isPrepared(); });
    if (ended_ || !ThisPlayer)
        co_return;
    ThisPlayer->Play();
    isPlaying = true;
    engine::Log::Info("[VideoManager] playing '{}' ({} s)", MoviePath,
                      engine::FormatFixed(ThisPlayer->length(), 1));
    if (AudioOptions::Instance) {
        // A narration volume of 0.5 gives 0.4 here. It is read once, when playback starts, so this
        // routine does not follow later changes.
        if (auto* sound = GetComponent<engine::AudioSource>())
            sound->volume = AudioOptions::Instance->OnGetNarrationVolume() * kVideoVolume;
    }
}

void VideoManager::Update() {
    // Nobody touches the controls while the video plays: keep the screen on.
    engine::Platform::SetSleepTimeout(0);
    engine::Platform::SetSleepTimeout(engine::Platform::kSleepNever);
    if (!ThisPlayer || ended_)
        return;
    // Notices and subtitles follow the video's own time rather than the game's, which keeps them
    // in step with the picture.
    const double clock = ThisPlayer->time();
    if (IsIntro)
        StepIntroNotice(clock);
    else
        StepOutroSubtitles(clock);
}

void VideoManager::StepIntroNotice(double clock) {
    // The else allows one fade per call. If the clock jumps from 100 to 125, this frame starts the
    // fade in and the next one the fade out.
    if (clock > kNoticeInTime && !displayedMessage1) {
        displayedMessage1 = true;
        if (SaveSystemText)
            SaveSystemText->StartFadeIn();
    } else if (clock > kNoticeOutTime && !displayedMessage2) {
        displayedMessage2 = true;
        if (SaveSystemText)
            SaveSystemText->StartFadeOut();
    }
}

void VideoManager::StepOutroSubtitles(double clock) {
    // At most one set starts per call, so a late clock catches up over several frames. At 30 s
    // with count 0, the next three calls start sets 0, 1 and 2 (0, 11 and 27 s), and set 3 waits
    // for 43 s.
    if (count >= static_cast<int>(kOutroSchedule.size()) ||
        clock <= kOutroSchedule[static_cast<size_t>(count)])
        return;
    // Counted before the checks below, so a missing asset or clip is logged once and skipped
    // instead of being tried again every frame.
    const int entry = count++;
    const auto index = static_cast<size_t>(entry);
    const AudioFileObjectClass* asset = index < Subtitles.size() ? Subtitles[index].get() : nullptr;
    if (!asset) {
        LogError("field 'Subtitles' has no entry {} ({} set); skipped", entry, Subtitles.size());
        return;
    }
    // The clip is required for its length, which is handed over together with the text.
    if (!asset->AudioClip) {
        LogError("Subtitles[{}] ('{}') has no AudioClip; skipped", entry, asset->path());
        return;
    }
    const int language = GameOptions::Instance ? GameOptions::Instance->CurrentLanguage : 0;
    auto text = asset->SubtitlesFor(language, "VideoManager");
    if (!text || !SubtitleManager::Instance)
        return;
    // The clips are not played: the video carries the voice.
    SubtitleManager::Instance->OnAddSubtitles(text, asset->AudioClip->length());
}

void VideoManager::EndReachedIntro(engine::VideoPlayer& /*vp*/) {
    IntroVideoEndReached();
}

void VideoManager::EndReachedOutro(engine::VideoPlayer& /*vp*/) {
    OutroVideoEndReached();
}

void VideoManager::ErrorRecieved(engine::VideoPlayer& /*vp*/, const std::string& message) {
    OnVideoError(message);
}

void VideoManager::OnVideoError(const std::string& message) {
    engine::Log::Error("Video Playback Error: {}", message);
    EndSequence();
}

// Failures and console builds take the same path as a video that played through, so the game moves
// on in every case.
void VideoManager::EndSequence() {
    if (IsIntro)
        IntroVideoEndReached();
    else
        OutroVideoEndReached();
}

void VideoManager::ReturnFromVideo() {
    if (GameManager::Instance) {
        SetListener(true);
        SetCinematic(false);
        HideHud();
    }
    if (ThisPlayer) {
        ThisPlayer->Stop();
        // The video object may carry a listener of its own; it goes off here as the game's
        // listener comes back on.
        if (auto* listener = ThisPlayer->GetComponent<engine::AudioListener>())
            listener->SetEnabled(false);
    }
}

void VideoManager::IntroVideoEndReached() {
    if (ended_)
        return; // an error then an end event, or a second end: the progression moves on once
    // Set before the steps below, so an end or error raised by stopping the player or by a bound
    // call returns above.
    ended_ = true;
    engine::Log::Info("[VideoManager] the intro has ended");
    ReturnFromVideo();
    // Saved before the bound calls and the level change, and also when there is no GameManager to
    // load a level.
    Serializer::OnSave(kFinishedIntroKey, true);
    onVideoEnd.Invoke();
    if (!GameManager::Instance) {
        engine::Log::Warning("[VideoManager] the intro ended without a GameManager; no level follows");
        return;
    }
    // A short or missing video can end while the Introduction's own load is still finishing; the
    // game flow refuses a second level change then, so the request waits for it.
    if (GameManager::Instance->IsLevelChangeRunning())
        StartCoroutine(LoadNextLevelWhenReady());
    else
        GameManager::Instance->OnLoadNextLevel();
}

engine::Routine VideoManager::LoadNextLevelWhenReady() {
    // If the GameManager goes away during the wait, the condition turns false and the check below
    // skips the request.
    co_await engine::WaitWhile(
        [] { return GameManager::Instance && GameManager::Instance->IsLevelChangeRunning(); });
    if (GameManager::Instance)
        GameManager::Instance->OnLoadNextLevel();
}

void VideoManager::OutroVideoEndReached() {
    if (ended_)
        return;
    ended_ = true;
    engine::Log::Info("[VideoManager] the outro has ended");
    ReturnFromVideo();
    // The canvas is activated before onVideoEnd runs, so the bound calls find it already shown. An
    // unset canvas is logged and the calls still run.
    if (ThisCanvas)
        ThisCanvas->gameObject()->SetActive(true);
    else
        engine::Log::Error(fmt::format("[VideoManager] '{}': field 'ThisCanvas' is not set", name()));
    onVideoEnd.Invoke();
}

void VideoManager::ReleasePlayer() {
    if (!ThisPlayer)
        return;
    // Both handlers capture this component's address; left in place, a player that outlives the
    // component would call into a destroyed object.
    ThisPlayer->errorReceived.Remove(errorHandler_);
    ThisPlayer->loopPointReached.Remove(endHandler_);
}

void VideoManager::OnDestroy() {
    ReleasePlayer();
}

} // namespace brisal
