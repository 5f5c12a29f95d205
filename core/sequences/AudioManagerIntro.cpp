/*
 * Plays a list of voice clips through one audio source and keeps the subtitles in step with it.
 * AddNarratorAudio stores the list and starts the PlayQueue coroutine, which removes finished
 * clips and starts the next one. Update works separately: it looks only at what the source is
 * playing, picks the line for that moment and fades the subtitle group. The two sides share
 * nothing but ThisAudio.
 */
#include "core/sequences/AudioManagerIntro.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace brisal {

ENGINE_REGISTER_COMPONENT(AudioManagerIntro)

engine::SingletonRef<AudioManagerIntro> AudioManagerIntro::Instance;

void SubtitleInfo::Reflect(engine::StructBuilder<SubtitleInfo>& s) {
    ENGINE_STRUCT_FIELD(Audio);
    ENGINE_STRUCT_FIELD(Subtitles);
}

void AudioManagerIntro::Reflect(engine::TypeBuilder<AudioManagerIntro>& t) {
    ENGINE_FIELD(ThisAudio).Required();
    ENGINE_FIELD(ThisNarration);
    ENGINE_FIELD(ThisSubtitlesCanvasGroup);
    ENGINE_FIELD(ThisSubtitles);
}

void AudioManagerIntro::Awake() {
    Instance.Claim(this);
}

void AudioManagerIntro::OnDestroy() {
    Instance.Release(this);
}

void AudioManagerIntro::AddNarratorAudio(const std::vector<std::shared_ptr<engine::AudioClip>>& _audio) {
    audioList = _audio;
    if (!ThisAudio)
        return;
    // A queue replaced while it plays continues with the new list; a routine already running
    // picks it up, so no second one is started.
    if (!queue_.IsRunning())
        queue_ = StartCoroutine(PlayQueue());
}

void AudioManagerIntro::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (!ThisAudio || !clip)
        return;
    ThisAudio->clip = clip;
    ThisAudio->volume = volume;
    ThisAudio->Play();
}

engine::Routine AudioManagerIntro::PlayQueue() {
    while (ThisAudio) {
        if (!ThisAudio->isPlaying()) {
            // Only the first match is erased, so a list A, B, A plays all three entries. After a
            // replacement the finished clip may be absent from the new list; then nothing is
            // erased and the new front plays.
            auto finished = std::find(audioList.begin(), audioList.end(), ThisAudio->clip);
            if (ThisAudio->clip && finished != audioList.end())
                audioList.erase(finished);
            if (audioList.empty())
                co_return;
            PlaySound(audioList.front(), 1.0f);
            // The last clip stays in audioList while it plays. With the routine ended, the next
            // AddNarratorAudio starts a fresh one, which waits for the source to fall silent.
            if (audioList.size() == 1)
                co_return; // the last clip has started
        }
        co_await engine::WaitForFixedUpdate();
    }
}

// Reads ThisAudio unchecked; Update tests it before calling.
void AudioManagerIntro::ShowLine() {
    const auto& clip = ThisAudio->clip;
    for (const SubtitleInfo& info : ThisSubtitles) {
        if (!clip || info.Audio != clip || info.Subtitles.empty())
            continue;
        if (clip->length() <= 0.0f) {
            // The insert succeeds once per clip, which keeps this per-frame path from repeating
            // the error.
            if (reportedEmpty_.insert(clip.get()).second)
                LogError("clip '{}' has length 0; its subtitles are skipped", clip->name());
            continue;
        }
        const auto lines = static_cast<float>(info.Subtitles.size());
        // With 4 lines and a 10 s clip, 6 s gives floor(2.4) = 2, the third line. At exactly 10 s
        // the index is 4, which the range test rejects, so the last line stays.
        const auto index = static_cast<long>(std::floor(lines * ThisAudio->time() / clip->length()));
        if (index >= 0 && index < static_cast<long>(info.Subtitles.size()) && ThisNarration)
            ThisNarration->SetText(info.Subtitles[static_cast<size_t>(index)]);
    }
}

void AudioManagerIntro::Update() {
    if (!ThisAudio || !ThisSubtitlesCanvasGroup)
        return;
    engine::CanvasGroup* group = ThisSubtitlesCanvasGroup.Get();
    const float dt = engine::Time::deltaTime();
    if (ThisAudio->isPlaying()) {
        ShowLine();
        group->gameObject()->SetActive(true);
        if (group->alpha() < 1.0f)
            group->SetAlpha(group->alpha() + dt * kShowSpeed);
    } else if (group->gameObject()->activeSelf()) {
        group->SetAlpha(group->alpha() - dt * kHideSpeed);
        if (group->alpha() <= 0.0f)
            group->gameObject()->SetActive(false);
    }
}

} // namespace brisal
