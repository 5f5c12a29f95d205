// Reduze's side of the ability protocol: the presses, the timed sequences that fire the markers
// nearby, carrying a pickup; and what they share with flight and Rovuza's abilities: flight, run
// mode, the body solvers, the button groups and the ability-available icons.

#include "characters/hub/CharactersManager.h"

#include "abilities/buttons/ReduzeAbility_Button.h"
#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/markers/RovuzaAbility_Object.h"
#include "abilities/pickups/AbilityResult_PickUp_Component.h"
#include "abilities/pickups/PickupObjectDrop.h"
#include "abilities/registry/AbilitiesDatabase.h"
#include "characters/camera/CameraController.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/hud/GameUIController.h"
#include "characters/hud/UIManager.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/sound/AudioManager.h"
#include "core/sound/MusicManager.h"
#include "creature/feedback/FeedBackIcon.h"

#include "engine/assets/Prefab.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/solvers/FootPlacementSolver.h"
#include "engine/solvers/LimbSolver.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace brisal {

namespace {

// Longer than the 2 s default of the sequence times. A sequence that starts at the press therefore
// reaches its end and cancels the watchdog first; with a time of 3 s or more set in the scene
// data, the watchdog would fire while the sequence still runs.
constexpr float kWatchdogSeconds = 3.0f;
constexpr float kRunSpeed = 9.0f;
constexpr float kWalkSpeed = 3.5f;
// Low but not zero. FootIKWeightRamp climbs from the weight it finds, so after a jump or a flight
// the way back to full placement starts from here.
constexpr float kLowFootWeight = 0.05f;
// Caps both icon passes. Reduze's objects take the first slots, and Rovuza's get what is left of
// the three.
constexpr int kIconSlots = 3;

// Animation ids of the limbs.
constexpr int kJumpAnimation = 3;
constexpr int kStampAnimation = 5;
constexpr int kPushAnimation = 6;
constexpr int kUseAnimation = 7;
constexpr int kPickUpAnimation = 8;

// Gives null for an empty list entry as well as for an object without a marker, so callers test
// the one result and need no check of the entry itself.
ReduzeAbility_Object* MarkerOf(const engine::Ref<engine::Transform>& entry) {
    return entry ? entry->gameObject()->GetComponent<ReduzeAbility_Object>() : nullptr;
}

// The test used when a button is pressed: the marker must ask for exactly this ability and be
// ready now. The sequences do not repeat it when they fire; they pass their ability to the listed
// markers as they are.
bool Ready(const ReduzeAbility_Object* marker, E_ReduzeAbility ability) {
    return marker && marker->AbilityNeeded == ability && marker->IsReady;
}

bool IsAudio(E_ReduzeAbility ability) {
    return ability == E_ReduzeAbility::Noise || ability == E_ReduzeAbility::Sing;
}

// Advances a sequence's progress; true on the frame it reaches its end.
bool Advance(float& progress, float seconds) {
    // Progress is a share of the whole, not seconds: a frame of 0.02 s in a 2 s sequence adds
    // 0.01, so the end comes after about 100 such frames. The caller sets the progress back to 0
    // at the end, or the next run would finish at once.
    progress += engine::Time::deltaTime() / seconds;
    return progress >= 1.0f;
}

// The effect fires once, on the first frame past its fraction.
bool FiresNow(float progress, float fraction, bool& once) {
    // The comparison is strict and the flag stays set until the sequence ends. With fraction 0.3
    // and a 2 s sequence, the first frame after 0.6 s returns true and later frames return false.
    if (once || progress <= fraction)
        return false;
    once = true;
    return true;
}

// Null while there is no UI manager or it has no game HUD. Callers then skip the icon and carry on
// with the ability.
GameUIController* Hud() {
    UIManager* ui = UIManager::Instance.Get();
    return ui ? ui->GameUIController.Get() : nullptr;
}

} // namespace

// --- Shared steps --------------------------------------------------------------------------------

void CharactersManager::SetAgentStopped(bool value) const {
    // A missing agent is skipped without a report, so the presses also work while Reduze's body or
    // its agent is absent.
    if (engine::NavMeshAgent* agent = ReduzeAgent())
        agent->SetIsStopped(value);
}

void CharactersManager::CreateEffect(const engine::Ref<engine::GameObject>& effect,
                                     const engine::GameObject* anchor, const engine::Vector3& offset) const {
    if (!effect || !anchor)
        return;
    // No parent is passed, so the effect stays where it was created while Reduze moves on. The
    // offset is added in world space and does not turn with the anchor: (0, -0.15, 0) is below the
    // anchor whichever way it faces.
    engine::Instantiate(effect.Get(), anchor->transform()->position() + offset,
                        engine::QuaternionMath::Identity());
}

void CharactersManager::PlayAt(const std::shared_ptr<engine::AudioClip>& clip,
                               const engine::GameObject* anchor, float volume, bool pitchShift) const {
    AudioManager* audio = AudioManager::Instance.Get();
    if (!audio || !clip || !anchor)
        return;
    // The position is read once, when the sound starts. A missing audio manager, clip or anchor
    // makes the call silent, so callers can pass optional sounds and anchors unchecked.
    audio->OnPlaySFX(clip, volume, anchor->transform()->position(), false, false, pitchShift, nullptr);
}

void CharactersManager::AwesomeMusic() {
    if (MusicManager::Instance)
        MusicManager::Instance->OnAwesomeMusic(true, true);
}

