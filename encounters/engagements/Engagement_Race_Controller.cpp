/*
 * Runs a timed race in which a big bird flies to its chicks, waits there and flies back.
 * OnActivateAbility starts the clock and StartDelay launches the bird; Update then compares timer
 * with points derived from the race's times to land it, send it back or declare the race lost.
 * Glide moves the bird between LocationFrom and LocationTo, which have to be set together with t =
 * 0 for each leg. The nest's trigger component reports entries to OnNestEntered, which wins a
 * running race or scares Reduze off when none runs. isTriggered marks a running race and
 * isComplete a won one.
 */
#include "encounters/engagements/Engagement_Race_Controller.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/responders/ResponderSteps.h"
#include "characters/camera/CameraController.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/sound/MusicManager.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Engagement_Race_Controller)
ENGINE_REGISTER_COMPONENT(Engagement_Race_TriggerComponent)

namespace {

const engine::Name kTrigger("Trigger");
const engine::Name kLand("Land");
const engine::Name kFly("Fly");
const engine::Name kTriggerOnce("TriggerOnce");
constexpr float kPanicVolume = 0.5f;

void ActionMusic(bool on) {
    if (MusicManager::Instance)
        MusicManager::Instance->OnActionMusic(on, 0.0f);
}

// An unset object counts as the world's origin, so a leg that uses it would start or end there.
engine::Vector3 PositionOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->transform()->position() : engine::Vector3{0.0f};
}

} // namespace

void Engagement_Race_Controller::Reflect(engine::TypeBuilder<Engagement_Race_Controller>& t) {
    ENGINE_FIELD(ReduzeGoToLocation);
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_FIELD(CameraStatic);
    ENGINE_FIELD(CameraStatic2);
    ENGINE_FIELD(EggnutNestTrigger);
    ENGINE_FIELD(SmallBirds);
    ENGINE_FIELD(PanicAudioClips);
    ENGINE_FIELD(ScareAwayClip);
    ENGINE_FIELD(FlapClip);
    ENGINE_FIELD(BigBirdStatic);
    ENGINE_FIELD(BigBirdFlying);
    ENGINE_FIELD(totalTime);
    ENGINE_FIELD(waitTime);
    ENGINE_FIELD(NestEggNut);
    ENGINE_FIELD(NestBabes);
    ENGINE_FIELD(thisCurve);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(StartDelay);
}

void Engagement_Race_Controller::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    ThisAbilityObject = GetComponent<ReduzeAbility_Object>();
    thisCollider = GetComponent<engine::Collider>();
    if (!ThisAbilityObject)
        LogError("no ReduzeAbility_Object on '{}'; the race cannot be started", gameObject()->name());
    if (SmallBirds.empty())
        LogError("field 'SmallBirds' is empty; no chick answers the race");
    if (PanicAudioClips.empty())
        LogError("field 'PanicAudioClips' is empty; the chicks panic without a cry");
    if (!BigBirdFlying || !NestEggNut || !NestBabes)
        LogError("field '{}' is not set; the big bird does not glide",
                 !BigBirdFlying ? "BigBirdFlying" : !NestEggNut ? "NestEggNut" : "NestBabes");
    if (waitTime >= totalTime)
        LogError("'waitTime' {} is not below 'totalTime' {}; the big bird's glides are instant", waitTime,
                 totalTime);
    isComplete = PuzzleSteps::Load(*this);
    if (!isComplete)
        return;
    LogInfo("loaded complete: the eggnut nest is free");
    // With the start collider off and the nest's trigger hidden, a won race is not offered again
    // after a load.
    PuzzleSteps::Switch(thisCollider.Get(), false);
    PuzzleSteps::Show(BigBirdStatic ? BigBirdStatic->gameObject() : nullptr, false);
    PuzzleSteps::Show(EggnutNestTrigger.Get(), false);
}

void Engagement_Race_Controller::OnActivateAbility(ReduzeAbility_Object*) {
    if (isComplete || isTriggered)
        return;
    LogInfo("the chicks are startled: the race starts");
    // The collider stays off for the whole race; Failure turns it on again once another attempt is
    // possible.
    PuzzleSteps::Switch(thisCollider.Get(), false);
    thisCameraController = PuzzleSteps::Camera();
    // Update's clock runs from this moment, so the take-off delay is part of the race's total
    // time.
    isTriggered = true;
    isFlying = true;
    ActionMusic(true);
    for (const engine::Ref<engine::Animator>& bird : SmallBirds)
        PuzzleSteps::Trigger(bird.Get(), kTrigger);
    PuzzleSteps::Show(BigBirdStatic ? BigBirdStatic->gameObject() : nullptr, false);
    if (BigBirdFlying)
        PuzzleSteps::PlayAt(FlapClip, BigBirdFlying->transform()->position());
    isPanic = true;
    // The method is called by name, so this string has to change along with it.
    Invoke("StartDelay", kTakeOffDelay);
}

