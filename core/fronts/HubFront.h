#pragma once
// What the game flow, the menus, the options and the sound ask of the characters (the hub, the
// gameplay camera, the HUD, the controller). The characters stand above this folder, so they
// register their front at startup (RegisterCharactersTypes); until one is registered every call
// answers as a scene without a hub does: the defaults below, and calls that do nothing.

#include "core/common/E_CameraStates.h"
#include "core/common/E_ControlScheme.h"

#include "engine/math/Types.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace brisal {

class HubFront {
public:
    virtual ~HubFront() = default;

    /// The front calls go to; `front` null puts the default back.
    static HubFront& Get();
    static void Register(HubFront* front);

    /// A hub is registered in the loaded scenes.
    virtual bool HasHub() const { return false; }

    // The places.
    virtual engine::GameObject* CharacterHolder() const { return nullptr; }
    virtual engine::Camera* MainCamera() const { return nullptr; }
    /// The culling mask that leaves out both characters (the loading screen's view).
    virtual int CameraHideReduzeRovuza() const { return -1; }

    // The shared state.
    virtual void SetCurrentCameraState(E_CameraStates) {}
    virtual E_ControlScheme CurrentControlScheme() const { return E_ControlScheme::Mouse; }
    virtual void SetCurrentControlScheme(E_ControlScheme) {}
    virtual bool InEscapeRoom() const { return false; }
    virtual void SetInEscapeRoom(bool) {}
    virtual void SetInDarkPlace(bool) {}
    virtual void SetIsCaptured(bool) {}

    // The calls.
    virtual void OnSavePlayerLocation() {}
    virtual void OnResetGeneralNarrationTimer() {}
    virtual void OnPlayerPosition() {}
    virtual void OnStartNewGame() {}

    // The characters at a region change.
    virtual void TeleportReduze(const engine::Vector3&) {}
    virtual void ShowCharacters() {}
    virtual bool ReduzeIsBeingBuilt() const { return false; }

    // The camera, the HUD and the input.
    virtual void SetGameplayCameraEnabled(bool) {}
    virtual void ResetGameplayCamera() {}
    virtual void EndFixedShot() {}
    virtual void StopIdleCinematic() {}
    virtual void UpdateCameraSensitivity(int, int) {}
    virtual void SetShotRenderTextureResolution(int, int) {}
    virtual void ForceHideGameUI() {}
    virtual void ForceNormalGameUI() {}
    /// The in-game HUD hidden for a cinematic, shown again after; false when there is none.
    virtual bool SetHudHidden(bool) { return false; }
    virtual void ShowConsoleCursor() {}
    virtual void HideControllerFeedbackImage() {}
    virtual void UpdateCursorLockState() {}
    /// The controller's sticks as read this frame.
    virtual engine::Vector2 LeftStick() const { return {}; }
    virtual engine::Vector2 RightStick() const { return {}; }
};

/// Short for HubFront::Get().
inline HubFront& Hub() {
    return HubFront::Get();
}

} // namespace brisal
