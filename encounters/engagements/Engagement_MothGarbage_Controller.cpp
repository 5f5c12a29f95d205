/*
 * Plays a one-time cut scene as a coroutine, from the opening can to the last piece of fluff.
 * OnUse starts Sequence, which awaits FlyMoths twice with different targets: first the fluff, then
 * the places it is carried to. running_ bars a second start during the scene and isComplete bars
 * one afterwards. Start reads the saved state and either sets the moths idling or removes what the
 * scene would have used up.
 */
#include "encounters/engagements/Engagement_MothGarbage_Controller.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "core/sound/MusicManager.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Engagement_MothGarbage_Controller)

namespace {

const engine::Name kIdle("Idle");
const engine::Name kFly("Fly");
const engine::Name kOpen("Open");

// Unequal playback speeds keep the two moths from moving in step.
constexpr float kMoth1Speed = 0.8f;
constexpr float kMoth2Speed = 1.1f;
const engine::Vector3 kMoth1Rise{2.0f, 2.0f, 0.0f};
const engine::Vector3 kMoth2Rise{1.0f, 1.0f, 0.0f};
const engine::Vector3 kCarryRise{0.0f, 5.0f, 0.0f};

void ActionMusic(bool on) {
    if (MusicManager::Instance)
        MusicManager::Instance->OnActionMusic(on, 0.0f);
}

// Gives null for an unset animator, so callers have a single pointer to test.
engine::Transform* TransformOf(const engine::Ref<engine::Animator>& animator) {
    return animator ? animator->transform() : nullptr;
}

} // namespace

void Engagement_MothGarbage_Controller::Reflect(engine::TypeBuilder<Engagement_MothGarbage_Controller>& t) {
    ENGINE_FIELD(Moth1);
    ENGINE_FIELD(Moth2);
    ENGINE_FIELD(Moth1Parent);
    ENGINE_FIELD(Moth2Parent);
    ENGINE_FIELD(GarbageCan);
    ENGINE_FIELD(Interactable);
    ENGINE_FIELD(AudioLocation);
    ENGINE_FIELD(Fluff1);
    ENGINE_FIELD(Fluff2);
    ENGINE_FIELD(Moth1End);
    ENGINE_FIELD(Moth2End);
    ENGINE_FIELD(FakeFluff);
    ENGINE_FIELD(FakeFluffEndLocation);
    ENGINE_FIELD(thisCurve);
    ENGINE_FIELD(duration);
    ENGINE_FIELD(fakeFluffDuration);
    ENGINE_FIELD(OpenCloseAudioClip);
    ENGINE_FIELD(MothFlyAudio);
    ENGINE_FIELD(CameraLocation1);
    ENGINE_FIELD(CameraLocation2);
    ENGINE_FIELD(CameraLocation3);
    ENGINE_FIELD(CameraLocation4);
    ENGINE_HANDLER(OnUse);
}

void Engagement_MothGarbage_Controller::Start() {
    // Names just the first unset field in this order: with Moth2 and Fluff1 both missing, the
    // message mentions Moth2 alone.
    if (!Moth1 || !Moth2 || !Fluff1 || !Fluff2)
        LogError("field '{}' is not set; that moth's flight is skipped",
                 !Moth1 ? "Moth1" : !Moth2 ? "Moth2" : !Fluff1 ? "Fluff1" : "Fluff2");
    isComplete = PuzzleSteps::Load(*this);
    if (!isComplete) {
        PuzzleSteps::Trigger(Moth1.Get(), kIdle);
        PuzzleSteps::Trigger(Moth2.Get(), kIdle);
        if (Moth1)
            Moth1->speed = kMoth1Speed;
        if (Moth2)
            Moth2->speed = kMoth2Speed;
        return;
    }
    LogInfo("loaded complete: the can stands open");
    // Unset references become null entries and are skipped, so a partly wired scene still loads.
    for (engine::GameObject* gone : {Moth1 ? Moth1->gameObject() : nullptr, Moth2 ? Moth2->gameObject() : nullptr,
                                     Fluff1.Get(), Fluff2.Get()})
        if (gone)
            engine::Destroy(gone);
    PuzzleSteps::Trigger(GarbageCan.Get(), kOpen);
    if (Interactable)
        Interactable->IsReady = false;
}

void Engagement_MothGarbage_Controller::OnUse() {
    if (running_ || isComplete)
        return;
    // Set before the coroutine starts, so a second use is refused from this moment on.
    running_ = true;
    LogInfo("the garbage can opens");
    StartCoroutine(Sequence());
}

// The start positions are recorded anew on each call, so a flight begins wherever the moth was
// last moved. The targets' positions are read every frame, so a moving target is followed. A moth
// without a target stays put while the other flies, and the time runs even if neither can move.
engine::Routine Engagement_MothGarbage_Controller::FlyMoths(engine::GameObject* target1,
                                                            engine::GameObject* target2, float until) {
    engine::Transform* moth1 = TransformOf(Moth1);
    engine::Transform* moth2 = TransformOf(Moth2);
    moth1StartPosition = moth1 ? moth1->position() : engine::Vector3{0.0f};
    moth2StartPosition = moth2 ? moth2->position() : engine::Vector3{0.0f};
    float t = 0.0f;
    // A zero or negative length is an instant flight rather than a division by zero.
    const float seconds = duration > 0.0f ? duration : 0.0f;
    while (t < until) {
        // t is a share of the whole flight, not seconds: with duration 4 and until 0.8 the loop
        // runs for about 3.2 s. With no duration t jumps to until, so one pass places the moth at
        // the curve's value for that share.
        t = seconds > 0.0f ? t + engine::Time::deltaTime() / seconds : until;
        const float eased = thisCurve.Evaluate(t);
        if (moth1 && target1)
            moth1->SetPosition(engine::VectorMath::LerpUnclamped(moth1StartPosition, target1->transform()->position(), eased));
        if (moth2 && target2)
            moth2->SetPosition(engine::VectorMath::LerpUnclamped(moth2StartPosition, target2->transform()->position(), eased));
        co_await engine::NextFrame();
    }
}