void Engagement_Race_Controller::SetYaw(float yaw) const {
    if (BigBirdFlying)
        BigBirdFlying->transform()->SetLocalEulerAngles({0.0f, yaw, 0.0f});
}

void Engagement_Race_Controller::StartDelay() {
    // A race won during the take-off delay has already cleared isTriggered, and the late call then
    // shows no shot and launches nothing.
    if (!isTriggered)
        return;
    LogInfo("the big bird takes off for its chicks");
    PuzzleSteps::Shot(*this, CameraStatic.Get(), "CameraStatic", E_CameraTransitions::Fade, kShotSeconds);
    LocationFrom = PositionOf(NestEggNut);
    LocationTo = PositionOf(NestBabes);
    t = 0.0f;
    if (BigBirdFlying) {
        BigBirdFlying->gameObject()->SetActive(true);
        SetYaw(kYawToChicks);
        BigBirdFlying->SetTrigger(kFly);
    }
}

void Engagement_Race_Controller::Update() {
    const float dt = engine::Time::deltaTime();
    if (isPanic)
        Panic(dt);
    if (!isTriggered)
        return;
    const float h = Half();
    const float w = HalfWait();
    timer += dt;
    // birdInNestBabes lets each change happen once. With h at 10 and w at 2, the first frame from
    // 8 s on lands the bird, and the first from 12 s on sends it back; the frames between match no
    // branch. The race is lost once timer exceeds totalTime.
    if (timer >= h - w && timer < h + w && !birdInNestBabes) {
        birdInNestBabes = true;
        BirdInNest();
    } else if (timer >= h + w && birdInNestBabes) {
        birdInNestBabes = false;
        BirdBackToEggnutNest();
    } else if (timer > totalTime) {
        // Cleared before the coroutine starts, so the following frames leave Update early and
        // Failure is started once per race.
        isTriggered = false;
        StartCoroutine(Failure());
    }
    // Called during the bird's wait as well, when t has grown past 1. Its place there then depends
    // on the value thisCurve gives beyond its end.
    Glide(dt);
}

void Engagement_Race_Controller::Glide(float dt) {
    // Both legs take the same time whatever their distance: with a half of 10 and a half wait of
    // 2, each lasts 8 s. If nothing is left for flying, t goes straight to 1 and the bird jumps to
    // the curve's end.
    const float seconds = Half() - HalfWait();
    t = seconds > 0.0f ? t + dt / seconds : 1.0f;
    if (BigBirdFlying)
        BigBirdFlying->transform()->SetPosition(
            engine::VectorMath::LerpUnclamped(LocationFrom, LocationTo, thisCurve.Evaluate(t)));
}

void Engagement_Race_Controller::Panic(float dt) {
    panicTime += dt;
    if (panicTime < panicTimerEnd)
        return;
    // A new interval is drawn and the count restarted before the checks below, so missing clips or
    // chicks do not bring a fresh attempt every frame.
    panicTimerEnd = random_.Range(kPanicMin, kPanicMax);
    panicTime = 0.0f;
    if (PanicAudioClips.empty() || SmallBirds.empty() || !SmallBirds.front())
        return;
    // The result is used as an index without a further check, so this relies on Range leaving out
    // its upper bound.
    const int pick = random_.Range(0, static_cast<int>(PanicAudioClips.size()));
    PuzzleSteps::PlayAt(PanicAudioClips[static_cast<size_t>(pick)], SmallBirds.front()->transform()->position(),
                        kPanicVolume);
}

void Engagement_Race_Controller::BirdInNest() {
    LogInfo("the big bird lands by its chicks");
    // Success reads this flag: a bird that sits by its chicks needs no flight back to them.
    isFlying = false;
    PuzzleSteps::Trigger(BigBirdFlying.Get(), kLand);
}

void Engagement_Race_Controller::BirdBackToEggnutNest() {
    LogInfo("the big bird flies back to the eggnut nest");
    isPanic = false;
    isFlying = true;
    for (const engine::Ref<engine::Animator>& bird : SmallBirds)
        PuzzleSteps::Trigger(bird.Get(), kLand);
    PuzzleSteps::Shot(*this, CameraStatic2.Get(), "CameraStatic2", E_CameraTransitions::Fade, kShotSeconds);
    PuzzleSteps::Trigger(BigBirdFlying.Get(), kFly);
    SetYaw(kYawToEggnut);
    // The return swaps the two ends of the first leg, and t restarts so that Glide begins at the
    // chicks.
    LocationFrom = PositionOf(NestBabes);
    LocationTo = PositionOf(NestEggNut);
    t = 0.0f;
}

