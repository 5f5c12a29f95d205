/*
 * Counts how long Reduze stays in a trigger zone and plays a scripted capture once timerEnd is
 * reached. TriggerEnter arms the count through isTriggered, Update advances timer and derives the
 * effect's size and the shake from it, and OnCapture starts the coroutine CaptureSequence. The
 * sequence holds isCapturing until its last step, which bars both a new count by entry and a
 * second capture.
 */
#include "encounters/engagements/Engagement_MonsterCatch.h"

#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"
#include "core/sound/SubtitleManager.h"
#include "encounters/engagements/CaptureSteps.h"
#include "puzzles/escape/Puzzle_EscapeRoom.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Engagement_MonsterCatch)

void Engagement_MonsterCatch::Reflect(engine::TypeBuilder<Engagement_MonsterCatch>& t) {
    ENGINE_FIELD(ThisEscapeRoom);
    ENGINE_FIELD(FeedbackParticleSystem);
    ENGINE_FIELD(WormParent);
    ENGINE_FIELD(WormAnimator);
    ENGINE_FIELD(CameraStatic1);
    ENGINE_FIELD(CameraStatic2);
    ENGINE_FIELD(HeightOffset);
    ENGINE_FIELD(Eaten);
    ENGINE_FIELD(Captured);
    ENGINE_FIELD(OutOfGround);
    ENGINE_FIELD(timerEnd);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
    ENGINE_HANDLER(OnCapture);
}

void Engagement_MonsterCatch::Start() {
    CaptureSteps::Show(WormParent.Get(), false);
    if (!ThisEscapeRoom)
        LogError("field 'ThisEscapeRoom' is not set; the worm leaves Reduze where it caught him");
    if (Eaten.empty())
        LogError("field 'Eaten' lists no remark; entering the zone warns of nothing");
    if (!WormParent)
        LogError("field 'WormParent' is not set; the capture plays without the worm");
}

void Engagement_MonsterCatch::ShowEffect(bool emitting) {
    if (!FeedbackParticleSystem)
        return;
    // Switching off stops the emission alone; the object stays active until a capture ends.
    // Switching on zeroes the scale before activation, so the effect does not appear at the size
    // an earlier stay left.
    FeedbackParticleSystem->emission.enabled = emitting;
    if (emitting) {
        FeedbackParticleSystem->transform()->SetLocalScale({0, 0, 0});
        FeedbackParticleSystem->gameObject()->SetActive(true);
    }
}

void Engagement_MonsterCatch::TriggerEnter(engine::GameObject*) {
    if (isCapturing)
        return;
    LogInfo("Reduze enters the worm's ground");
    CaptureSteps::ActionMusic(true);
    CaptureSteps::NarrateOneOf(*this, Eaten, random_);
    ShowEffect(true);
    isTriggered = true;
}

void Engagement_MonsterCatch::TriggerExit(engine::GameObject*) {
    CaptureSteps::ActionMusic(false);
    ShowEffect(false);
    isTriggered = false;
    // TriggerEnter does not touch the timer, so it has to be zeroed here for the next stay to
    // start from nothing.
    timer = 0.0f;
}

void Engagement_MonsterCatch::Update() {
    if (!isTriggered)
        return;
    // Taken before the timer advances, so the first frame shows scale 0. After 2 s it is 3.0, and
    // from about 3.3 s on it is held at 5.0.
    const float scale = std::clamp(timer * kGrowth, 0.0f, kFullScale);
    if (FeedbackParticleSystem) {
        engine::Transform* effect = FeedbackParticleSystem->transform();
        effect->SetPosition(CaptureSteps::ReduzeRoot() - engine::Vector3{0, HeightOffset, 0});
        effect->SetLocalScale({scale, scale, scale});
    }
    timer += engine::Time::deltaTime();
    // The second argument climbs from about 0.5 at entry to 1.5 after 5 s.
    CaptureSteps::ShakeCamera(CaptureSteps::Shake::SuperSmall, timer / 5.0f + 0.5f);
    if (timer >= timerEnd) {
        // Both are reset before the capture starts; otherwise Update would go on counting and
        // shaking the camera during the sequence.
        timer = 0.0f;
        isTriggered = false;
        OnCapture();
    }
}