// With the default durations the first flight starts about 6 s in and lasts 4 s, the second takes
// about 3.2 s and the drift 3 s, so the scene runs for some 16 s.
engine::Routine Engagement_MothGarbage_Controller::Sequence() {
    ActionMusic(true);
    PuzzleSteps::Shot(*this, CameraLocation1.Get(), "CameraLocation1", E_CameraTransitions::Lerp, 0.0f);
    co_await engine::WaitForSeconds(kCanDelay);

    PuzzleSteps::Trigger(GarbageCan.Get(), kOpen);
    PuzzleSteps::PlayAt(OpenCloseAudioClip,
                        AudioLocation ? AudioLocation->transform()->position() : transform()->position());
    co_await engine::WaitForSeconds(kOpenDelay);

    PuzzleSteps::Shot(*this, CameraLocation2.Get(), "CameraLocation2", E_CameraTransitions::Lerp, 0.0f);
    // The offset is applied along the moth's own axes, so its direction in the world depends on
    // how the moth is turned.
    if (engine::Transform* moth = TransformOf(Moth1))
        moth->Translate(kMoth1Rise, engine::Space::Self);
    if (engine::Transform* moth = TransformOf(Moth2))
        moth->Translate(kMoth2Rise, engine::Space::Self);
    co_await engine::WaitForSeconds(kRiseDelay);

    LogInfo("the moths fly to the fluff");
    PuzzleSteps::Trigger(Moth1.Get(), kFly);
    PuzzleSteps::Trigger(Moth2.Get(), kFly);
    PuzzleSteps::Show(MothFlyAudio.Get(), true);
    co_await FlyMoths(Fluff1.Get(), Fluff2.Get(), 1.0f);

    // The fluff changes parent only after the first flight. FlyMoths reads the target's position
    // each frame, so fluff already hung on a moving carrier would be a moving goal.
    if (Fluff1 && Moth1Parent)
        Fluff1->transform()->SetParent(Moth1Parent->transform());
    if (Fluff2 && Moth2Parent)
        Fluff2->transform()->SetParent(Moth2Parent->transform());
    PuzzleSteps::Shot(*this, CameraLocation3.Get(), "CameraLocation3", E_CameraTransitions::Fade, 0.0f);
    const engine::Vector3 can = GarbageCan ? GarbageCan->transform()->position() : transform()->position();
    for (engine::Transform* moth : {TransformOf(Moth1), TransformOf(Moth2)})
        if (moth) {
            // The turn has to come first, because the lift follows the moth's own up axis and
            // LookAt changes that axis. In the other order the moth would rise along its old one.
            moth->LookAt(can);
            moth->Translate(kCarryRise, engine::Space::Self);
        }
    LogInfo("the moths carry the fluff away");
    // Stops at 0.8 of the flight, so the moths are destroyed below before they reach their end
    // points.
    co_await FlyMoths(Moth1End.Get(), Moth2End.Get(), kCarryEnd);

    PuzzleSteps::Shot(*this, CameraLocation4.Get(), "CameraLocation4", E_CameraTransitions::Fade, 0.0f);
    PuzzleSteps::Show(MothFlyAudio.Get(), false);
    for (engine::GameObject* gone :
         {Moth1 ? Moth1->gameObject() : nullptr, Moth2 ? Moth2->gameObject() : nullptr})
        if (gone)
            engine::Destroy(gone);
    if (FakeFluff) {
        PuzzleSteps::Show(FakeFluff.Get(), true);
        fakeFluffPosition = FakeFluff->transform()->position();
        float t = 0.0f;
        while (t < 1.0f) {
            // The same rule as in FlyMoths: a zero or negative length ends the drift after one
            // pass. Without an end location the piece is still shown for the full time, but does
            // not move.
            t = fakeFluffDuration > 0.0f ? t + engine::Time::deltaTime() / fakeFluffDuration : 1.0f;
            if (FakeFluffEndLocation)
                FakeFluff->transform()->SetPosition(engine::VectorMath::LerpUnclamped(
                    fakeFluffPosition, FakeFluffEndLocation->transform()->position(), thisCurve.Evaluate(t)));
            co_await engine::NextFrame();
        }
        PuzzleSteps::Show(FakeFluff.Get(), false);
    }
    PuzzleSteps::EndShot(*this, E_CameraTransitions::Fade);
    ActionMusic(false);
    // From here isComplete takes over from running_ in refusing OnUse. The save comes after all
    // the waits, so a scene broken off halfway is not stored and can be played again after a load.
    isComplete = true;
    running_ = false;
    PuzzleSteps::Save(*this, true);
    LogInfo("the fluff is gone: task complete");
}

} // namespace brisal