void CharactersManager::StartWatchdog() {
    // A new press restarts the countdown instead of adding a second one. The call is bound by its
    // name, so this string, the one below and those in the ends of the sequences have to match the
    // method.
    CancelInvoke("LocationNotFound");
    Invoke("LocationNotFound", kWatchdogSeconds);
}

void CharactersManager::LocationNotFound() {
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnForceFinishAbility();
}

// Common end of the pick-up, drop, push and use sequences. It gives the buttons back, stops the
// watchdog, returns movement and state to idle and clears the caller's progress and flags by
// reference, so the next press starts from zero. With releaseOnlyWhenEnabled, an agent that is
// switched off is left untouched; the other callers release it in either case.
void CharactersManager::EndSequence(float& progress, bool& runningFlag, bool& onceFlag,
                                    bool releaseOnlyWhenEnabled) {
    EnableAllReduzeButtons();
    CancelInvoke("LocationNotFound");
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBackToIdle();
    progress = 0.0f;
    CurrentCharacterState = E_CharacterStates::Idle;
    runningFlag = false;
    onceFlag = false;
    // Root carries the height of a jump as a local offset, so zero puts the body back on the pose
    // of its parent.
    if (ReduzeLocation && ReduzeLocation->Root)
        ReduzeLocation->Root->transform()->SetLocalPosition(engine::Vector3{0.0f});
    EnableLimbIK();
    engine::NavMeshAgent* agent = ReduzeAgent();
    if (agent && (!releaseOnlyWhenEnabled || agent->enabled()))
        agent->SetIsStopped(false);
}

// --- The presses ---------------------------------------------------------------------------------

