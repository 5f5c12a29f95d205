// Reduze's side of the ability protocol: the presses, the timed sequences that fire the markers
// nearby at their fractions, and carrying a pickup.

#include "characters/hub/ReduzeAbilitySequences.h"

#include "characters/camera/CameraController.h"
#include "characters/fronts/AbilityMarkers.h"
#include "characters/fronts/Pickups.h"
#include "characters/hub/AbilitySteps.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/hud/GameUIController.h"
#include "characters/hud/UIManager.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/common/PickupInfo.h"

#include "engine/assets/Prefab.h"
#include "engine/base/Log.h"
#include "engine/core/Enum.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace brisal {

namespace {

// This has to stay longer than a sequence's own time: a push in place ends after 2 s and cancels
// the timer with 1 s left. A value below that would force the ability to finish while its
// animation still runs.
constexpr float kWatchdogSeconds = 3.0f;

// The carried copy's component lives with the pick-ups, above this folder: it is made by its
// registered type name.
CarriedPickup* AddCarriedPickup(engine::GameObject& copy) {
    // Gives null both when no type is registered under that name and when the added component is
    // not a CarriedPickup; the caller logs either case and goes on.
    const engine::TypeInfo* type = engine::TypeInfo::Find(CarriedPickup::kTypeName);
    return type ? dynamic_cast<CarriedPickup*>(copy.AddComponent(*type)) : nullptr;
}

// Accepts null, so callers can pass the result of MarkerOf unchecked, even for list entries
// without a marker.
bool Ready(const ReduzeAbilityMarker* marker, E_ReduzeAbility ability) {
    return marker && marker->AbilityNeeded == ability && marker->IsReady;
}

// Advances a sequence's progress; true on the frame it reaches its end.
bool Advance(float& progress, float seconds) {
    // Progress is a share of the whole time, not seconds: with a time of 2 s, a frame of 0.02 s
    // adds 0.01, so the end comes after about 100 frames. The value can pass 1.0, and the end
    // functions put it back to 0.
    progress += engine::Time::deltaTime() / seconds;
    return progress >= 1.0f;
}

// The effect fires once, on the first frame past its fraction.
bool FiresNow(float progress, float fraction, bool& once) {
    // The flag stays set until the sequence's end function clears it. With a fraction of 0.6 and a
    // time of 2 s, the effect fires on the first frame after 1.2 s.
    if (once || progress <= fraction)
        return false;
    once = true;
    return true;
}

// Null while there is no UI manager or it holds no controller, so each caller tests the result
// before using it.
GameUIController* Hud() {
    UIManager* ui = UIManager::Instance.Get();
    return ui ? ui->GameUIController.Get() : nullptr;
}

} // namespace

// --- The table -----------------------------------------------------------------------------------

// One row a sequence, in the order of `Sequence`: the hub's time, progress, running and once fields;
// the fraction at which the effect fires; the ability its markers answer and the animation id of
// the limbs; the effect; how it ends. The pick-up and the drop share their time and progress.
using CM = CharactersManager;
using RS = ReduzeAbilitySequences;
using A = E_ReduzeAbility;
// clang-format off
const std::array<RS::SequenceRecord, RS::kSequenceCount> RS::kSequences{{
    // time, progress, running, once; fires at; markers' ability; animation id; effect; end
    {&CM::JumpTweenTime,   &CM::currentJumpTween,   &CM::jumping,  nullptr,         0.0f, A::Jump,   3, &RS::JumpFrame,    End::Landing},
    {&CM::StampTweenTime,  &CM::currentStampTween,  &CM::stamping, &CM::stampOnce,  0.6f, A::Stamp,  5, &RS::StampEffect,  End::StateKept},
    {&CM::PickUpTweenTime, &CM::currentPickUpTween, &CM::pickUp,   &CM::pickUpOnce, 0.3f, A::PickUp, 8, &RS::PickUpEffect, End::Idle},
    {&CM::PickUpTweenTime, &CM::currentPickUpTween, &CM::drop,     &CM::dropOnce,   0.3f, A::PickUp, 8, &RS::DropEffect,   End::Idle},
    {&CM::PushTweenTime,   &CM::currentPushTween,   &CM::push,     &CM::pushOnce,   0.3f, A::Push,   6, &RS::PushEffect,   End::Idle},
    {&CM::UseTweenTime,    &CM::currentUseTween,    &CM::use,      &CM::useOnce,    0.6f, A::Use,    7, &RS::UseEffect,    End::IdleAgentKeptOff},
    {&CM::NoiseTweenTime,  &CM::currentNoiseTween,  &CM::noise,    &CM::noiseOnce,  0.1f, A::Noise,  0, &RS::NoiseEffect,  End::AudioButtons},
    {&CM::SingTweenTime,   &CM::currentSingTween,   &CM::sing,     &CM::singOnce,   0.1f, A::Sing,   0, &RS::SingEffect,   End::AudioButtons},
}};
// clang-format on

