#pragma once
// The characters hub as the other folders reach it: the registered hub, the characters' places,
// the state every subsystem shares and the calls they make. Include this instead of
// CharactersManager.h unless you need the hub's ability, pulse or pointing fields. Without a hub
// (a scene played on its own) a getter gives the component's default and a call does nothing.

#include "characters/camera/E_CameraStates.h"
#include "characters/hub/E_CharacterStates.h"
#include "characters/hub/E_RovuzaCharacterStates.h"
#include "characters/movement/E_ControlScheme.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace brisal {

class CharactersManager;
class PlayerMovementController;
class ReduzeLocations;
class RovuzaLocations;

namespace hub {

/// CharactersManager::Instance: the registered hub, or null.
CharactersManager* Instance();

// The places.
/// Reduze's anchors; his body object and its world pose (the saved player location).
ReduzeLocations* ReduzeLocation();
/// Reduze's body object (ReduzeLocation.Reduze, else the anchors' own object).
engine::GameObject* ReduzeBody();
/// Reduze's movement controller on his body.
PlayerMovementController* ReduzeMovement();
/// Rovuza's anchors.
RovuzaLocations* RovuzaLocation();
/// Common parent of Reduze and Rovuza, placed at each region load.
engine::GameObject* CharacterHolder();
/// The main camera reference and the culling mask that leaves out both characters (the loading
/// screen's view).
engine::Camera* MainCamera();
int CameraHideReduzeRovuza();

// The shared state.
E_CharacterStates CurrentCharacterState();
void SetCurrentCharacterState(E_CharacterStates state);
E_RovuzaCharacterStates CurrentRovuzaCharacterState();
void SetCurrentRovuzaCharacterState(E_RovuzaCharacterStates state);
E_CameraStates CurrentCameraState();
void SetCurrentCameraState(E_CameraStates state);
/// The input scheme; only the controls option writes it.
E_ControlScheme CurrentControlScheme();
void SetCurrentControlScheme(E_ControlScheme scheme);
/// Reduze is in an escape room, in a dark place, held by a capturing plant.
bool InEscapeRoom();
void SetInEscapeRoom(bool value);
bool InDarkPlace();
void SetInDarkPlace(bool value);
bool IsCaptured();
void SetIsCaptured(bool value);
/// True while Reduze flies.
bool OnIsFlying();

// The calls.
/// Saves Reduze's location (nothing while he flies) and shows the save indicator.
void OnSavePlayerLocation();
/// Subtitles ended: the next idle narration may be pushed back.
void OnResetGeneralNarrationTimer();
/// Places the characters at a region load and (re)starts the proximity pulse.
void OnPlayerPosition();
/// Restores Rovuza and the HUD from the saved flags and shows Reduze.
void OnStartNewGame();
/// A push or use responder on arrival: the sequence starts.
void OnPushByObject();
void OnUseByObject();
/// Locks both characters onto a moving object; releases them at a spot.
void OnEnableCinematicEvent(engine::GameObject* parentingObject);
void OnDisableCinematicEvent(engine::GameObject* reduzeLocation);
/// Starts flying, or lands.
void OnToggleFly();

} // namespace hub

} // namespace brisal
