/*
 * Routes plain function calls to live objects that are looked up again at the time of the call:
 * the registered CharactersManager, a component on the main camera, or the UIManager, while the
 * cursor and stick functions use their own managers. No state is held here; a setter writes the
 * hub's field and the matching getter reads it back. Order therefore matters: a value set before a
 * hub is registered is dropped, and the getter goes on giving its fallback. A dropped call leaves
 * no trace, except that SetHudHidden reports it through its result.
 */
#include "characters/hub/Hub.h"

#include "characters/fronts/RovuzaAnchors.h"
#include "characters/camera/CameraController.h"
#include "characters/camera/RandomPositionBehaviour.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/hud/CursorManager.h"
#include "characters/hud/GameUIController.h"
#include "characters/hud/UIManager.h"
#include "characters/input/ControllerManager.h"
#include "characters/movement/PlayerMovementController.h"
#include "characters/fronts/ReduzeCreature.h"

#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"

namespace brisal::hub {

namespace {

// Resolved on each call and not cached, so a hub registered later or replaced is picked up by the
// next call. Callers here test the pointer and use it only within their own body.
CharactersManager* Get() {
    return CharactersManager::Instance.Get();
}

// Null covers two cases at once, no main camera and a main camera without a T, so callers need a
// single test. The component has to sit on the camera's own object.
template <class T>
T* OnMainCamera() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->GetComponent<T>() : nullptr;
}

UIManager* Ui() {
    return UIManager::Instance.Get();
}

} // namespace

CharactersManager* Instance() {
    return Get();
}

// Null has two causes, no hub or a hub whose reference is empty, so having a hub does not
// guarantee a result here.
ReduzeLocations* ReduzeLocation() {
    CharactersManager* hub = Get();
    return hub ? hub->ReduzeLocation.Get() : nullptr;
}

engine::GameObject* ReduzeBody() {
    CharactersManager* hub = Get();
    return hub ? hub->ReduzeBody() : nullptr;
}

PlayerMovementController* ReduzeMovement() {
    CharactersManager* hub = Get();
    return hub ? hub->ReduzeMovement() : nullptr;
}

RovuzaAnchors* RovuzaLocation() {
    CharactersManager* hub = Get();
    return hub ? hub->RovuzaLocation.Get() : nullptr;
}

engine::GameObject* CharacterHolder() {
    CharactersManager* hub = Get();
    return hub ? hub->CharacterHolder.Get() : nullptr;
}

engine::Camera* MainCamera() {
    CharactersManager* hub = Get();
    return hub ? hub->MainCamera.Get() : nullptr;
}

// The fallback -1 has all bits set, so used as a culling mask it leaves out no layer. A fallback
// of 0 would make a camera draw nothing.
int CameraHideReduzeRovuza() {
    CharactersManager* hub = Get();
    return hub ? hub->CameraHideReduzeRovuza : -1;
}

// Idle is also a real state, so the result alone does not tell a missing hub from an idle Reduze;
// test Instance() where that matters.
E_CharacterStates CurrentCharacterState() {
    CharactersManager* hub = Get();
    return hub ? hub->CurrentCharacterState : E_CharacterStates::Idle;
}

// Only assigns the field. Work that belongs to entering or leaving a state has to be done by the
// caller or by whoever reads the state.
void SetCurrentCharacterState(E_CharacterStates state) {
    if (CharactersManager* hub = Get())
        hub->CurrentCharacterState = state;
}

E_RovuzaCharacterStates CurrentRovuzaCharacterState() {
    CharactersManager* hub = Get();
    return hub ? hub->CurrentRovuzaCharacterState : E_RovuzaCharacterStates::Idle;
}

void SetCurrentRovuzaCharacterState(E_RovuzaCharacterStates state) {
    if (CharactersManager* hub = Get())
        hub->CurrentRovuzaCharacterState = state;
}

E_CameraStates CurrentCameraState() {
    CharactersManager* hub = Get();
    return hub ? hub->CurrentCameraState : E_CameraStates::Idle;
}

void SetCurrentCameraState(E_CameraStates state) {
    if (CharactersManager* hub = Get())
        hub->CurrentCameraState = state;
}

