// Reduze's side of the ability protocol: the presses, the timed sequences that fire the markers
// nearby at their fractions, and carrying a pickup.

#include "characters/hub/ReduzeAbilitySequences.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/pickups/AbilityResult_PickUp_Component.h"
#include "abilities/pickups/PickupObjectDrop.h"
#include "abilities/registry/PickupInfo.h"
#include "characters/camera/CameraController.h"
#include "characters/hub/AbilitySteps.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/hud/GameUIController.h"
#include "characters/hud/UIManager.h"
#include "characters/movement/PlayerMovementController.h"

#include "engine/assets/Prefab.h"
#include "engine/base/Log.h"
#include "engine/core/Enum.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace brisal {

namespace {

constexpr float kWatchdogSeconds = 3.0f;

// Animation ids of the limbs.
constexpr int kJumpAnimation = 3;
constexpr int kStampAnimation = 5;
constexpr int kPushAnimation = 6;
constexpr int kUseAnimation = 7;
constexpr int kPickUpAnimation = 8;

bool Ready(const ReduzeAbility_Object* marker, E_ReduzeAbility ability) {
    return marker && marker->AbilityNeeded == ability && marker->IsReady;
}

// Advances a sequence's progress; true on the frame it reaches its end.
bool Advance(float& progress, float seconds) {
    progress += engine::Time::deltaTime() / seconds;
    return progress >= 1.0f;
}

// The effect fires once, on the first frame past its fraction.
bool FiresNow(float progress, float fraction, bool& once) {
    if (once || progress <= fraction)
        return false;
    once = true;
    return true;
}

GameUIController* Hud() {
    UIManager* ui = UIManager::Instance.Get();
    return ui ? ui->GameUIController.Get() : nullptr;
}

} // namespace

// --- Shared steps --------------------------------------------------------------------------------

void ReduzeAbilitySequences::SetAgentStopped(bool value) const {
    if (engine::NavMeshAgent* agent = hub_.ReduzeAgent())
        agent->SetIsStopped(value);
}

void ReduzeAbilitySequences::StartWatchdog() {
    hub_.CancelInvoke("LocationNotFound");
    hub_.Invoke("LocationNotFound", kWatchdogSeconds);
}

void ReduzeAbilitySequences::LocationNotFound() {
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->OnForceFinishAbility();
}

void ReduzeAbilitySequences::EndSequence(float& progress, bool& runningFlag, bool& onceFlag,
                                         bool releaseOnlyWhenEnabled) {
    hub_.EnableAllReduzeButtons();
    hub_.CancelInvoke("LocationNotFound");
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->OnBackToIdle();
    progress = 0.0f;
    hub_.CurrentCharacterState = E_CharacterStates::Idle;
    runningFlag = false;
    onceFlag = false;
    if (hub_.ReduzeLocation && hub_.ReduzeLocation->Root)
        hub_.ReduzeLocation->Root->transform()->SetLocalPosition(engine::Vector3{0.0f});
    hub_.EnableLimbIK();
    engine::NavMeshAgent* agent = hub_.ReduzeAgent();
    if (agent && (!releaseOnlyWhenEnabled || agent->enabled()))
        agent->SetIsStopped(false);
}

// --- The presses ---------------------------------------------------------------------------------

void ReduzeAbilitySequences::OnUseAbility(E_ReduzeAbility _ability, int _singId) {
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
    for (const auto& entry : hub_.ReduzeAbilityObjects) {
        ReduzeAbility_Object* marker = MarkerOf(entry);
        if (!Ready(marker, E_ReduzeAbility::Push))
            continue;
        PlayAbilityMusic();
        marker->GoTo(E_ReduzeAbility::Push);
        hub_.currentAbilityObject = entry;
        hub_.DisableAllReduzeButtons();
        return;
    }
    SetAgentStopped(true);
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->OnBusyAnimatingSpecific(kPushAnimation, E_ReduzeAbility::Push);
    hub_.push = true;
    hub_.DisableAllReduzeButtons();
}

