#include "creature/moon/EnterMoonAnimationEnd.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/movement/PlayerMovementController.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace brisal {

namespace {
constexpr const char* kCartMark = "ReduzeLocationInCart1";
constexpr const char* kMoonMark = "ReduzeLocationInMoon2";
} // namespace

// A missing mark skips its own step only: the shot must still end, or the camera stays on the ride.
void EnterMoonAnimationEnd::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    CharactersManager* hub = CharactersManager::Instance;
    engine::GameObject* cart = engine::GameObject::Find(kCartMark);
    engine::GameObject* moon = engine::GameObject::Find(kMoonMark);
    if (!cart)
        engine::Log::Error("[EnterMoonAnimationEnd] no object named \"{}\"; Reduze is not released there",
                           kCartMark);
    else if (hub)
        hub->OnDisableCinematicEvent(cart);
    PlayerMovementController* movement = hub ? hub->ReduzeMovement() : nullptr;
    if (!moon)
        engine::Log::Error("[EnterMoonAnimationEnd] no object named \"{}\"; Reduze is not sent there",
                           kMoonMark);
    else if (movement)
        movement->SetGroundDestination(moon->transform()->position(), moon->transform()->rotation(), false);
    if (hub)
        hub->OnForceWalking();
    engine::Camera* main = engine::Camera::main();
    if (CameraController* camera = main ? main->GetComponent<CameraController>() : nullptr)
        camera->OnToggleFixedCinematic(nullptr, E_CameraTransitions::Lerp, 0.0f);
}

} // namespace brisal
