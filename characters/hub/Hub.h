#pragma once
// The characters hub as the other folders reach it: the registered hub, the characters' places,
// the state every subsystem shares and the calls they make. Include this instead of
// CharactersManager.h unless you need the hub's ability, pulse or pointing fields. Without a hub
// (a scene played on its own) a getter gives the component's default and a call does nothing.

#include "core/common/E_CameraStates.h"
#include "core/common/E_CharacterStates.h"
#include "core/common/E_ControlScheme.h"
#include "core/common/E_ReduzeAbility.h"
#include "core/common/E_RovuzaCharacterStates.h"

#include "engine/math/Types.h"

#include <memory>

namespace engine {
class AudioClip;
class Camera;
class GameObject;
} // namespace engine

namespace brisal {

class CharactersManager;
class PlayerMovementController;
class ReduzeLocations;
class RovuzaAnchors;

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
RovuzaAnchors* RovuzaLocation();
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
/// The clip of Reduze's last noise (null before any), for creatures that echo it.
std::shared_ptr<engine::AudioClip> LastNoiseClip();
/// Reduze has been given back to the player (false in the Jungle until its arrival ends).
bool SavedReduze();
/// The layers of Reduze and Rovuza together (0 without a hub).
int ReduzeRovuzaLayerMask();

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
/// Uses one of Reduze's abilities as the bar would (a ride's landing jumps off by it), on the
/// ability objects standing near Reduze now rather than those of the last pulse.
void OnUseAbility(E_ReduzeAbility ability, int singId);
/// Reduze jumps from one jump-spot mark to the other.
void UpdateJumpingAtJumpSpot(engine::GameObject* jumpFrom, engine::GameObject* jumpTo);
/// Reduze's pace for a walk the story sends him on.
void OnForceWalking();
void OnForceRunning();
/// Ends Rovuza's big light.
void DisableBigLight();

// The characters at a region change.
/// Moves Reduze's body to `position` at once (the loading screen parks him at the origin).
void TeleportReduze(const engine::Vector3& position);
/// Shows Reduze and Rovuza's rotator again after a region load.
void ShowCharacters();
/// True while Reduze's creature is still being built; play waits for it.
bool ReduzeIsBeingBuilt();

// The camera, the HUD and the input as the game flow, the menus and the options reach them.
// Each does nothing when the main camera, the UIManager or its part is missing.
/// The gameplay camera controller on the main camera.
void SetGameplayCameraEnabled(bool enabled);
void ResetGameplayCamera();
void EndFixedShot();
void StopIdleCinematic();
void UpdateCameraSensitivity(int sensitivityX, int sensitivityY);
/// The main camera's transition overlay follows the screen resolution.
void SetShotRenderTextureResolution(int width, int height);
/// The HUD as a whole, through the UIManager.
void ForceHideGameUI();
void ForceNormalGameUI();
/// The in-game HUD controller: hidden for a cinematic, shown again after; false when there is none.
bool SetHudHidden(bool hidden);
void ShowConsoleCursor();
void HideControllerFeedbackImage();
void UpdateCursorLockState();
/// The controller's sticks as the controller manager read them this frame.
engine::Vector2 LeftStick();
engine::Vector2 RightStick();

} // namespace hub

} // namespace brisal