void ReduzeAbilitySequences::OnPushByObject() {
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->OnBusyAnimatingSpecific(kPushAnimation, E_ReduzeAbility::Push);
    hub_.push = true;
}

void ReduzeAbilitySequences::Use() {
    bool found = false;
    for (const auto& entry : hub_.ReduzeAbilityObjects) {
        ReduzeAbility_Object* marker = MarkerOf(entry);
        if (!Ready(marker, E_ReduzeAbility::Use))
            continue;
        found = true;
        PlayAbilityMusic();
        marker->GoTo(E_ReduzeAbility::Use);
    }
    if (!found) {
        SetAgentStopped(true);
        if (PlayerMovementController* movement = hub_.ReduzeMovement())
            movement->OnBusyAnimatingSpecific(kUseAnimation, E_ReduzeAbility::Use);
        hub_.use = true;
    }
    PlaySoundAt(hub_.AudioUse, hub_.ReduzeLocation ? hub_.ReduzeLocation->Front.Get() : nullptr, 0.2f);
    hub_.DisableAllReduzeButtons();
}

void ReduzeAbilitySequences::OnUseByObject() {
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->OnBusyAnimatingSpecific(kUseAnimation, E_ReduzeAbility::Use);
    hub_.use = true;
}

void ReduzeAbilitySequences::Stamp() {
    SetAgentStopped(true);
    hub_.DisableAllReduzeButtons();
    hub_.stamping = true;
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->OnBusyAnimating(kStampAnimation);
}

void ReduzeAbilitySequences::PickUp() {
    bool found = false;
    for (const auto& entry : hub_.ReduzeAbilityObjects) {
        ReduzeAbility_Object* marker = MarkerOf(entry);
        if (!Ready(marker, E_ReduzeAbility::PickUp))
            continue;
        found = true;
        const auto* place = entry->gameObject()->GetComponent<AbilityResult_PickUp_Component>();
        // A drop place has nothing to give while Reduze's hands are empty.
        if (place && place->isDropLocation)
            continue;
        PlayAbilityMusic();
        marker->GoTo(E_ReduzeAbility::PickUp);
        hub_.DisableAllReduzeButtons();
        if (place)
            hub_.Invoke("PickupDelay", 1.0f);
    }
    if (found)
        return;
    PlaySoundAt(hub_.AudioPickupNoPickup, hub_.ReduzeLocation ? hub_.ReduzeLocation->Front.Get() : nullptr,
                0.25f);
    SetAgentStopped(true);
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->OnBusyAnimatingSpecific(kPickUpAnimation, E_ReduzeAbility::PickUp);
    hub_.pickUp = true;
    hub_.DisableAllReduzeButtons();
}

void ReduzeAbilitySequences::PickupDelay() {
    PlaySoundAt(hub_.AudioPickup, hub_.ReduzeLocation ? hub_.ReduzeLocation->Front.Get() : nullptr, 1.0f);
}

void ReduzeAbilitySequences::OnPickUpByObject(AbilityResult_PickUp_Component* _object) {
    if (hub_.CurrentPickedUpObject) {
        engine::Destroy(hub_.CurrentPickedUpObject.Get());
        hub_.CurrentPickedUpObject.Reset();
    }
    const engine::Prefab* item = _object ? _object->pickupInfo.PickupPrefab.get() : nullptr;
    if (!item) {
        // A type without a definition gives the all-zero record: Reduze reaches out empty-handed, so
        // the sequence still ends and gives the buttons back.
        hub_.LogError("OnPickUpByObject: '{}' has no pickup template for {}; nothing is carried",
                      _object ? _object->gameObject()->name() : std::string("none"),
                      _object ? std::string(engine::EnumName(_object->Pickupable)) : std::string("-"));
        PlaySoundAt(hub_.AudioPickupNoPickup,
                    hub_.ReduzeLocation ? hub_.ReduzeLocation->Front.Get() : nullptr, 0.25f);
        SetAgentStopped(true);
    } else {
        engine::GameObject* copy = engine::Instantiate(*item, hub_.transform());
        copy->AddComponent<PickupObjectDrop>()->OnAddInfo(_object->pickupInfo);
        hub_.CurrentPickedUpObject = copy;
    }
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->OnBusyAnimatingSpecific(kPickUpAnimation, E_ReduzeAbility::PickUp);
    hub_.pickUp = true;
}