// Puts the scene back to where a race can start. isTriggered is already false during the
// one-second wait, so entering the nest then scares Reduze away instead of winning.
engine::Routine Engagement_Race_Controller::Failure() {
    LogInfo("the big bird is back: the race is lost");
    // OnActivateAbility does not reset the clock, so the next attempt depends on this line.
    timer = 0.0f;
    ActionMusic(false);
    PuzzleSteps::Trigger(BigBirdFlying.Get(), kLand);
    // Gives the landing a second to show before the flying bird is swapped for the sitting one.
    co_await engine::WaitForSeconds(1.0f);
    PuzzleSteps::Show(BigBirdFlying ? BigBirdFlying->gameObject() : nullptr, false);
    PuzzleSteps::Show(BigBirdStatic ? BigBirdStatic->gameObject() : nullptr, true);
    if (ThisAbilityObject)
        ThisAbilityObject->IsReady = true;
    PuzzleSteps::Switch(thisCollider.Get(), true);
    LogInfo("the race can be started again");
}

void Engagement_Race_Controller::OnNestEntered(engine::Collider* nest) {
    if (isComplete)
        return;
    if (!isTriggered) {
        OnScareAway();
        return;
    }
    // The nest's collider is switched off only on a win. After a scare it stays on, so the next
    // entry is answered too.
    PuzzleSteps::Switch(nest, false);
    StartCoroutine(Success());
}

void Engagement_Race_Controller::OnScareAway() {
    LogInfo("the big bird scares Reduze away from its nest");
    PuzzleSteps::Trigger(BigBirdStatic.Get(), kTriggerOnce);
    if (BigBirdStatic)
        PuzzleSteps::PlayAt(ScareAwayClip, BigBirdStatic->transform()->position());
    PuzzleSteps::Shot(*this, CameraStaticLocation.Get(), "CameraStaticLocation", E_CameraTransitions::Fade,
                      kShotSeconds);
    // The cry and the shot have already played by now; without a destination only the walk back is
    // left out.
    if (!ReduzeGoToLocation) {
        LogError("field 'ReduzeGoToLocation' is not set; Reduze is not sent back");
        return;
    }
    if (PlayerMovementController* movement = ResponderSteps::Movement(*this))
        movement->SetGroundDestination(ReduzeGoToLocation->transform()->position(),
                                       ReduzeGoToLocation->transform()->rotation(), true);
}

engine::Routine Engagement_Race_Controller::Success() {
    LogInfo("Reduze reached the eggnut nest: the race is won");
    ActionMusic(false);
    isComplete = true;
    // Ends the timing and gliding in Update, which is why the loop below has to call Glide itself.
    isTriggered = false;
    // Saved before the closing flight, so leaving during it does not lose the win.
    PuzzleSteps::Save(*this, true);
    if (BigBirdFlying)
        PuzzleSteps::PlayAt(ScareAwayClip, BigBirdFlying->transform()->position());
    if (!isFlying || !BigBirdFlying)
        co_return;
    // Caught in the air, the bird turns back to its chicks.
    t = 0.0f;
    SetYaw(kYawToChicks);
    // The leg starts from the bird's current place rather than from a nest, so it turns round
    // without a jump. It still takes a full leg's time, even if the chicks are close.
    LocationFrom = BigBirdFlying->transform()->position();
    LocationTo = PositionOf(NestBabes);
    while (t < 1.0f) {
        Glide(engine::Time::deltaTime());
        co_await engine::NextFrame();
    }
    PuzzleSteps::Trigger(BigBirdFlying.Get(), kLand);
}

// --- The eggnut nest -------------------------------------------------------------------------------

void Engagement_Race_TriggerComponent::Reflect(engine::TypeBuilder<Engagement_Race_TriggerComponent>& t) {
    ENGINE_FIELD(ThisController);
    ENGINE_HANDLER(TriggerEnter);
}

void Engagement_Race_TriggerComponent::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    if (!ThisController)
        LogError("field 'ThisController' is not set; the nest answers no race");
}

void Engagement_Race_TriggerComponent::TriggerEnter() {
    // Hands over its own collider, so that the controller can switch off the trigger that was
    // entered.
    if (ThisController)
        ThisController->OnNestEntered(GetComponent<engine::Collider>());
}

} // namespace brisal
