/*
 * Opens push doors and shuts them again on a shared timer. Opening fires the animator trigger and
 * schedules WaitForDoor 1.5 s later, which lifts the navigation obstacle and starts the DoorClock;
 * Update then asks the clock each frame and undoes the opening once it answers true. The two-way
 * door also keeps the side it was pushed from, because its closing animation has to match. Its
 * panels only pass their marker on to it.
 */
#include "puzzles/doors/Puzzle_WallDoor.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/registry/PickupDatabase.h"
#include "abilities/responders/ResponderSteps.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_WallDoor)
ENGINE_REGISTER_COMPONENT(WallDoorTwoWay)
ENGINE_REGISTER_COMPONENT(WallDoor_Activator)

namespace {
// The plain pair serves the one-way door and the two-way door's first side; the Right pair serves
// the second side only. A door opened with one pair must close with the same pair.
const engine::Name kOpening("Opening");
const engine::Name kOpeningRight("OpeningRight");
const engine::Name kClosing("Closing");
const engine::Name kClosingRight("ClosingRight");

// Null when any link from the hub to the body is unset; the clock takes that as Reduze being out
// of range.
const engine::GameObject* ReduzeBody() {
    const CharactersManager* hub = CharactersManager::Instance.Get();
    const ReduzeLocations* anchors = hub ? hub->ReduzeLocation.Get() : nullptr;
    return anchors ? anchors->Reduze.Get() : nullptr;
}

void PlayAtAnimator(const std::shared_ptr<engine::AudioClip>& clip, const engine::Animator* animator) {
    if (animator)
        PuzzleSteps::PlayAt(clip, animator->transform()->position());
}
} // namespace

// Time counts from Opened(), not from the push, so the earliest closing is 1.5 + 4 = 5.5 s after
// it. Past that point the answer depends on distance alone: with a range of 5, Reduze at exactly 5
// holds the door open and at 5.1 lets it close. The clock does not reset itself, so the caller
// must clear `open` or it gets true again in the next frame.
bool DoorClock::Step(float seconds, const engine::Vector3& door, float range) {
    if (!open)
        return false;
    elapsed += seconds;
    if (elapsed < kAutoClose)
        return false;
    const engine::GameObject* reduze = ReduzeBody();
    return !reduze || glm::distance(reduze->transform()->position(), door) > range;
}

// --- one-way door ------------------------------------------------------------------------------

void Puzzle_WallDoor::Reflect(engine::TypeBuilder<Puzzle_WallDoor>& t) {
    ENGINE_FIELD(AutoCloseRange);
    ENGINE_FIELD(ShowLightOnDoor);
    ENGINE_FIELD(ColorDisplay);
    ENGINE_FIELD(WallDoorAnimator);
    ENGINE_FIELD(NavMeshObstacle);
    ENGINE_FIELD(PushLocation);
    ENGINE_FIELD(DoorOpenAudio);
    ENGINE_FIELD(AbilityObject);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(OnActivateAbilityByScript);
    ENGINE_HANDLER(OnSetColorVisual);
    ENGINE_HANDLER(WaitForDoor);
}

// Only hides: with the flag set, the display stays as the scene has it.
void Puzzle_WallDoor::Start() {
    if (!ShowLightOnDoor)
        PuzzleSteps::Show(ColorDisplay.Get(), false);
}

void Puzzle_WallDoor::GoToLocation(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, PushLocation.Get(), "PushLocation", _marker);
}

void Puzzle_WallDoor::OnTriggerAbility(engine::Component* _marker) {
    // Kept so that Update can arm this marker again at closing. A component of another type leaves
    // the earlier marker in place.
    if (auto* marker = dynamic_cast<ReduzeAbility_Object*>(_marker))
        AbilityObject = marker;
    if (CharactersManager* hub = ResponderSteps::Hub(*this))
        hub->OnPushByObject();
}

void Puzzle_WallDoor::Open() {
    PuzzleSteps::Trigger(WallDoorAnimator.Get(), kOpening);
    PlayAtAnimator(DoorOpenAudio, WallDoorAnimator.Get());
    LogInfo("opens");
    // The obstacle stays up while the door swings, so the way through opens only at WaitForDoor.
    // The method is named by a string, which has to follow any renaming.
    Invoke("WaitForDoor", DoorClock::kOpening);
}

void Puzzle_WallDoor::OnActivateAbility() {
    Open();
}

void Puzzle_WallDoor::OnActivateAbilityByScript() {
    // A missing marker costs only the disarming; the door still opens.
    if (!AbilityObject) {
        LogError("field 'AbilityObject' is not set; the door opens but its push is not disarmed");
    } else {
        AbilityObject->IsReady = false;
    }
    Open();
}

void Puzzle_WallDoor::WaitForDoor() {
    PuzzleSteps::Show(NavMeshObstacle.Get(), false);
    clock_.Opened();
}

void Puzzle_WallDoor::Update() {
    if (!clock_.Step(engine::Time::deltaTime(), transform()->position(), AutoCloseRange))
        return;
    PuzzleSteps::Trigger(WallDoorAnimator.Get(), kClosing);
    PlayAtAnimator(DoorOpenAudio, WallDoorAnimator.Get());
    // The obstacle returns as the closing starts, not when it ends, so paths stop leading through
    // the door at once.
    PuzzleSteps::Show(NavMeshObstacle.Get(), true);
    if (AbilityObject)
        AbilityObject->IsReady = true;
    // Without this, Step would stay true and the trigger and sound would repeat every frame while
    // Reduze is away.
    clock_.open = false;
    LogInfo("closes");
}