const ReduzeAbilitySequences::SequenceRecord& ReduzeAbilitySequences::Row(Sequence sequence) {
    // The enum value is used directly as the index, so a new sequence needs its row at the same
    // position in the table as in the enum.
    return kSequences[static_cast<std::size_t>(sequence)];
}

// The running flag is the only switch: the presses and the responders set it, and the end
// functions clear it. A sequence that is not running costs one test and keeps its progress where
// it is.
void ReduzeAbilitySequences::Update(Sequence sequence) {
    const SequenceRecord& row = Row(sequence);
    if (!(hub_.*row.running))
        return;
    // The end is tested before the effect, so on the frame where progress reaches 1 only the end
    // function runs.
    if (Advance(hub_.*row.progress, hub_.*row.seconds)) {
        if (row.end == End::Landing)
            EndJump();
        else if (row.end == End::AudioButtons)
            EndVoice(row);
        else
            EndBody(row);
        return;
    }
    // A row without a once flag, which is the jump, skips the fraction test and gets its effect on
    // each frame before the end.
    if (!row.once || FiresNow(hub_.*row.progress, row.fraction, hub_.*row.once))
        (this->*row.effect)();
}

// --- Shared steps --------------------------------------------------------------------------------

void ReduzeAbilitySequences::SetAgentStopped(bool value) const {
    // The agent is looked up on each call and may be missing; the sequences then run without it.
    if (engine::NavMeshAgent* agent = hub_.ReduzeAgent())
        agent->SetIsStopped(value);
}

void ReduzeAbilitySequences::StartWatchdog() {
    // The old timer has to go first. With presses at 0 s and 2 s, the first timer would otherwise
    // fire at 3 s and cut the second ability short, instead of at 5 s. The call goes by name, so
    // the string must match the one the end functions cancel.
    hub_.CancelInvoke("LocationNotFound");
    hub_.Invoke("LocationNotFound", kWatchdogSeconds);
}

void ReduzeAbilitySequences::LocationNotFound() {
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->OnForceFinishAbility();
}

engine::GameObject*
ReduzeAbilitySequences::Anchor(engine::Ref<engine::GameObject> ReduzeLocations::*anchor) const {
    // Takes a pointer to member, so one null test serves each anchor. The result is also null when
    // the anchors exist but the chosen one is not set.
    return hub_.ReduzeLocation ? (hub_.ReduzeLocation.Get()->*anchor).Get() : nullptr;
}

// The result tells whether a ready marker was met, not whether the visitor did something with it.
// A visitor returns true to go on to the next marker and false to stop.
template <class Visit>
bool ReduzeAbilitySequences::ForEachReady(E_ReduzeAbility ability, Visit visit) {
    bool found = false;
    for (const auto& entry : hub_.ReduzeAbilityObjects) {
        ReduzeAbilityMarker* marker = MarkerOf(entry);
        if (!Ready(marker, ability))
            continue;
        found = true;
        if (!visit(entry, *marker))
            break;
    }
    return found;
}

void ReduzeAbilitySequences::SendTo(ReduzeAbilityMarker& marker, E_ReduzeAbility ability) {
    PlayAbilityMusic();
    marker.GoTo(ability);
}