void CharactersManager::OnUseAbility(E_ReduzeAbility _ability, int _singId) {
    // The watchdog guards the abilities that can hand Reduze to a marker and then wait for it:
    // push, use, jump and pick-up or drop. Stamp, noise and sing start their sequence at the
    // press, and fly and run are switches, so none of these needs it.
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
        OnToggleFly();
        break;
    case E_ReduzeAbility::Jump:
        Jump();
        StartWatchdog();
        break;
    case E_ReduzeAbility::Stamp:
        Stamp();
        break;
    case E_ReduzeAbility::Run:
        ToggleRunning();
        break;
    case E_ReduzeAbility::PickUp:
        // One button serves both directions; what Reduze carries decides which. The check comes at
        // the press, before any walk to a marker.
        if (CurrentPickedUpObject)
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

// Sends Reduze to the first ready push marker in the list and stops looking there. The push flag
// stays off during the walk; the responder raises it on arrival through OnPushByObject. With no
// ready marker he stops and pushes in place, and the sequence starts at once.
void CharactersManager::Push() {
    for (const auto& entry : ReduzeAbilityObjects) {
        ReduzeAbility_Object* marker = MarkerOf(entry);
        if (!Ready(marker, E_ReduzeAbility::Push))
            continue;
        AwesomeMusic();
        marker->GoTo(E_ReduzeAbility::Push);
        // Remembered for UpdatePush, which skips the other listed markers. The list can be
        // refreshed during the walk, so the object itself is kept and not its index.
        currentAbilityObject = entry;
        DisableAllReduzeButtons();
        return;
    }
    SetAgentStopped(true);
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBusyAnimatingSpecific(kPushAnimation, E_ReduzeAbility::Push);
    push = true;
    DisableAllReduzeButtons();
}

// Second half of a push that began with a walk. Push has already disabled the buttons, so only the
// animation and the flag are left to start here.
void CharactersManager::OnPushByObject() {
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBusyAnimatingSpecific(kPushAnimation, E_ReduzeAbility::Push);
    push = true;
}

// Unlike Push, this does not stop at the first match: each ready use marker in the list gets GoTo.
// The use flag is raised here only when none was found; otherwise OnUseByObject raises it on
// arrival. The sound and the disabled buttons are common to both cases.
void CharactersManager::Use() {
    bool found = false;
    for (const auto& entry : ReduzeAbilityObjects) {
        ReduzeAbility_Object* marker = MarkerOf(entry);
        if (!Ready(marker, E_ReduzeAbility::Use))
            continue;
        found = true;
        AwesomeMusic();
        marker->GoTo(E_ReduzeAbility::Use);
    }
    if (!found) {
        SetAgentStopped(true);
        if (PlayerMovementController* movement = ReduzeMovement())
            movement->OnBusyAnimatingSpecific(kUseAnimation, E_ReduzeAbility::Use);
        use = true;
    }
    PlayAt(AudioUse, ReduzeLocation ? ReduzeLocation->Front.Get() : nullptr, 0.2f);
    DisableAllReduzeButtons();
}

void CharactersManager::OnUseByObject() {
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBusyAnimatingSpecific(kUseAnimation, E_ReduzeAbility::Use);
    use = true;
}

// Needs no target, so no marker is looked for at the press. UpdateStamping reaches the markers
// near Reduze at the moment the foot lands.
void CharactersManager::Stamp() {
    SetAgentStopped(true);
    DisableAllReduzeButtons();
    stamping = true;
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBusyAnimating(kStampAnimation);
}

void CharactersManager::PickUp() {
    bool found = false;
    for (const auto& entry : ReduzeAbilityObjects) {
        ReduzeAbility_Object* marker = MarkerOf(entry);
        if (!Ready(marker, E_ReduzeAbility::PickUp))
            continue;
        found = true;
        const auto* place = entry->gameObject()->GetComponent<AbilityResult_PickUp_Component>();
        // A drop place has nothing to give while Reduze's hands are empty.
        if (place && place->isDropLocation)
            continue;
        AwesomeMusic();
        marker->GoTo(E_ReduzeAbility::PickUp);
        DisableAllReduzeButtons();
        // The item's sound follows one second after the press and belongs to markers that have a
        // pickup component. A marker that asks for the pick-up ability without one gets no such
        // sound.
        if (place)
            Invoke("PickupDelay", 1.0f);
    }
    if (found)
        return;
    PlayAt(AudioPickupNoPickup, ReduzeLocation ? ReduzeLocation->Front.Get() : nullptr, 0.25f);
    SetAgentStopped(true);
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBusyAnimatingSpecific(kPickUpAnimation, E_ReduzeAbility::PickUp);
    pickUp = true;
    DisableAllReduzeButtons();
}

void CharactersManager::PickupDelay() {
    PlayAt(AudioPickup, ReduzeLocation ? ReduzeLocation->Front.Get() : nullptr, 1.0f);
}

// Prepares what is carried and starts the reach. The sequence later calls ShowCarried, which tells
// the item it is picked up and sets the HUD icon, so both wait for the animation instead of
// happening on arrival.
void CharactersManager::OnPickUpByObject(AbilityResult_PickUp_Component* _object) {
    // The old item is destroyed before the new source is checked. If the source then has no
    // template, Reduze ends up carrying nothing rather than keeping the old item.
    if (CurrentPickedUpObject) {
        engine::Destroy(CurrentPickedUpObject.Get());
        CurrentPickedUpObject.Reset();
    }
    const engine::Prefab* item = _object ? _object->pickupInfo.PickupPrefab.get() : nullptr;
    if (!item) {
        // A type without a definition gives the all-zero record: Reduze reaches out empty-handed, so
        // the sequence still ends and gives the buttons back.
        LogError("OnPickUpByObject: '{}' has no pickup template for {}; nothing is carried",
                 _object ? _object->gameObject()->name() : std::string("none"),
                 _object ? std::string(engine::EnumName(_object->Pickupable)) : std::string("-"));
        PlayAt(AudioPickupNoPickup, ReduzeLocation ? ReduzeLocation->Front.Get() : nullptr, 0.25f);
        SetAgentStopped(true);
    } else {
        // The copy becomes a child of the hub, not of the source, so it does not go away with the
        // place it came from. The record handed to it is the one the drop and the HUD icon work
        // with later.
        engine::GameObject* copy = engine::Instantiate(*item, transform());
        copy->AddComponent<PickupObjectDrop>()->OnAddInfo(_object->pickupInfo);
        CurrentPickedUpObject = copy;
    }
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBusyAnimatingSpecific(kPickUpAnimation, E_ReduzeAbility::PickUp);
    pickUp = true;
}

// Drops at a ready pick-up marker when one is listed, otherwise where Reduze stands. At a marker,
// OnDropObject starts the drop sequence on arrival and that sequence returns the buttons. In the
// open no sequence runs, so the delayed call below has to return them.
void CharactersManager::Drop() {
    auto dropInTheOpen = [this] {
        Invoke("EnableAllReduzeButtons", 1.0f);
        if (auto* carried =
                CurrentPickedUpObject ? CurrentPickedUpObject->GetComponent<PickupObjectDrop>() : nullptr)
            carried->OnDrop();
        // Only the hub's reference is cleared; the object lives on in the scene after OnDrop. From
        // here on the next press of the button counts as a pick-up.
        CurrentPickedUpObject.Reset();
    };
    if (ReduzeAbilityObjects.empty()) {
        DisableAllReduzeButtons();
        dropInTheOpen();
    } else {
        bool found = false;
        for (const auto& entry : ReduzeAbilityObjects) {
            ReduzeAbility_Object* marker = MarkerOf(entry);
            // Places that take an item ask for the same ability as places that give one, hence
            // PickUp and not a separate drop ability.
            if (!Ready(marker, E_ReduzeAbility::PickUp))
                continue;
            found = true;
            AwesomeMusic();
            marker->GoTo(E_ReduzeAbility::PickUp);
        }
        DisableAllReduzeButtons();
        if (!found)
            dropInTheOpen();
    }
    PlayAt(AudioPickupDrop, ReduzeLocation ? ReduzeLocation->Front.Get() : nullptr, 1.0f);
    // An empty record clears the HUD icon at the press, even when Reduze still has to walk to the
    // place.
    if (GameUIController* hud = Hud())
        hud->OnUpdatePickupIcon(PickupInfo{});
}

// The place already has the item, so the hub lets go of its reference before the sequence starts.
// ShowCarried then finds nothing during the drop, unless a marker has handed Reduze a new item by
// that time.
void CharactersManager::OnDropObject(AbilityResult_PickUp_Component*) {
    CurrentPickedUpObject.Reset();
    drop = true;
}

void CharactersManager::Jump() {
    DisableAllReduzeButtons();
    PlayerMovementController* movement = ReduzeMovement();
    // Runs from the back of the list, which is sorted nearest first, so the farthest usable jump
    // marker wins: with three entries the order is 2, 1, 0. Each one must also be reachable for
    // the movement controller. Without a controller none qualifies and Reduze jumps in place.
    for (auto it = ReduzeAbilityObjects.rbegin(); it != ReduzeAbilityObjects.rend(); ++it) {
        ReduzeAbility_Object* marker = MarkerOf(*it);
        if (!Ready(marker, E_ReduzeAbility::Jump) || !movement ||
            !movement->OnReturnMovementPossible((*it)->gameObject()))
            continue;
        AwesomeMusic();
        marker->Activate(E_ReduzeAbility::Jump);
        return;
    }
    SetAgentStopped(true);
    currentJumpTween = 0.0f;
    jumping = true;
    // The limb solvers must stop restoring the pose while Root leaves the ground. UpdateJumping
    // gives this back at the end through OnEnableFootIK, whose ramps switch the limbs on again.
    DisableLimbIK();
    if (movement)
        movement->OnBusyAnimating(kJumpAnimation);
}

void CharactersManager::UpdateJumpingAtJumpSpot(engine::GameObject* _jumpFrom, engine::GameObject* _jumpTo) {
    if (!_jumpFrom || !_jumpTo) {
        LogError("UpdateJumpingAtJumpSpot without {}; Reduze jumps on the spot",
                 !_jumpFrom ? "jumpFrom" : "jumpTo");
    }
    // With either end missing the flag stays false, and UpdateJumping then moves only the height.
    // The sequence still runs to its end, so the buttons come back.
    jumpSpot = _jumpFrom && _jumpTo;
    jumpFrom = _jumpFrom;
    jumpTo = _jumpTo;
    // The jump writes the body's position directly every frame, and an enabled navigation agent
    // would pull it back to its own position on the mesh. UpdateJumping switches the agent on
    // again after the landing.
    if (engine::NavMeshAgent* agent = ReduzeAgent()) {
        agent->SetIsStopped(true);
        agent->SetEnabled(false);
    }
    currentJumpTween = 0.0f;
    jumping = true;
    OnDisableFootIK();
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBusyAnimating(kJumpAnimation);
}

// The clip is drawn at the press and kept for UpdateNoise, which plays it at a tenth of the
// sequence. Only the audio buttons are blocked and the agent is not stopped, so Reduze can walk or
// fly while he makes the noise.
void CharactersManager::Noise() {
    DisableOnlyAudioReduzeButtons();
    if (Noice_Audio.empty())
        Last_Noice_Audio.reset();
    else
        Last_Noice_Audio = Noice_Audio[static_cast<size_t>(
            engine::Random::Global().Range(0, static_cast<int>(Noice_Audio.size())))];
    noise = true;
}

void CharactersManager::Sing(int _id) {
    DisableOnlyAudioReduzeButtons();
    singId = _id;
    sing = true;
}

// --- The sequences -------------------------------------------------------------------------------

void CharactersManager::UpdateJumping() {
    if (!jumping)
        return;
    engine::GameObject* root = ReduzeLocation ? ReduzeLocation->Root.Get() : nullptr;
    if (!Advance(currentJumpTween, JumpTweenTime)) {
        const engine::Vector3 below{0.0f, -0.15f, 0.0f};
        // jumpEffect works as a ratchet, so take-off and landing fire once each and in this order.
        // At the default 2 s they come just after 0.4 s and 1.6 s. The two tests are separate, so
        // a long frame from 0.15 to 0.85 fires both.
        if (currentJumpTween > 0.2f && jumpEffect == 0) {
            jumpEffect = 1;
            CreateEffect(StampAndJumpEffect, root, below);
            PlayAt(AudioJumpUp, root, 1.0f);
        }
        if (currentJumpTween > 0.8f && jumpEffect == 1) {
            jumpEffect = 2;
            CreateEffect(StampAndJumpEffect, root, below);
            if (engine::Camera* camera = engine::Camera::main())
                if (auto* controller = camera->GetComponent<CameraController>())
                    controller->OnShake(1.0f);
            PlayAt(AudioJumpDown, root, 0.3f);
        }
        if (root)
            root->transform()->SetLocalPosition({0.0f, jumpCurve.Evaluate(currentJumpTween), 0.0f});
        engine::GameObject* body = ReduzeBody();
        if (jumpSpot && jumpFrom && jumpTo && body) {
            // Clamped so that a curve that overshoots cannot carry the body past either spot. A
            // share of 0.5 between x = 2 and x = 6 gives x = 4. The spots are read again each
            // frame, so moving ones are followed.
            const float share = std::clamp(jumpFromToCurve.Evaluate(currentJumpTween), 0.0f, 1.0f);
            body->transform()->SetPosition(
                glm::mix(jumpFrom->transform()->position(), jumpTo->transform()->position(), share));
        }
        return;
    }
    EnableAllReduzeButtons();
    CancelInvoke("LocationNotFound");
    PlayerMovementController* movement = ReduzeMovement();
    if (movement)
        movement->OnBackToIdle();
    jumpEffect = 0;
    currentJumpTween = 0.0f;
    if (jumpSpot) {
        jumpSpot = false;
        if (jumpTo) {
            const engine::Vector3 landing = jumpTo->transform()->position();
            // Makes the landing spot the movement's destination, so its goal agrees with where the
            // jump has put him.
            if (movement)
                movement->SetGroundDestination(landing, jumpTo->transform()->rotation(), false);
            // The state goes back to Idle below, before the movement could turn him on arrival: he
            // takes the landing spot's heading here.
            if (engine::GameObject* body = ReduzeBody())
                body->transform()->SetPositionAndRotation(landing, jumpTo->transform()->rotation());
        }
    }
    CurrentCharacterState = E_CharacterStates::Idle;
    jumping = false;
    if (root)
        root->transform()->SetLocalPosition(engine::Vector3{0.0f});
    OnEnableFootIK();
    // Comes after the body has been set on the landing spot, so the agent starts from there and
    // not from the take-off. It is enabled first and released second, the reverse of the order at
    // the start of a spot jump.
    if (engine::NavMeshAgent* agent = ReduzeAgent()) {
        agent->SetEnabled(true);
        agent->SetIsStopped(false);
    }
}

void CharactersManager::UpdateStamping() {
    if (!stamping)
        return;
    if (!Advance(currentStampTween, StampTweenTime)) {
        // The foot comes down at 0.6 of the sequence, 1.2 s at the default time. Effect, sound,
        // camera shake and markers all hang on this one moment.
        if (!FiresNow(currentStampTween, 0.6f, stampOnce))
            return;
        CreateEffect(StampAndJumpEffect, ReduzeLocation ? ReduzeLocation->Stamp.Get() : nullptr);
        PlayAt(AudioStamp, ReduzeLocation ? ReduzeLocation->Root.Get() : nullptr, 0.5f);
        if (engine::Camera* camera = engine::Camera::main())
            if (auto* controller = camera->GetComponent<CameraController>())
                controller->OnShake(1.0f);
        // The size is read again on each pass and no iterator is held, so a marker that changes
        // the list while it answers does not break the loop. The other sequences walk the list in
        // the same way for this reason.
        for (size_t i = 0; i < ReduzeAbilityObjects.size(); ++i)
            if (ReduzeAbility_Object* marker = MarkerOf(ReduzeAbilityObjects[i])) {
                AwesomeMusic();
                marker->Activate(E_ReduzeAbility::Stamp);
            }
        return;
    }
    EnableAllReduzeButtons();
    CancelInvoke("LocationNotFound");
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->OnBackToIdle();
    currentStampTween = 0.0f;
    stamping = false;
    stampOnce = false;
    if (ReduzeLocation && ReduzeLocation->Root)
        ReduzeLocation->Root->transform()->SetLocalPosition(engine::Vector3{0.0f});
    EnableLimbIK();
    engine::NavMeshAgent* agent = ReduzeAgent();
    // An agent that is off the navigation mesh has no path to resume, so it is left as it is.
    if (agent && agent->isOnNavMesh())
        agent->SetIsStopped(false);
}

void CharactersManager::ShowCarried() {
    auto* carried = CurrentPickedUpObject ? CurrentPickedUpObject->GetComponent<PickupObjectDrop>() : nullptr;
    if (!carried)
        return;
    carried->OnPickUp();
    if (GameUIController* hud = Hud())
        hud->OnUpdatePickupIcon(carried->thisPickupInfo);
}

void CharactersManager::UpdatePickUp() {
    if (!pickUp)
        return;
    if (!Advance(currentPickUpTween, PickUpTweenTime)) {
        // 0.6 s at the default time. This is the point where the markers answer and the carried
        // item appears on the HUD.
        if (!FiresNow(currentPickUpTween, 0.3f, pickUpOnce))
            return;
        for (size_t i = 0; i < ReduzeAbilityObjects.size(); ++i) {
            if (ReduzeAbility_Object* marker = MarkerOf(ReduzeAbilityObjects[i]))
                marker->Activate(E_ReduzeAbility::PickUp);
            AwesomeMusic();
            ShowCarried();
        }
        return;
    }
    EndSequence(currentPickUpTween, pickUp, pickUpOnce, false);
}

void CharactersManager::UpdateDrop() {
    if (!drop)
        return;
    // Uses the same progress and time as the pick-up. The two must not run together, or each would
    // push the other's progress forward; the buttons disabled at the press keep them apart.
    if (!Advance(currentPickUpTween, PickUpTweenTime)) {
        if (!FiresNow(currentPickUpTween, 0.3f, dropOnce))
            return;
        for (size_t i = 0; i < ReduzeAbilityObjects.size(); ++i)
            if (ReduzeAbility_Object* marker = MarkerOf(ReduzeAbilityObjects[i]))
                marker->Activate(E_ReduzeAbility::PickUp);
        ShowCarried();
        return;
    }
    EndSequence(currentPickUpTween, drop, dropOnce, false);
}

void CharactersManager::UpdatePush() {
    if (!push)
        return;
    if (!Advance(currentPushTween, PushTweenTime)) {
        if (!FiresNow(currentPushTween, 0.3f, pushOnce))
            return;
        // The sound belongs to the gesture and plays even with nothing nearby. The effect below
        // needs at least one listed object.
        PlayAt(AudioPush, ReduzeLocation ? ReduzeLocation->Root.Get() : nullptr, 1.0f);
        if (ReduzeAbilityObjects.empty())
            return;
        CreateEffect(PushEffect, ReduzeLocation ? ReduzeLocation->Front.Get() : nullptr);
        // Only the object Reduze was sent to is pushed, while it still exists; a push in place (or
        // at a target since destroyed) pushes whatever is listed.
        const engine::Transform* target = currentAbilityObject.Get();
        for (size_t i = 0; i < ReduzeAbilityObjects.size(); ++i) {
            const engine::Ref<engine::Transform>& entry = ReduzeAbilityObjects[i];
            if (target && entry.Get() != target)
                continue;
            if (ReduzeAbility_Object* marker = MarkerOf(entry))
                marker->Activate(E_ReduzeAbility::Push);
        }
        // Forgotten once the push has fired, so a later push in place is not limited to this
        // object.
        currentAbilityObject.Reset();
        return;
    }
    EndSequence(currentPushTween, push, pushOnce, false);
}

void CharactersManager::UpdateUse() {
    if (!use)
        return;
    if (!Advance(currentUseTween, UseTweenTime)) {
        // Fires at 0.6, later than push and pick-up at 0.3. With the default times that is 1.2 s
        // against 0.6 s.
        if (!FiresNow(currentUseTween, 0.6f, useOnce))
            return;
        for (size_t i = 0; i < ReduzeAbilityObjects.size(); ++i)
            if (ReduzeAbility_Object* marker = MarkerOf(ReduzeAbilityObjects[i]))
                marker->Activate(E_ReduzeAbility::Use);
        return;
    }
    // A use target may have switched the agent off (a cinematic lock): it stays off.
    EndSequence(currentUseTween, use, useOnce, true);
}

void CharactersManager::UpdateNoise() {
    if (!noise)
        return;
    if (!Advance(currentNoiseTween, NoiseTweenTime)) {
        if (!FiresNow(currentNoiseTween, 0.1f, noiseOnce))
            return;
        engine::GameObject* head = ReduzeLocation ? ReduzeLocation->Head.Get() : nullptr;
        CreateEffect(NoiseEffect, head);
        // Without noise sounds the noise is silent; the effect and the markers still answer.
        PlayAt(Last_Noice_Audio, head, 0.4f);
        for (size_t i = 0; i < ReduzeAbilityObjects.size(); ++i)
            if (ReduzeAbility_Object* marker = MarkerOf(ReduzeAbilityObjects[i])) {
                AwesomeMusic();
                marker->Activate(E_ReduzeAbility::Noise);
            }
        return;
    }
    // A noise never stopped the agent or changed the state, so its end leaves both alone.
    // Returning just the audio buttons also keeps the others disabled when Reduze is flying.
    EnableAudioButtons();
    CancelInvoke("LocationNotFound");
    currentNoiseTween = 0.0f;
    noise = false;
    noiseOnce = false;
}

void CharactersManager::UpdateSing() {
    if (!sing)
        return;
    if (!Advance(currentSingTween, SingTweenTime)) {
        if (!FiresNow(currentSingTween, 0.1f, singOnce))
            return;
        const engine::Ref<engine::GameObject>* effects[] = {&SingEffect1, &SingEffect2, &SingEffect3};
        const std::shared_ptr<engine::AudioClip>* notes[] = {&Note1_Audio, &Note2_Audio, &Note3_Audio};
        // The id indexes both tables above, so anything but 0, 1 or 2 leaves before they are used.
        // FiresNow has already set its flag by then: the sequence runs on in silence and still
        // gives the audio buttons back.
        if (singId < 0 || singId > 2)
            return;
        engine::GameObject* head = ReduzeLocation ? ReduzeLocation->Head.Get() : nullptr;
        CreateEffect(*effects[singId], head);
        // Played with pitchShift off, so that each note sounds at the pitch of its clip.
        PlayAt(*notes[singId], head, 1.0f, false);
        for (size_t i = 0; i < ReduzeAbilityObjects.size(); ++i)
            if (ReduzeAbility_Object* marker = MarkerOf(ReduzeAbilityObjects[i])) {
                AwesomeMusic();
                marker->ActivateSing(E_ReduzeAbility::Sing, singId);
            }
        return;
    }
    EnableAudioButtons();
    CancelInvoke("LocationNotFound");
    currentSingTween = 0.0f;
    sing = false;
    singOnce = false;
}

// --- Flight and run mode -------------------------------------------------------------------------

void CharactersManager::OnToggleFly() {
    PlayerMovementController* movement = ReduzeMovement();
    // The movement controller owns the flight flag and the hub keeps no copy. It is read before
    // StartFlying or StopFlying changes it, and that reading picks the branch.
    if (!OnIsFlying()) {
        DisableAllButAudioReduzeButtons();
        LimbIKFly();
        if (movement)
            movement->StartFlying();
        return;
    }
    // Landing undoes the take-off: buttons back, feet ramped to full placement and Root back at
    // its parent's pose, before the movement controller ends the flight.
    EnableAllReduzeButtons();
    OnEnableFootIK();
    if (ReduzeLocation && ReduzeLocation->Root)
        ReduzeLocation->Root->transform()->SetLocalPosition(engine::Vector3{0.0f});
    if (movement)
        movement->StopFlying();
}

void CharactersManager::ToggleRunning() {
    // The hub's flag leads, and the agent's speed (9 or 3.5), the movement's flag and the button
    // marks are written from it together. Changing one of them elsewhere would leave them out of
    // step until the next toggle.
    running = !running;
    if (engine::NavMeshAgent* agent = ReduzeAgent())
        agent->speed = running ? kRunSpeed : kWalkSpeed;
    if (PlayerMovementController* movement = ReduzeMovement())
        movement->isRunning = running;
    for (const auto& button : AllButtons)
        if (button && button->Ability == E_ReduzeAbility::Run)
            button->OnToggle(running);
}

void CharactersManager::OnForceRunning() {
    // Sets the opposite first so that the toggle lands on running. All the values are thereby
    // written again even if run mode was already on, which matters for an agent or button that is
    // new. OnForceWalking does the same the other way round.
    running = false;
    ToggleRunning();
}

void CharactersManager::OnForceWalking() {
    running = true;
    ToggleRunning();
}

void CharactersManager::OnSetupReduzeAbilities() {
    OnForceWalking();
}

// --- The body solvers ----------------------------------------------------------------------------

void CharactersManager::DisableLimbIK() {
    if (ReduzeLocation && ReduzeLocation->Root)
        for (engine::LimbSolver* solver :
             ReduzeLocation->Root->GetComponentsInChildren<engine::LimbSolver>(true))
            solver->restorePose = false;
}

void CharactersManager::EnableLimbIK() {
    if (ReduzeLocation && ReduzeLocation->Root)
        for (engine::LimbSolver* solver :
             ReduzeLocation->Root->GetComponentsInChildren<engine::LimbSolver>(true))
            solver->restorePose = true;
}

void CharactersManager::OnDisableFootIK() {
    if (ReduzeLocation && ReduzeLocation->Root)
        for (auto* solver : ReduzeLocation->Root->GetComponentsInChildren<engine::FootPlacementSolver>(true))
            solver->SetWeight(kLowFootWeight);
    DisableLimbIK();
}

void CharactersManager::LimbIKFly() {
    // Every ramp still climbing is stopped, or its feet would reach for the ground in flight.
    for (const engine::Coroutine& ramp : EnableFootIKWeight)
        StopCoroutine(ramp);
    // The handles are dropped together with the ramps they stood for, so the next OnEnableFootIK
    // starts with a list that holds no stopped ones.
    EnableFootIKWeight.clear();
    if (ReduzeLocation && ReduzeLocation->Root)
        for (auto* solver : ReduzeLocation->Root->GetComponentsInChildren<engine::FootPlacementSolver>(true))
            solver->SetWeight(kLowFootWeight);
}

void CharactersManager::OnEnableFootIK() {
    // Finished ramps are removed first. Without this the list would grow by one handle per solver
    // with each jump and each landing.
    std::erase_if(EnableFootIKWeight, [](const engine::Coroutine& ramp) { return !ramp.IsRunning(); });
    if (!ReduzeLocation || !ReduzeLocation->Root)
        return;
    for (auto* solver : ReduzeLocation->Root->GetComponentsInChildren<engine::FootPlacementSolver>(true))
        EnableFootIKWeight.push_back(StartCoroutine(FootIKWeightRamp(solver)));
}

// Raises one solver's weight by one per second, so from 0.05 it takes about 0.95 s. The limbs are
// restored at the start. The solver is tested again every frame, since Reduze's body can be gone
// before the ramp ends. A solver already at full weight ends the routine without a reset of its
// feet.
engine::Routine CharactersManager::FootIKWeightRamp(engine::Ref<engine::FootPlacementSolver> solver) {
    EnableLimbIK();
    while (solver && solver->weight() < 1.0f) {
        solver->SetWeight(solver->weight() + engine::Time::deltaTime());
        // The last step can overshoot, for example from 0.99 to 1.01, so the weight is set to
        // exactly 1. The feet are reset once, here.
        if (solver->weight() >= 1.0f) {
            solver->SetWeight(1.0f);
            solver->ResetFeet();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

// --- The button groups ---------------------------------------------------------------------------

void CharactersManager::OnAssignButtons(engine::GameObject* _buttonScript) {
    auto* button = _buttonScript ? _buttonScript->GetComponent<ReduzeAbility_Button>() : nullptr;
    if (!button) {
        LogWarning("OnAssignButtons: '{}' has no ReduzeAbility_Button; it is left out of the button groups",
                   _buttonScript ? _buttonScript->name() : std::string("none"));
        return;
    }
    // Nothing checks whether the button is already listed, so each one should be assigned once; a
    // second entry would receive each group call twice.
    AllButtons.emplace_back(button);
}

void CharactersManager::DisableAllReduzeButtons() {
    for (const auto& button : AllButtons)
        if (button)
            button->OnDisableButton();
    // Of Rovuza's buttons, only Activate is blocked while Reduze is busy; the big light and scan
    // stay usable. EnableAllReduzeButtons is wider and enables all of Rovuza's buttons, including
    // any that were disabled for another reason.
    DisableActivateRovuzaButtons();
}

void CharactersManager::EnableAllReduzeButtons() {
    for (const auto& button : AllButtons)
        if (button)
            button->OnEnableButton();
    EnableAllRovuzaButtons();
}

void CharactersManager::DisableAllButAudioReduzeButtons() {
    for (const auto& button : AllButtons)
        if (button && !IsAudio(button->Ability))
            button->OnDisableButton();
}

void CharactersManager::DisableOnlyAudioReduzeButtons() {
    for (const auto& button : AllButtons)
        if (button && IsAudio(button->Ability))
            button->OnDisableButton();
}

void CharactersManager::EnableAudioButtons() {
    for (const auto& button : AllButtons)
        if (button && IsAudio(button->Ability))
            button->OnEnableButton();
}

void CharactersManager::OnEnableFlyButton() {
    for (const auto& button : AllButtons)
        if (button && button->Ability == E_ReduzeAbility::Fly)
            button->OnEnableButton();
}

void CharactersManager::OnDisableFlyButton() {
    for (const auto& button : AllButtons)
        if (button && button->Ability == E_ReduzeAbility::Fly)
            button->OnDisableButton();
}

void CharactersManager::DisableActivateRovuzaButtons() {
    for (const auto& button : AllButtonsRovuza)
        if (button && button->Ability == E_RovuzaAbility::Activate)
            button->OnDisableButton();
}

void CharactersManager::DisableAllRovuzaButtons() {
    for (const auto& button : AllButtonsRovuza)
        if (button)
            button->OnDisableButton();
}

void CharactersManager::EnableAllRovuzaButtons() {
    for (const auto& button : AllButtonsRovuza)
        if (button)
            button->OnEnableButton();
}

// --- The ability-available icons -----------------------------------------------------------------

namespace {

// Covers both the way into the knitting and blueprint machines and the stay inside. In these
// states Reduze's hints are not renewed.
bool InMachine(E_CharacterStates state) {
    return state == E_CharacterStates::EnteringKnittingMachine ||
           state == E_CharacterStates::InKnittingMachine ||
           state == E_CharacterStates::EnteringBluePrintMachine ||
           state == E_CharacterStates::InBluePrintMachine;
}

// Compares the sprite pointers, not the pictures. A missing slot or image counts as not showing
// the icon.
bool Shows(const FeedBackIcon* slot, const std::shared_ptr<engine::Sprite>& icon) {
    return slot && slot->MyIcon && slot->MyIcon->sprite == icon;
}

} // namespace

void CharactersManager::UpdateCheckAbility() {
    if (ReduzeAbilityObjects.empty() || InMachine(CurrentCharacterState))
        return;
    if (FeedBackIcons.size() < static_cast<size_t>(kIconSlots)) {
        // The exchange sets the flag and returns its old value, so the warning appears once,
        // although this check can run again and again.
        if (!std::exchange(warnedIconSlots_, true))
            LogWarning("FeedBackIcons holds {} of the {} icon slots; the missing ones show nothing",
                       FeedBackIcons.size(), kIconSlots);
    }
    const AbilitiesDatabase* abilities = AbilitiesDatabase::Instance.Get();
    // A tenth of a second longer than one pulse interval, 0.6 s at the default 0.5 s, so an icon
    // renewed from one tick to the next does not go dark in between.
    const float stay = PulseUpdateSpeed + 0.1f;
    const size_t count = std::min<size_t>(ReduzeAbilityObjects.size(), kIconSlots);
    for (size_t i = 0; i < count; ++i) {
        const ReduzeAbility_Object* marker = MarkerOf(ReduzeAbilityObjects[i]);
        // A marker that is skipped leaves its slot unused, because slot and list index are tied
        // together. Secret markers work like the others but give no hint.
        if (!marker || !marker->IsReady || marker->Secret)
            continue;
        FeedBackIcon* slot = i < FeedBackIcons.size() ? FeedBackIcons[i].Get() : nullptr;
        if (!slot)
            continue;
        std::shared_ptr<engine::Sprite> icon =
            abilities ? abilities->OnGetIconReduze(marker->AbilityNeeded) : nullptr;
        // Two neighbouring objects with the same ability show one icon instead of two. The
        // previous slot is in range, since the slot at i was found in the list just above.
        const bool sameAsPrevious = i > 0 && Shows(FeedBackIcons[i - 1].Get(), icon);
        if (!sameAsPrevious)
            slot->OnTriggerFeedBackIcon(icon, stay);
        if (marker->AbilityNeeded != E_ReduzeAbility::PickUp)
            continue;
        const auto* place = marker->gameObject()->GetComponent<AbilityResult_PickUp_Component>();
        // A place that takes items asks for the pick-up ability too, so its slot is given the drop
        // icon after the general one. This also happens when the general icon was left out as a
        // repeat.
        if (place && place->isDropLocation)
            if (const GameUIController* hud = Hud())
                slot->OnTriggerFeedBackIcon(hud->DropIcon, stay);
    }
}

void CharactersManager::UpdateCheckAbilityRovuza() {
    if (RovuzaAbilityObjects.empty())
        return;
    // Stricter than the check for Reduze: Rovuza's hints appear only while he is idle, moving or
    // flying, and any busy state holds them back.
    if (CurrentCharacterState != E_CharacterStates::Idle &&
        CurrentCharacterState != E_CharacterStates::Moving &&
        CurrentCharacterState != E_CharacterStates::Flying)
        return;
    const AbilitiesDatabase* abilities = AbilitiesDatabase::Instance.Get();
    const size_t n = ReduzeAbilityObjects.size();
    for (size_t i = 0; i < RovuzaAbilityObjects.size(); ++i) {
        // Rovuza's icons start after all of Reduze's listed objects, including those that show no
        // icon. With two of them, Rovuza's first object gets slot 2 and the loop ends at the next;
        // with three or more, Rovuza gets none.
        const size_t slotIndex = n + i;
        if (slotIndex >= static_cast<size_t>(kIconSlots))
            break;
        const engine::Transform* entry = RovuzaAbilityObjects[i].Get();
        const auto* marker = entry ? entry->gameObject()->GetComponent<RovuzaAbility_Object>() : nullptr;
        if (!marker || !marker->IsReady || marker->Secret)
            continue;
        FeedBackIcon* slot = slotIndex < FeedBackIcons.size() ? FeedBackIcons[slotIndex].Get() : nullptr;
        if (!slot)
            continue;
        std::shared_ptr<engine::Sprite> icon =
            abilities ? abilities->OnGetIconRovuza(marker->AbilityNeeded) : nullptr;
        // The neighbour is the slot just before this icon's own, which may hold Reduze's last icon.
        if (i > 0 && Shows(FeedBackIcons[slotIndex - 1].Get(), icon))
            continue;
        slot->OnTriggerFeedBackIcon(icon, PulseUpdateSpeed + 0.1f);
    }
}

} // namespace brisal
