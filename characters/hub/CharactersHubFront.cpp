/*
 * Passes the core's HubFront calls straight on to the free functions of the hub namespace, so that
 * code below the characters can reach the hub without including it. The adapter holds no data:
 * each answer is fetched from the hub at the moment of the call, and arguments and results go
 * through unchanged. RegisterCharactersHubFront has to run before the core can find this
 * implementation.
 */
#include "characters/hub/CharactersHubFront.h"

#include "characters/hub/Hub.h"
#include "core/fronts/HubFront.h"

namespace brisal {

namespace {

/// Each call is the hub's own (characters/hub/Hub.h), which already answers without a hub.
class CharactersHubFront final : public HubFront {
public:
    // The one call that tests the hub itself. A caller can use it to tell an absent hub from a hub
    // whose answer is merely null or false.
    bool HasHub() const override { return hub::Instance() != nullptr; }

    engine::GameObject* CharacterHolder() const override { return hub::CharacterHolder(); }
    engine::Camera* MainCamera() const override { return hub::MainCamera(); }
    int CameraHideReduzeRovuza() const override { return hub::CameraHideReduzeRovuza(); }

    void SetCurrentCameraState(E_CameraStates state) override { hub::SetCurrentCameraState(state); }
    E_ControlScheme CurrentControlScheme() const override { return hub::CurrentControlScheme(); }
    void SetCurrentControlScheme(E_ControlScheme scheme) override { hub::SetCurrentControlScheme(scheme); }
    bool InEscapeRoom() const override { return hub::InEscapeRoom(); }
    void SetInEscapeRoom(bool value) override { hub::SetInEscapeRoom(value); }
    void SetInDarkPlace(bool value) override { hub::SetInDarkPlace(value); }
    void SetIsCaptured(bool value) override { hub::SetIsCaptured(value); }

    void OnSavePlayerLocation() override { hub::OnSavePlayerLocation(); }
    void OnResetGeneralNarrationTimer() override { hub::OnResetGeneralNarrationTimer(); }
    void OnPlayerPosition() override { hub::OnPlayerPosition(); }
    void OnStartNewGame() override { hub::OnStartNewGame(); }

    void TeleportReduze(const engine::Vector3& position) override { hub::TeleportReduze(position); }
    void ShowCharacters() override { hub::ShowCharacters(); }
    bool ReduzeIsBeingBuilt() const override { return hub::ReduzeIsBeingBuilt(); }

    void SetGameplayCameraEnabled(bool enabled) override { hub::SetGameplayCameraEnabled(enabled); }
    void ResetGameplayCamera() override { hub::ResetGameplayCamera(); }
    void EndFixedShot() override { hub::EndFixedShot(); }
    void StopIdleCinematic() override { hub::StopIdleCinematic(); }
    void UpdateCameraSensitivity(int x, int y) override { hub::UpdateCameraSensitivity(x, y); }
    void SetShotRenderTextureResolution(int width, int height) override {
        hub::SetShotRenderTextureResolution(width, height);
    }
    void ForceHideGameUI() override { hub::ForceHideGameUI(); }
    void ForceNormalGameUI() override { hub::ForceNormalGameUI(); }
    // The result is whatever the hub's function reports; it is handed back untouched, so its
    // meaning is settled there.
    bool SetHudHidden(bool hidden) override { return hub::SetHudHidden(hidden); }
    void ShowConsoleCursor() override { hub::ShowConsoleCursor(); }
    void HideControllerFeedbackImage() override { hub::HideControllerFeedbackImage(); }
    void UpdateCursorLockState() override { hub::UpdateCursorLockState(); }
    engine::Vector2 LeftStick() const override { return hub::LeftStick(); }
    engine::Vector2 RightStick() const override { return hub::RightStick(); }
};

} // namespace

// The core is given a bare pointer, so the object behind it must outlive every use of the front. A
// function-local static does that: it is built on the first call and stays until the program ends.
// A second call would register the same object again rather than a new one.
void RegisterCharactersHubFront() {
    static CharactersHubFront front;
    HubFront::Register(&front);
}

} // namespace brisal