// Unlike ForEachReady, this tests neither AbilityNeeded nor IsReady: a stamp is also handed to a
// marker that waits for a push, with Stamp as the argument.
void ReduzeAbilitySequences::ActivateAll(E_ReduzeAbility ability, bool withMusic) {
    // The size is read again on each turn and entries are reached by index, so the loop stays
    // valid if an Activate call changes the list. Iterators held across that call might not.
    for (size_t i = 0; i < hub_.ReduzeAbilityObjects.size(); ++i)
        if (ReduzeAbilityMarker* marker = MarkerOf(hub_.ReduzeAbilityObjects[i])) {
            if (withMusic)
                PlayAbilityMusic();
            marker->Activate(ability);
        }
}

void ReduzeAbilitySequences::StartInPlace(Sequence sequence) {
    // No walk is wanted here, so the agent is held for the whole animation; EndBody releases it.
    SetAgentStopped(true);
    StartByObject(sequence);
}

// Progress is not reset here. The sequence starts from 0 because the end function of the previous
// run left it there.
void ReduzeAbilitySequences::StartByObject(Sequence sequence) {
    const SequenceRecord& row = Row(sequence);
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->OnBusyAnimatingSpecific(row.animation, row.ability);
    // From here on Update drives the sequence, even if there was no movement controller to play
    // the animation, so the buttons still come back at the end.
    hub_.*row.running = true;
}

void ReduzeAbilitySequences::ShakeCamera() {
    // Without a main camera, or with one that has no CameraController, there is no shake and the
    // effect goes on.
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* controller = camera->GetComponent<CameraController>())
            controller->OnShake(1.0f);
}

// --- The presses ---------------------------------------------------------------------------------

void ReduzeAbilitySequences::OnUseAbility(E_ReduzeAbility _ability, int _singId) {
    // The watchdog is armed for the abilities that may send Reduze to a marker, since he might not
    // get there. Stamp, noise and sing start their sequence at once and need none, and fly and run
    // are plain toggles.
    switch (_ability) {
    case E_ReduzeAbility::Push:
        Push();
        StartWatchdog();
        break;
    case E_ReduzeAbility::Use:
        Use();
        StartWatchdog();
        break;
    case E_ReduzeAbility::Fly:
        hub_.OnToggleFly();
        break;
    case E_ReduzeAbility::Jump:
        Jump();
        StartWatchdog();
        break;
    case E_ReduzeAbility::Stamp:
        Stamp();
        break;
    case E_ReduzeAbility::Run:
        hub_.ToggleRunning();
        break;
    case E_ReduzeAbility::PickUp:
        // One button serves both ways: what Reduze carries at the moment of the press decides
        // between dropping and picking up.
        if (hub_.CurrentPickedUpObject)
            Drop();
        else
            PickUp();
        StartWatchdog();
        break;
    case E_ReduzeAbility::Noise:
        Noise();
        break;
    case E_ReduzeAbility::Sing:
        Sing(_singId);
        break;
    default:
        break;
    }
}

void ReduzeAbilitySequences::Push() {
    // Only the nearest ready marker is sent to, and remembered: only it is pushed.
    const bool sent = ForEachReady(E_ReduzeAbility::Push, [this](const engine::Ref<engine::Transform>& entry,
                                                                 ReduzeAbilityMarker& marker) {
        // The running flag is not set on this path. The sequence begins when OnPushByObject is
        // called, and until then Update does nothing for the push.
        SendTo(marker, E_ReduzeAbility::Push);
        // PushEffect compares the listed objects with this entry, so the push reaches the object
        // chosen at the press even if the list has been refilled during the walk.
        hub_.currentAbilityObject = entry;
        return false;
    });
    if (!sent)
        StartInPlace(Sequence::Push);
    // Done on both paths, so no second press can come in during the walk or the animation. EndBody
    // gives the buttons back.
    hub_.DisableAllReduzeButtons();
}