void Puzzle_WallDoor::OnSetColorVisual(E_PickUpable _color) {
    const PickupDatabase* pickups = PickupDatabase::Instance.Get();
    // The renderer must sit on ColorDisplay itself. Without it or the database the door keeps its
    // present colour.
    engine::Renderer* display = ColorDisplay ? ColorDisplay->GetComponent<engine::Renderer>() : nullptr;
    if (!pickups || !display)
        return;
    const engine::Color color = pickups->OnReturnPickupInfo(_color).PickupColor;
    if (std::shared_ptr<engine::Material> m = display->material()) {
        m->SetColor(engine::Name("_Color"), color);
        // The emission colour needs this keyword on to have an effect, so both are set together.
        m->EnableKeyword("_EMISSION");
        m->SetColor(engine::Name("_EmissionColor"), color);
    }
}

// --- two-way door ------------------------------------------------------------------------------

void WallDoorTwoWay::Reflect(engine::TypeBuilder<WallDoorTwoWay>& t) {
    ENGINE_FIELD(AutoCloseRange);
    ENGINE_FIELD(WallDoorAnimator);
    ENGINE_FIELD(NavMeshObstacle);
    ENGINE_FIELD(Trigger1);
    ENGINE_FIELD(Trigger2);
    ENGINE_FIELD(DoorOpenAudio);
    ENGINE_HANDLER(WaitForDoor);
    ENGINE_HANDLER(DisableAnimatorDelay);
}

void WallDoorTwoWay::Start() {
    // The animator runs only around a swing: OnActivateObject switches it on and
    // DisableAnimatorDelay off again.
    if (WallDoorAnimator)
        WallDoorAnimator->SetEnabled(false);
}

void WallDoorTwoWay::Arm(bool ready) {
    if (Trigger1)
        Trigger1->IsReady = ready;
    if (Trigger2)
        Trigger2->IsReady = ready;
}

void WallDoorTwoWay::OnActivateObject(engine::Component* _source) {
    // A push soon after a closing would otherwise lose its animator mid-swing: closed at 10 s, the
    // switch-off is due at 12 s, so a door pushed at 11 s would stop after one second.
    CancelInvoke("DisableAnimatorDelay");
    // Any source but Trigger1 counts as the second side. The null test matters when Trigger1 is
    // unset too, as two nulls would compare equal and pick the first side.
    direction = _source && _source == static_cast<engine::Component*>(Trigger1.Get());
    if (WallDoorAnimator) {
        // Enabled before the trigger is set, as Start and each finished closing leave the animator
        // off.
        WallDoorAnimator->SetEnabled(true);
        WallDoorAnimator->SetTrigger(direction ? kOpening : kOpeningRight);
    }
    PlayAtAnimator(DoorOpenAudio, WallDoorAnimator.Get());
    LogInfo("opens from the {} side", direction ? "first" : "second");
    Invoke("WaitForDoor", DoorClock::kOpening);
    // Both panels are disarmed at the push itself, not when the clock starts, so the swing is
    // covered too and `direction` keeps the value the closing needs.
    Arm(false);
}

void WallDoorTwoWay::WaitForDoor() {
    PuzzleSteps::Show(NavMeshObstacle.Get(), false);
    clock_.Opened();
}

void WallDoorTwoWay::Update() {
    if (!clock_.Step(engine::Time::deltaTime(), transform()->position(), AutoCloseRange))
        return;
    PuzzleSteps::Trigger(WallDoorAnimator.Get(), direction ? kClosing : kClosingRight);
    PlayAtAnimator(DoorOpenAudio, WallDoorAnimator.Get());
    PuzzleSteps::Show(NavMeshObstacle.Get(), true);
    Arm(true);
    clock_.open = false;
    LogInfo("closes");
    // Leaves the closing animation 2 s to play before the animator goes off.
    Invoke("DisableAnimatorDelay", kAnimatorOff);
}

void WallDoorTwoWay::DisableAnimatorDelay() {
    if (WallDoorAnimator)
        WallDoorAnimator->SetEnabled(false);
}

void WallDoor_Activator::Reflect(engine::TypeBuilder<WallDoor_Activator>& t) {
    ENGINE_FIELD(WallDoorScript);
    ENGINE_FIELD(PushLocation);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
}

void WallDoor_Activator::GoToLocation(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, PushLocation.Get(), "PushLocation", _marker);
}

void WallDoor_Activator::OnTriggerAbility() {
    if (CharactersManager* hub = ResponderSteps::Hub(*this))
        hub->OnPushByObject();
}

// The marker is passed on unchanged because the door tells its sides apart by comparing it with
// Trigger1.
void WallDoor_Activator::OnActivateAbility(engine::Component* _marker) {
    if (WallDoorScript)
        WallDoorScript->OnActivateObject(_marker);
    else
        LogError("field 'WallDoorScript' is not set; no door opens");
}

} // namespace brisal