E_ControlScheme CurrentControlScheme() {
    CharactersManager* hub = Get();
    return hub ? hub->CurrentControlScheme : E_ControlScheme::Mouse;
}

void SetCurrentControlScheme(E_ControlScheme scheme) {
    if (CharactersManager* hub = Get())
        hub->CurrentControlScheme = scheme;
}

bool InEscapeRoom() {
    CharactersManager* hub = Get();
    return hub && hub->InEscapeRoom;
}

void SetInEscapeRoom(bool value) {
    if (CharactersManager* hub = Get())
        hub->InEscapeRoom = value;
}

bool InDarkPlace() {
    CharactersManager* hub = Get();
    return hub && hub->InDarkPlace;
}

void SetInDarkPlace(bool value) {
    if (CharactersManager* hub = Get())
        hub->InDarkPlace = value;
}

bool IsCaptured() {
    CharactersManager* hub = Get();
    return hub && hub->IsCaptured;
}

void SetIsCaptured(bool value) {
    if (CharactersManager* hub = Get())
        hub->IsCaptured = value;
}

bool OnIsFlying() {
    CharactersManager* hub = Get();
    return hub && hub->OnIsFlying();
}

// Returns a shared owner, so the clip stays alive for the caller even if the hub moves on to
// another noise in the meantime.
std::shared_ptr<engine::AudioClip> LastNoiseClip() {
    CharactersManager* hub = Get();
    return hub ? hub->Last_Noice_Audio : nullptr;
}

bool SavedReduze() {
    CharactersManager* hub = Get();
    return hub && hub->SavedReduze;
}

// 0 selects no layer: a physics query with it finds nothing, and adding it to another mask with |
// changes nothing. This is the opposite of the -1 that CameraHideReduzeRovuza falls back to.
int ReduzeRovuzaLayerMask() {
    CharactersManager* hub = Get();
    return hub ? hub->ReduzeRovuzaLayerMask : 0;
}

void OnSavePlayerLocation() {
    if (CharactersManager* hub = Get())
        hub->OnSavePlayerLocation();
}

void OnResetGeneralNarrationTimer() {
    if (CharactersManager* hub = Get())
        hub->OnResetGeneralNarrationTimer();
}

void OnPlayerPosition() {
    if (CharactersManager* hub = Get())
        hub->OnPlayerPosition();
}

void OnStartNewGame() {
    if (CharactersManager* hub = Get())
        hub->OnStartNewGame();
}

void OnPushByObject() {
    if (CharactersManager* hub = Get())
        hub->OnPushByObject();
}

void OnUseByObject() {
    if (CharactersManager* hub = Get())
        hub->OnUseByObject();
}

// The pointer is handed on as given, null included; only the hub is tested here.
void OnEnableCinematicEvent(engine::GameObject* parentingObject) {
    if (CharactersManager* hub = Get())
        hub->OnEnableCinematicEvent(parentingObject);
}

void OnDisableCinematicEvent(engine::GameObject* reduzeLocation) {
    if (CharactersManager* hub = Get())
        hub->OnDisableCinematicEvent(reduzeLocation);
}

void OnUseAbility(E_ReduzeAbility ability, int singId) {
    CharactersManager* hub = Get();
    if (!hub)
        return;
    // The world asks right after changing what stands near Reduze (a ride's landing shows its
    // bank's jump spots): the pulse's list may be a whole cycle old and miss them.
    hub->OnRefreshReduzeAbilityObjects();
    hub->OnUseAbility(ability, singId);
}

void UpdateJumpingAtJumpSpot(engine::GameObject* jumpFrom, engine::GameObject* jumpTo) {
    if (CharactersManager* hub = Get())
        hub->UpdateJumpingAtJumpSpot(jumpFrom, jumpTo);
}

void OnToggleFly() {
    if (CharactersManager* hub = Get())
        hub->OnToggleFly();
}

void OnForceWalking() {
    if (CharactersManager* hub = Get())
        hub->OnForceWalking();
}

void OnForceRunning() {
    if (CharactersManager* hub = Get())
        hub->OnForceRunning();
}

void DisableBigLight() {
    if (CharactersManager* hub = Get())
        hub->DisableBigLight();
}