void ReduzeAbilitySequences::OnPushByObject() {
    // The agent is not stopped here, unlike in StartInPlace, because this call follows a walk to
    // the object.
    StartByObject(Sequence::Push);
}

void ReduzeAbilitySequences::Use() {
    const bool sent = ForEachReady(E_ReduzeAbility::Use,
                                   [](const engine::Ref<engine::Transform>&, ReduzeAbilityMarker& marker) {
                                       SendTo(marker, E_ReduzeAbility::Use);
                                       // Going on after the first marker means each ready use
                                       // marker is sent to, where Push stops at the nearest.
                                       return true;
                                   });
    if (!sent)
        StartInPlace(Sequence::Use);
    // The sound belongs to the press, not to the effect: it plays before any walk and also when no
    // marker answers.
    PlaySoundAt(hub_.AudioUse, Anchor(&ReduzeLocations::Front), 0.2f);
    hub_.DisableAllReduzeButtons();
}

void ReduzeAbilitySequences::OnUseByObject() {
    StartByObject(Sequence::Use);
}

// Does not look for markers at the press. Reduze stamps where he stands, and StampEffect activates
// what is listed at 0.6 of the sequence, so markers that come into the list in between are reached
// too.
void ReduzeAbilitySequences::Stamp() {
    SetAgentStopped(true);
    hub_.DisableAllReduzeButtons();
    hub_.stamping = true;
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->OnBusyAnimating(Row(Sequence::Stamp).animation);
}

void ReduzeAbilitySequences::PickUp() {
    const bool found =
        ForEachReady(E_ReduzeAbility::PickUp, [this](const engine::Ref<engine::Transform>& entry,
                                                     ReduzeAbilityMarker& marker) {
            const auto* place = entry->gameObject()->GetComponent<PickupSpot>();
            // A drop place has nothing to give while Reduze's hands are empty.
            if (place && place->isDropLocation)
                return true;
            SendTo(marker, E_ReduzeAbility::PickUp);
            hub_.DisableAllReduzeButtons();
            // Only a real pickup spot gets the delayed sound; a ready marker without a PickupSpot
            // is sent to silently.
            if (place)
                hub_.Invoke("PickupDelay", 1.0f);
            return true;
        });
    // A skipped drop place counts as found too. With only ready drop places listed, the press ends
    // here without a walk, a sound or a reach into the air.
    if (found)
        return;
    PlaySoundAt(hub_.AudioPickupNoPickup, Anchor(&ReduzeLocations::Front), 0.25f);
    // Reaching out with nothing near still runs the full sequence, so EndBody gives back the
    // buttons disabled below and releases the agent.
    StartInPlace(Sequence::PickUp);
    hub_.DisableAllReduzeButtons();
}

void ReduzeAbilitySequences::PickupDelay() {
    PlaySoundAt(hub_.AudioPickup, Anchor(&ReduzeLocations::Front), 1.0f);
}

void ReduzeAbilitySequences::OnPickUpByObject(PickupSpot* _object) {
    // Only one item is carried at a time. The old copy is destroyed and its reference cleared
    // first, so if the new spot has no template, Reduze ends up with empty hands and not with the
    // old item.
    if (hub_.CurrentPickedUpObject) {
        engine::Destroy(hub_.CurrentPickedUpObject.Get());
        hub_.CurrentPickedUpObject.Reset();
    }
    // A missing spot and a spot without a template both come out as null and share the branch
    // below, which is why the log call tests the object again.
    const engine::Prefab* item = _object ? _object->pickupInfo.PickupPrefab.get() : nullptr;
    if (!item) {
        // A type without a definition gives the all-zero record: Reduze reaches out empty-handed, so
        // the sequence still ends and gives the buttons back.
        hub_.LogError("OnPickUpByObject: '{}' has no pickup template for {}; nothing is carried",
                      _object ? _object->gameObject()->name() : std::string("none"),
                      _object ? std::string(engine::EnumName(_object->Pickupable)) : std::string("-"));
        PlaySoundAt(hub_.AudioPickupNoPickup, Anchor(&ReduzeLocations::Front), 0.25f);
        SetAgentStopped(true);
    } else {
        engine::GameObject* copy = engine::Instantiate(*item, hub_.transform());
        // A copy without the component is still carried, but ShowCarried then finds nothing to
        // show for it.
        if (CarriedPickup* carried = AddCarriedPickup(*copy))
            carried->OnAddInfo(_object->pickupInfo);
        else
            hub_.LogError("OnPickUpByObject: no component type '{}' for the carried copy of '{}'",
                          CarriedPickup::kTypeName, copy->name());
        hub_.CurrentPickedUpObject = copy;
    }
    // Runs for both branches: the animation and the return of the buttons do not depend on whether
    // an item was made.
    StartByObject(Sequence::PickUp);
}