void ReduzeAbilitySequences::Drop() {
    auto dropInTheOpen = [this] {
        hub_.Invoke("EnableAllReduzeButtons", 1.0f);
        if (auto* carried = hub_.CurrentPickedUpObject
                                ? hub_.CurrentPickedUpObject->GetComponent<PickupObjectDrop>()
                                : nullptr)
            carried->OnDrop();
        hub_.CurrentPickedUpObject.Reset();
    };
    if (hub_.ReduzeAbilityObjects.empty()) {
        hub_.DisableAllReduzeButtons();
        dropInTheOpen();
    } else {
        bool found = false;
        for (const auto& entry : hub_.ReduzeAbilityObjects) {
            ReduzeAbility_Object* marker = MarkerOf(entry);
            if (!Ready(marker, E_ReduzeAbility::PickUp))
                continue;
            found = true;
            PlayAbilityMusic();
            marker->GoTo(E_ReduzeAbility::PickUp);
        }
        hub_.DisableAllReduzeButtons();
        if (!found)
            dropInTheOpen();
    }
    PlaySoundAt(hub_.AudioPickupDrop, hub_.ReduzeLocation ? hub_.ReduzeLocation->Front.Get() : nullptr, 1.0f);
    if (GameUIController* hud = Hud())
        hud->OnUpdatePickupIcon(PickupInfo{});
}

void ReduzeAbilitySequences::OnDropObject(AbilityResult_PickUp_Component*) {
    hub_.CurrentPickedUpObject.Reset();
    hub_.drop = true;
}

void ReduzeAbilitySequences::Jump() {
    hub_.DisableAllReduzeButtons();
    PlayerMovementController* movement = hub_.ReduzeMovement();
    for (auto it = hub_.ReduzeAbilityObjects.rbegin(); it != hub_.ReduzeAbilityObjects.rend(); ++it) {
        ReduzeAbility_Object* marker = MarkerOf(*it);
        if (!Ready(marker, E_ReduzeAbility::Jump) || !movement ||
            !movement->OnReturnMovementPossible((*it)->gameObject()))
            continue;
        PlayAbilityMusic();
        marker->Activate(E_ReduzeAbility::Jump);
        return;
    }
    SetAgentStopped(true);
    hub_.currentJumpTween = 0.0f;
    hub_.jumping = true;
    hub_.DisableLimbIK();
    if (movement)
        movement->OnBusyAnimating(kJumpAnimation);
}

void ReduzeAbilitySequences::UpdateJumpingAtJumpSpot(engine::GameObject* _jumpFrom,
                                                     engine::GameObject* _jumpTo) {
    if (!_jumpFrom || !_jumpTo) {
        hub_.LogError("UpdateJumpingAtJumpSpot without {}; Reduze jumps on the spot",
                      !_jumpFrom ? "jumpFrom" : "jumpTo");
    }
    hub_.jumpSpot = _jumpFrom && _jumpTo;
    hub_.jumpFrom = _jumpFrom;
    hub_.jumpTo = _jumpTo;
    if (engine::NavMeshAgent* agent = hub_.ReduzeAgent()) {
        agent->SetIsStopped(true);
        agent->SetEnabled(false);
    }
    hub_.currentJumpTween = 0.0f;
    hub_.jumping = true;
    hub_.OnDisableFootIK();
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->OnBusyAnimating(kJumpAnimation);
}

