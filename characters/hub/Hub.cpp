#include "characters/hub/Hub.h"

#include "abilities/markers/RovuzaLocations.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"

#include "engine/render/Camera.h"

namespace brisal::hub {

namespace {

CharactersManager* Get() {
    return CharactersManager::Instance.Get();
}

} // namespace

CharactersManager* Instance() {
    return Get();
}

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

RovuzaLocations* RovuzaLocation() {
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

int CameraHideReduzeRovuza() {
    CharactersManager* hub = Get();
    return hub ? hub->CameraHideReduzeRovuza : -1;
}

E_CharacterStates CurrentCharacterState() {
    CharactersManager* hub = Get();
    return hub ? hub->CurrentCharacterState : E_CharacterStates::Idle;
}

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

void OnEnableCinematicEvent(engine::GameObject* parentingObject) {
    if (CharactersManager* hub = Get())
        hub->OnEnableCinematicEvent(parentingObject);
}

void OnDisableCinematicEvent(engine::GameObject* reduzeLocation) {
    if (CharactersManager* hub = Get())
        hub->OnDisableCinematicEvent(reduzeLocation);
}

void OnToggleFly() {
    if (CharactersManager* hub = Get())
        hub->OnToggleFly();
}

} // namespace brisal::hub