void ReduzeAbilitySequences::Drop() {
    const bool sent = ForEachReady(E_ReduzeAbility::PickUp,
                                   [](const engine::Ref<engine::Transform>&, ReduzeAbilityMarker& marker) {
                                       SendTo(marker, E_ReduzeAbility::PickUp);
                                       return true;
                                   });
    hub_.DisableAllReduzeButtons();
    if (!sent) {
        // No drop place near: the item falls in the open, without a sequence.
        hub_.Invoke("EnableAllReduzeButtons", 1.0f);
        if (auto* carried = hub_.CurrentPickedUpObject
                                ? hub_.CurrentPickedUpObject->GetComponent<CarriedPickup>()
                                : nullptr)
            carried->OnDrop();
        // The reference is cleared only after OnDrop, which needs it. The item itself is not
        // destroyed here, and the next press of the button is a pick-up again.
        hub_.CurrentPickedUpObject.Reset();
    }
    PlaySoundAt(hub_.AudioPickupDrop, Anchor(&ReduzeLocations::Front), 1.0f);
    if (GameUIController* hud = Hud())
        hud->OnUpdatePickupIcon(PickupInfo{});
}

void ReduzeAbilitySequences::OnDropObject(PickupSpot*) {
    // Clears the hub's reference without destroying the object, unlike OnPickUpByObject, which
    // destroys the copy it replaces.
    hub_.CurrentPickedUpObject.Reset();
    hub_.drop = true;
}

void ReduzeAbilitySequences::Jump() {
    hub_.DisableAllReduzeButtons();
    PlayerMovementController* movement = hub_.ReduzeMovement();
    // The farthest marker Reduze can reach is taken.
    for (auto it = hub_.ReduzeAbilityObjects.rbegin(); it != hub_.ReduzeAbilityObjects.rend(); ++it) {
        // The list runs from nearest to farthest, so it is walked backwards: with three markers,
        // index 2 is tried first, then 1, then 0. Without a movement controller no marker
        // qualifies and Reduze jumps on the spot.
        ReduzeAbilityMarker* marker = MarkerOf(*it);
        if (!Ready(marker, E_ReduzeAbility::Jump) || !movement ||
            !movement->OnReturnMovementPossible((*it)->gameObject()))
            continue;
        PlayAbilityMusic();
        marker->Activate(E_ReduzeAbility::Jump);
        // The jump is left to the marker here: neither the running flag nor the progress is
        // touched. A jump between two spots starts in UpdateJumpingAtJumpSpot.
        return;
    }
    SetAgentStopped(true);
    // The jump sets its progress to 0 at the start as well as at the end, so it rises from the
    // ground whatever was left there.
    hub_.currentJumpTween = 0.0f;
    hub_.jumping = true;
    hub_.DisableLimbIK();
    if (movement)
        movement->OnBusyAnimating(Row(Sequence::Jump).animation);
}