void Engagement_MonsterCatch::OnCapture() {
    if (isCapturing)
        return;
    StartCoroutine(CaptureSequence());
}

// The waits add up to about 15 s, with the handover to the escape room after 5.5 s. Each optional
// object is tested where it is used, so a missing worm or animator does not stop the sequence.
engine::Routine Engagement_MonsterCatch::CaptureSequence() {
    isCapturing = true;
    LogInfo("the worm rises");
    CaptureSteps::Show(WormParent.Get(), true);
    if (WormAnimator)
        WormAnimator->speed = 1.0f;
    CaptureSteps::StopReduze();
    if (SubtitleManager* subtitles = SubtitleManager::Instance.Get())
        subtitles->IsCinematicEnabled = true;
    CaptureSteps::ShakeCamera(CaptureSteps::Shake::Small, 10.0f);
    co_await engine::WaitForSeconds(2.0f);

    if (engine::Transform* worm = WormParent ? WormParent->transform() : nullptr) {
        // The worm keeps its own height throughout. The zone's centre is brought to that height so
        // that LookAt turns the worm without tilting it, and the facing is taken from its old
        // place, before it is moved under Reduze.
        const float height = worm->position().y;
        engine::Vector3 centre = transform()->position();
        centre.y = height;
        worm->LookAt(centre);
        const engine::Vector3 root = CaptureSteps::ReduzeRoot();
        worm->SetPosition({root.x, height, root.z});
        if (AudioManager* audio = AudioManager::Instance.Get(); audio && OutOfGround)
            audio->OnPlaySFX(OutOfGround, 1.0f, worm->position(), {.pitchShift = true});
    }
    CaptureSteps::ShakeCamera(CaptureSteps::Shake::Normal, 5.0f);
    if (WormAnimator)
        WormAnimator->SetTrigger("CaptureReduze");
    co_await engine::WaitForSeconds(2.0f);

    CaptureSteps::ShakeCamera(CaptureSteps::Shake::Big, 5.0f);
    CaptureSteps::Shot(CameraStatic1.Get());
    co_await engine::WaitForSeconds(1.5f);

    CaptureSteps::Captured(*this, ThisEscapeRoom.Get());
    CaptureSteps::Shot(CameraStatic2.Get());
    CaptureSteps::ShakeCamera(CaptureSteps::Shake::Big, 5.0f);
    // One step here and four in the loop take the playback speed from 1.0 to 1.5. The next capture
    // sets it back to 1.0 at its start.
    if (WormAnimator)
        WormAnimator->speed += 0.1f;
    co_await engine::WaitForSeconds(1.0f);
    for (int i = 0; i < 4; ++i) {
        if (WormAnimator)
            WormAnimator->speed += 0.1f;
        co_await engine::WaitForSeconds(1.0f);
    }

    CaptureSteps::FadeToBlack(0.5f);
    // Waits out the fade, so that the shot ends behind a black screen.
    co_await engine::WaitForSeconds(0.5f);
    CaptureSteps::EndShot();
    // The shot's end gives the controls back; without a shot nothing else would.
    if (SubtitleManager* subtitles = SubtitleManager::Instance.Get())
        subtitles->IsCinematicEnabled = false;
    co_await engine::WaitForSeconds(3.0f);
    CaptureSteps::FadeToGame(1.0f);
    co_await engine::WaitForSeconds(1.0f);

    // Each zone clears only its own flag, so all the zones found are asked. If zone A has already
    // spoken, a capture by zone B finds A's flag false and stays silent, while B's own flag
    // remains true.
    bool firstOfAll = true;
    for (const Engagement_MonsterCatch* zone : engine::FindObjectsOfType<Engagement_MonsterCatch>())
        firstOfAll = firstOfAll && zone->firstTime;
    if (firstOfAll) {
        firstTime = false;
        CaptureSteps::Narrate(*this, Captured.get());
    }
    CaptureSteps::Show(WormParent.Get(), false);
    if (FeedbackParticleSystem)
        FeedbackParticleSystem->gameObject()->SetActive(false);
    isCapturing = false;
    LogInfo("the worm has gone back under the ground");
}

} // namespace brisal