void ReduzeAbilitySequences::Noise() {
    hub_.DisableOnlyAudioReduzeButtons();
    if (hub_.Noice_Audio.empty())
        hub_.Last_Noice_Audio.reset();
    else
        hub_.Last_Noice_Audio = hub_.Noice_Audio[static_cast<size_t>(
            engine::Random::Global().Range(0, static_cast<int>(hub_.Noice_Audio.size())))];
    hub_.noise = true;
}

void ReduzeAbilitySequences::Sing(int _id) {
    hub_.DisableOnlyAudioReduzeButtons();
    hub_.singId = _id;
    hub_.sing = true;
}

// --- The sequences -------------------------------------------------------------------------------

void ReduzeAbilitySequences::UpdateJumping() {
    if (!hub_.jumping)
        return;
    engine::GameObject* root = hub_.ReduzeLocation ? hub_.ReduzeLocation->Root.Get() : nullptr;
    if (!Advance(hub_.currentJumpTween, hub_.JumpTweenTime)) {
        const engine::Vector3 below{0.0f, -0.15f, 0.0f};
        if (hub_.currentJumpTween > 0.2f && hub_.jumpEffect == 0) {
            hub_.jumpEffect = 1;
            CreateEffectAt(hub_.StampAndJumpEffect, root, below);
            PlaySoundAt(hub_.AudioJumpUp, root, 1.0f);
        }
        if (hub_.currentJumpTween > 0.8f && hub_.jumpEffect == 1) {
            hub_.jumpEffect = 2;
            CreateEffectAt(hub_.StampAndJumpEffect, root, below);
            if (engine::Camera* camera = engine::Camera::main())
                if (auto* controller = camera->GetComponent<CameraController>())
                    controller->OnShake(1.0f);
            PlaySoundAt(hub_.AudioJumpDown, root, 0.3f);
        }
        if (root)
            root->transform()->SetLocalPosition({0.0f, hub_.jumpCurve.Evaluate(hub_.currentJumpTween), 0.0f});
        engine::GameObject* body = hub_.ReduzeBody();
        if (hub_.jumpSpot && hub_.jumpFrom && hub_.jumpTo && body) {
            const float share = std::clamp(hub_.jumpFromToCurve.Evaluate(hub_.currentJumpTween), 0.0f, 1.0f);
            body->transform()->SetPosition(glm::mix(hub_.jumpFrom->transform()->position(),
                                                    hub_.jumpTo->transform()->position(), share));
        }
        return;
    }
    hub_.EnableAllReduzeButtons();
    hub_.CancelInvoke("LocationNotFound");
    PlayerMovementController* movement = hub_.ReduzeMovement();
    if (movement)
        movement->OnBackToIdle();
    hub_.jumpEffect = 0;
    hub_.currentJumpTween = 0.0f;
    if (hub_.jumpSpot) {
        hub_.jumpSpot = false;
        if (hub_.jumpTo) {
            const engine::Vector3 landing = hub_.jumpTo->transform()->position();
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
    if (root)
        root->transform()->SetLocalPosition(engine::Vector3{0.0f});
    hub_.OnEnableFootIK();
    if (engine::NavMeshAgent* agent = hub_.ReduzeAgent()) {
        agent->SetEnabled(true);
        agent->SetIsStopped(false);
    }
}

void ReduzeAbilitySequences::UpdateStamping() {
    if (!hub_.stamping)
        return;
    if (!Advance(hub_.currentStampTween, hub_.StampTweenTime)) {
        if (!FiresNow(hub_.currentStampTween, 0.6f, hub_.stampOnce))
            return;
        CreateEffectAt(hub_.StampAndJumpEffect,
                       hub_.ReduzeLocation ? hub_.ReduzeLocation->Stamp.Get() : nullptr);
        PlaySoundAt(hub_.AudioStamp, hub_.ReduzeLocation ? hub_.ReduzeLocation->Root.Get() : nullptr, 0.5f);
        if (engine::Camera* camera = engine::Camera::main())
            if (auto* controller = camera->GetComponent<CameraController>())
                controller->OnShake(1.0f);
        for (size_t i = 0; i < hub_.ReduzeAbilityObjects.size(); ++i)
            if (ReduzeAbility_Object* marker = MarkerOf(hub_.ReduzeAbilityObjects[i])) {
                PlayAbilityMusic();
                marker->Activate(E_ReduzeAbility::Stamp);
            }
        return;
    }
    hub_.EnableAllReduzeButtons();
    hub_.CancelInvoke("LocationNotFound");
    if (PlayerMovementController* movement = hub_.ReduzeMovement())
        movement->OnBackToIdle();
    hub_.currentStampTween = 0.0f;
    hub_.stamping = false;
    hub_.stampOnce = false;
    if (hub_.ReduzeLocation && hub_.ReduzeLocation->Root)
        hub_.ReduzeLocation->Root->transform()->SetLocalPosition(engine::Vector3{0.0f});
    hub_.EnableLimbIK();
    engine::NavMeshAgent* agent = hub_.ReduzeAgent();
    if (agent && agent->isOnNavMesh())
        agent->SetIsStopped(false);
}

void ReduzeAbilitySequences::ShowCarried() {
    auto* carried =
        hub_.CurrentPickedUpObject ? hub_.CurrentPickedUpObject->GetComponent<PickupObjectDrop>() : nullptr;
    if (!carried)
        return;
    carried->OnPickUp();
    if (GameUIController* hud = Hud())
        hud->OnUpdatePickupIcon(carried->thisPickupInfo);
}

template <class Fire>
void ReduzeAbilitySequences::TimedStep(float& progress, float seconds, float fraction, bool& runningFlag,
                                       bool& onceFlag, bool releaseOnlyWhenEnabled, Fire fire) {
    if (!runningFlag)
        return;
    if (!Advance(progress, seconds)) {
        if (FiresNow(progress, fraction, onceFlag))
            fire();
        return;
    }
    EndSequence(progress, runningFlag, onceFlag, releaseOnlyWhenEnabled);
}

void ReduzeAbilitySequences::UpdatePickUp() {
    TimedStep(hub_.currentPickUpTween, hub_.PickUpTweenTime, 0.3f, hub_.pickUp, hub_.pickUpOnce, false, [this] {
        for (size_t i = 0; i < hub_.ReduzeAbilityObjects.size(); ++i) {
            if (ReduzeAbility_Object* marker = MarkerOf(hub_.ReduzeAbilityObjects[i]))
                marker->Activate(E_ReduzeAbility::PickUp);
            PlayAbilityMusic();
            ShowCarried();
        }
    });
}

void ReduzeAbilitySequences::UpdateDrop() {
    TimedStep(hub_.currentPickUpTween, hub_.PickUpTweenTime, 0.3f, hub_.drop, hub_.dropOnce, false, [this] {
        for (size_t i = 0; i < hub_.ReduzeAbilityObjects.size(); ++i)
            if (ReduzeAbility_Object* marker = MarkerOf(hub_.ReduzeAbilityObjects[i]))
                marker->Activate(E_ReduzeAbility::PickUp);
        ShowCarried();
    });
}

void ReduzeAbilitySequences::UpdatePush() {
    TimedStep(hub_.currentPushTween, hub_.PushTweenTime, 0.3f, hub_.push, hub_.pushOnce, false, [this] {
        PlaySoundAt(hub_.AudioPush, hub_.ReduzeLocation ? hub_.ReduzeLocation->Root.Get() : nullptr, 1.0f);
        if (hub_.ReduzeAbilityObjects.empty())
            return;
        CreateEffectAt(hub_.PushEffect, hub_.ReduzeLocation ? hub_.ReduzeLocation->Front.Get() : nullptr);
        // Only the object Reduze was sent to is pushed, while it still exists; a push in place (or
        // at a target since destroyed) pushes whatever is listed.
        const engine::Transform* target = hub_.currentAbilityObject.Get();
        for (size_t i = 0; i < hub_.ReduzeAbilityObjects.size(); ++i) {
            const engine::Ref<engine::Transform>& entry = hub_.ReduzeAbilityObjects[i];
            if (target && entry.Get() != target)
                continue;
            if (ReduzeAbility_Object* marker = MarkerOf(entry))
                marker->Activate(E_ReduzeAbility::Push);
        }
        hub_.currentAbilityObject.Reset();
    });
}

void ReduzeAbilitySequences::UpdateUse() {
    // A use target may have switched the agent off (a cinematic lock): it stays off at the end.
    TimedStep(hub_.currentUseTween, hub_.UseTweenTime, 0.6f, hub_.use, hub_.useOnce, true, [this] {
        for (size_t i = 0; i < hub_.ReduzeAbilityObjects.size(); ++i)
            if (ReduzeAbility_Object* marker = MarkerOf(hub_.ReduzeAbilityObjects[i]))
                marker->Activate(E_ReduzeAbility::Use);
    });
}

void ReduzeAbilitySequences::UpdateNoise() {
    if (!hub_.noise)
        return;
    if (!Advance(hub_.currentNoiseTween, hub_.NoiseTweenTime)) {
        if (!FiresNow(hub_.currentNoiseTween, 0.1f, hub_.noiseOnce))
            return;
        engine::GameObject* head = hub_.ReduzeLocation ? hub_.ReduzeLocation->Head.Get() : nullptr;
        CreateEffectAt(hub_.NoiseEffect, head);
        // Without noise sounds the noise is silent; the effect and the markers still answer.
        PlaySoundAt(hub_.Last_Noice_Audio, head, 0.4f);
        for (size_t i = 0; i < hub_.ReduzeAbilityObjects.size(); ++i)
            if (ReduzeAbility_Object* marker = MarkerOf(hub_.ReduzeAbilityObjects[i])) {
                PlayAbilityMusic();
                marker->Activate(E_ReduzeAbility::Noise);
            }
        return;
    }
    hub_.EnableAudioButtons();
    hub_.CancelInvoke("LocationNotFound");
    hub_.currentNoiseTween = 0.0f;
    hub_.noise = false;
    hub_.noiseOnce = false;
}

void ReduzeAbilitySequences::UpdateSing() {
    if (!hub_.sing)
        return;
    if (!Advance(hub_.currentSingTween, hub_.SingTweenTime)) {
        if (!FiresNow(hub_.currentSingTween, 0.1f, hub_.singOnce))
            return;
        const engine::Ref<engine::GameObject>* effects[] = {&hub_.SingEffect1, &hub_.SingEffect2,
                                                            &hub_.SingEffect3};
        const std::shared_ptr<engine::AudioClip>* notes[] = {&hub_.Note1_Audio, &hub_.Note2_Audio,
                                                             &hub_.Note3_Audio};
        if (hub_.singId < 0 || hub_.singId > 2)
            return;
        engine::GameObject* head = hub_.ReduzeLocation ? hub_.ReduzeLocation->Head.Get() : nullptr;
        CreateEffectAt(*effects[hub_.singId], head);
        PlaySoundAt(*notes[hub_.singId], head, 1.0f, false);
        for (size_t i = 0; i < hub_.ReduzeAbilityObjects.size(); ++i)
            if (ReduzeAbility_Object* marker = MarkerOf(hub_.ReduzeAbilityObjects[i])) {
                PlayAbilityMusic();
                marker->ActivateSing(E_ReduzeAbility::Sing, hub_.singId);
            }
        return;
    }
    hub_.EnableAudioButtons();
    hub_.CancelInvoke("LocationNotFound");
    hub_.currentSingTween = 0.0f;
    hub_.sing = false;
    hub_.singOnce = false;
}

} // namespace brisal