void ReduzeAbilitySequences::UpdateJumpingAtJumpSpot(engine::GameObject* _jumpFrom,
                                                     engine::GameObject* _jumpTo) {
    if (!_jumpFrom || !_jumpTo) {
        hub_.LogError("UpdateJumpingAtJumpSpot without {}; Reduze jumps on the spot",
                      !_jumpFrom ? "jumpFrom" : "jumpTo");
    }
    // Set only when both ends are given. With one missing, JumpFrame leaves the body where it is
    // and EndJump skips the landing, so only the hop is played.
    hub_.jumpSpot = _jumpFrom && _jumpTo;
    hub_.jumpFrom = _jumpFrom;
    hub_.jumpTo = _jumpTo;
    if (engine::NavMeshAgent* agent = hub_.ReduzeAgent()) {
        // JumpFrame writes the body's position itself, so the agent is switched off and not just
        // stopped. It is stopped while still enabled; EndJump goes the other way round, enabling
        // it first and releasing it after.
        agent->SetIsStopped(true);
        agent->SetEnabled(false);
    }
    hub_.currentJumpTween = 0.0f;
    hub_.jumping = true;
    hub_.OnDisableFootIK();
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->OnBusyAnimating(Row(Sequence::Jump).animation);
}

void ReduzeAbilitySequences::Noise() {
    hub_.DisableOnlyAudioReduzeButtons();
    // An empty list must be handled apart, as there is no valid index to draw. Clearing the last
    // clip keeps an earlier sound from being played again.
    if (hub_.Noice_Audio.empty())
        hub_.Last_Noice_Audio.reset();
    else
        hub_.Last_Noice_Audio = hub_.Noice_Audio[static_cast<size_t>(
            engine::Random::Global().Range(0, static_cast<int>(hub_.Noice_Audio.size())))];
    hub_.noise = true;
}

void ReduzeAbilitySequences::Sing(int _id) {
    hub_.DisableOnlyAudioReduzeButtons();
    // Stored without a check, because SingEffect tests the range before it uses the id. A wrong id
    // still runs the sequence to its end, so the audio buttons come back.
    hub_.singId = _id;
    hub_.sing = true;
}

// --- The effects ---------------------------------------------------------------------------------

void ReduzeAbilitySequences::JumpFrame() {
    engine::GameObject* root = Anchor(&ReduzeLocations::Root);
    const engine::Vector3 below{0.0f, -0.15f, 0.0f};
    // jumpEffect counts 0, 1, 2 so that take-off and landing each fire once although this runs on
    // each frame. At 2 s the two points are 0.4 s and 1.6 s. If a slow frame goes from 0.1 to
    // 0.85, both blocks run in the same call, in the right order, because the first sets the 1
    // that the second waits for.
    if (hub_.currentJumpTween > 0.2f && hub_.jumpEffect == 0) {
        hub_.jumpEffect = 1;
        CreateEffectAt(hub_.StampAndJumpEffect, root, below);
        PlaySoundAt(hub_.AudioJumpUp, root, 1.0f);
    }
    if (hub_.currentJumpTween > 0.8f && hub_.jumpEffect == 1) {
        hub_.jumpEffect = 2;
        CreateEffectAt(hub_.StampAndJumpEffect, root, below);
        ShakeCamera();
        PlaySoundAt(hub_.AudioJumpDown, root, 0.3f);
    }
    if (root)
        root->transform()->SetLocalPosition({0.0f, hub_.jumpCurve.Evaluate(hub_.currentJumpTween), 0.0f});
    engine::GameObject* body = hub_.ReduzeBody();
    // The spots are tested on each frame, as either may be destroyed during the jump; the body
    // then stops travelling while the hop goes on.
    if (hub_.jumpSpot && hub_.jumpFrom && hub_.jumpTo && body) {
        // The clamp matters because mix does not limit its share: a curve value of 1.1 would carry
        // the body past the landing spot. With x going from 0 to 4, a share of 0.25 puts it at 1.
        const float share = std::clamp(hub_.jumpFromToCurve.Evaluate(hub_.currentJumpTween), 0.0f, 1.0f);
        body->transform()->SetPosition(
            glm::mix(hub_.jumpFrom->transform()->position(), hub_.jumpTo->transform()->position(), share));
    }
}

void ReduzeAbilitySequences::StampEffect() {
    CreateEffectAt(hub_.StampAndJumpEffect, Anchor(&ReduzeLocations::Stamp));
    PlaySoundAt(hub_.AudioStamp, Anchor(&ReduzeLocations::Root), 0.5f);
    ShakeCamera();
    ActivateAll(E_ReduzeAbility::Stamp, true);
}