// Finds the movement controller on the same object as the anchors instead of asking
// ReduzeMovement(), and moves him through OnTeleport, so the controller itself carries out the
// jump.
void TeleportReduze(const engine::Vector3& position) {
    if (ReduzeLocations* reduze = ReduzeLocation())
        if (auto* movement = reduze->GetComponent<PlayerMovementController>())
            movement->OnTeleport(position);
}

// The two halves are independent: a missing Reduze does not stop Rovuza from being shown. For
// Reduze the whole anchors object is activated, for Rovuza only the Rotator, so her anchors object
// keeps its own active flag.
void ShowCharacters() {
    if (ReduzeLocations* reduze = ReduzeLocation())
        reduze->gameObject()->SetActive(true);
    if (RovuzaAnchors* rovuza = RovuzaLocation(); rovuza && rovuza->Rotator)
        rovuza->Rotator->SetActive(true);
}

// False also when there are no anchors or no creature component, so a loop waiting on this ends in
// a scene without Reduze. It does not prove that he exists.
bool ReduzeIsBeingBuilt() {
    ReduzeLocations* reduze = ReduzeLocation();
    if (!reduze)
        return false;
    auto* creature = reduze->GetComponent<ReduzeCreature>();
    return creature && creature->CreatingReduze;
}

void SetGameplayCameraEnabled(bool enabled) {
    if (auto* controller = OnMainCamera<CameraController>())
        controller->SetEnabled(enabled);
}

// Also enables the controller, so a caller that switched it off need not call
// SetGameplayCameraEnabled first. The controller is already enabled when OnResetDefaults runs.
void ResetGameplayCamera() {
    if (auto* controller = OnMainCamera<CameraController>()) {
        controller->SetEnabled(true);
        controller->OnResetDefaults();
    }
}

// Uses the same toggle that takes a shot's object, with null in its place.
void EndFixedShot() {
    if (auto* controller = OnMainCamera<CameraController>())
        controller->OnToggleFixedCinematic(nullptr, E_CameraTransitions::Lerp, 0.0f);
}

void StopIdleCinematic() {
    if (auto* controller = OnMainCamera<CameraController>())
        controller->OnStopIdleCinematic();
}

void UpdateCameraSensitivity(int sensitivityX, int sensitivityY) {
    if (auto* controller = OnMainCamera<CameraController>())
        controller->OnUpdateSensitivity(sensitivityX, sensitivityY);
}

// Goes to RandomPositionBehaviour, not CameraController, so it can have no effect on a camera
// where the other camera calls work.
void SetShotRenderTextureResolution(int width, int height) {
    if (auto* shots = OnMainCamera<RandomPositionBehaviour>())
        shots->OnSetRenderTextureResolution(width, height);
}

void ForceHideGameUI() {
    if (UIManager* ui = Ui())
        ui->OnForceHideGameUI();
}

void ForceNormalGameUI() {
    if (UIManager* ui = Ui())
        ui->OnForceNormalGameUI();
}

// Needs both the UIManager and its HUD controller. True means the request was passed on, whichever
// way it went, not that the HUD's visibility changed.
bool SetHudHidden(bool hidden) {
    UIManager* ui = Ui();
    GameUIController* hud = ui ? ui->GameUIController.Get() : nullptr;
    if (!hud)
        return false;
    if (hidden)
        hud->OnForceHideUI();
    else
        hud->OnNormalUI();
    return true;
}

void ShowConsoleCursor() {
    if (UIManager* ui = Ui())
        ui->ShowConsoleCursor();
}

// Deactivates the object that holds the image, not just the image component, so anything else on
// that object or below it goes inactive too.
void HideControllerFeedbackImage() {
    if (UIManager* ui = Ui(); ui && ui->ControllerFeedbackImage)
        ui->ControllerFeedbackImage->gameObject()->SetActive(false);
}

void UpdateCursorLockState() {
    if (CursorManager* cursor = CursorManager::instance.Get())
        cursor->OnUpdateLockState();
}

// Read from a static member and returned as a copy, so no instance is tested and the caller's
// value does not follow later stick movement.
engine::Vector2 LeftStick() {
    return ControllerManager::JoyL;
}

engine::Vector2 RightStick() {
    return ControllerManager::JoyR;
}

} // namespace brisal::hub