void ReduzeAbilitySequences::ShowCarried() {
    auto* carried =
        hub_.CurrentPickedUpObject ? hub_.CurrentPickedUpObject->GetComponent<CarriedPickup>() : nullptr;
    // Null when nothing is carried or when the carried object has no CarriedPickup; the HUD icon
    // is then left as it is.
    if (!carried)
        return;
    carried->OnPickUp();
    if (GameUIController* hud = Hud())
        hud->OnUpdatePickupIcon(carried->thisPickupInfo);
}

void ReduzeAbilitySequences::PickUpEffect() {
    // The music and the carried item's show come once per listed object, a marker or not.
    for (size_t i = 0; i < hub_.ReduzeAbilityObjects.size(); ++i) {
        if (ReduzeAbilityMarker* marker = MarkerOf(hub_.ReduzeAbilityObjects[i]))
            marker->Activate(E_ReduzeAbility::PickUp);
        PlayAbilityMusic();
        ShowCarried();
    }
}

void ReduzeAbilitySequences::DropEffect() {
    ActivateAll(E_ReduzeAbility::PickUp, false);
    ShowCarried();
}

void ReduzeAbilitySequences::PushEffect() {
    PlaySoundAt(hub_.AudioPush, Anchor(&ReduzeLocations::Root), 1.0f);
    // With nothing near, a push is only heard: no effect is created and no marker is activated.
    if (hub_.ReduzeAbilityObjects.empty())
        return;
    CreateEffectAt(hub_.PushEffect, Anchor(&ReduzeLocations::Front));
    // Only the object Reduze was sent to is pushed, while it still exists; a push in place (or at a
    // target since destroyed) pushes whatever is listed.
    const engine::Transform* target = hub_.currentAbilityObject.Get();
    for (size_t i = 0; i < hub_.ReduzeAbilityObjects.size(); ++i) {
        const engine::Ref<engine::Transform>& entry = hub_.ReduzeAbilityObjects[i];
        if (target && entry.Get() != target)
            continue;
        if (ReduzeAbilityMarker* marker = MarkerOf(entry))
            marker->Activate(E_ReduzeAbility::Push);
    }
    // Must be cleared after use, or the next push in place would be limited to this old target for
    // as long as it exists.
    hub_.currentAbilityObject.Reset();
}

void ReduzeAbilitySequences::UseEffect() {
    // No sound here, since Use already played it at the press.
    ActivateAll(E_ReduzeAbility::Use, false);
}

void ReduzeAbilitySequences::NoiseEffect() {
    engine::GameObject* head = Anchor(&ReduzeLocations::Head);
    CreateEffectAt(hub_.NoiseEffect, head);
    // Without noise sounds the noise is silent; the effect and the markers still answer.
    PlaySoundAt(hub_.Last_Noice_Audio, head, 0.4f);
    ActivateAll(E_ReduzeAbility::Noise, true);
}

void ReduzeAbilitySequences::SingEffect() {
    // The two arrays run in parallel and hold pointers to the hub's fields, so nothing is copied:
    // id 0 gives SingEffect1 with Note1_Audio, id 2 gives SingEffect3 with Note3_Audio.
    const engine::Ref<engine::GameObject>* effects[] = {&hub_.SingEffect1, &hub_.SingEffect2,
                                                        &hub_.SingEffect3};
    const std::shared_ptr<engine::AudioClip>* notes[] = {&hub_.Note1_Audio, &hub_.Note2_Audio,
                                                         &hub_.Note3_Audio};
    // Guards the array accesses below. An id of 3 gives no effect, no note and no marker call.
    if (hub_.singId < 0 || hub_.singId > 2)
        return;
    engine::GameObject* head = Anchor(&ReduzeLocations::Head);
    CreateEffectAt(*effects[hub_.singId], head);
    PlaySoundAt(*notes[hub_.singId], head, 1.0f, false);
    // ActivateAll cannot be used here, because the markers also need to be told which note was
    // sung.
    for (size_t i = 0; i < hub_.ReduzeAbilityObjects.size(); ++i)
        if (ReduzeAbilityMarker* marker = MarkerOf(hub_.ReduzeAbilityObjects[i])) {
            PlayAbilityMusic();
            marker->ActivateSing(E_ReduzeAbility::Sing, hub_.singId);
        }
}

// --- The ends ------------------------------------------------------------------------------------

void ReduzeAbilitySequences::EndJump() {
    hub_.EnableAllReduzeButtons();
    // A timer left running would force an ability to finish after this one is already over.
    hub_.CancelInvoke("LocationNotFound");
    PlayerMovementController* movement = hub_.ReduzeMovement();
    if (movement)
        movement->OnBackToIdle();
    // Has to return to 0, or the next jump would show neither its take-off nor its landing effect.
    hub_.jumpEffect = 0;
    hub_.currentJumpTween = 0.0f;
    if (hub_.jumpSpot) {
        hub_.jumpSpot = false;
        if (hub_.jumpTo) {
            // The last JumpFrame ran with progress below 1, for example 0.99, so the body may be
            // short of the spot. It is placed exactly below.
            const engine::Vector3 landing = hub_.jumpTo->transform()->position();
            // The controller's destination is set to the same point, so that it and the body agree
            // when the agent is switched on again.
            if (movement)
                movement->SetGroundDestination(landing, hub_.jumpTo->transform()->rotation(), false);
            // The state goes back to Idle below, before the movement could turn him on arrival: he
            // takes the landing spot's heading here.
            if (engine::GameObject* body = hub_.ReduzeBody())
                body->transform()->SetPositionAndRotation(landing, hub_.jumpTo->transform()->rotation());
        }
    }
    hub_.CurrentCharacterState = E_CharacterStates::Idle;
    hub_.jumping = false;
    if (engine::GameObject* root = Anchor(&ReduzeLocations::Root))
        root->transform()->SetLocalPosition(engine::Vector3{0.0f});
    hub_.OnEnableFootIK();
    if (engine::NavMeshAgent* agent = hub_.ReduzeAgent()) {
        // Comes after the body has been placed, so the agent starts again from the landing spot
        // and not from where the jump began.
        agent->SetEnabled(true);
        agent->SetIsStopped(false);
    }
}

void ReduzeAbilitySequences::EndBody(const SequenceRecord& row) {
    hub_.EnableAllReduzeButtons();
    hub_.CancelInvoke("LocationNotFound");
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->OnBackToIdle();
    hub_.*row.progress = 0.0f;
    // Stamp is the row that keeps the state; pick-up, drop, push and use all go back to Idle.
    if (row.end != End::StateKept)
        hub_.CurrentCharacterState = E_CharacterStates::Idle;
    hub_.*row.running = false;
    // If the flag stayed set, the next run would play its animation but never fire its effect.
    hub_.*row.once = false;
    if (engine::GameObject* root = Anchor(&ReduzeLocations::Root))
        root->transform()->SetLocalPosition(engine::Vector3{0.0f});
    hub_.EnableLimbIK();
    engine::NavMeshAgent* agent = hub_.ReduzeAgent();
    if (!agent)
        return;
    // Use releases the agent only if it is still enabled, stamp only if it stands on the mesh, and
    // the pick-up, drop and push rows always. An agent that is not released here keeps its stopped
    // flag.
    const bool release = row.end == End::IdleAgentKeptOff ? agent->enabled()
                         : row.end == End::StateKept      ? agent->isOnNavMesh()
                                                          : true;
    if (release)
        agent->SetIsStopped(false);
}

void ReduzeAbilitySequences::EndVoice(const SequenceRecord& row) {
    // Noise and Sing disabled only the audio buttons and never touched the agent, the state or the
    // body, so there is nothing else to restore.
    hub_.EnableAudioButtons();
    hub_.CancelInvoke("LocationNotFound");
    hub_.*row.progress = 0.0f;
    hub_.*row.running = false;
    hub_.*row.once = false;
}

} // namespace brisal
