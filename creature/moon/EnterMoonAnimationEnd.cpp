/*
 * Hands Reduze over from the ride to walking at the moment the animator leaves the state: release
 * at the cart mark, a ground destination at the moon mark, then forced walking and the end of the
 * fixed shot. It keeps no state between calls.
 */
#include "creature/moon/EnterMoonAnimationEnd.h"

#include "characters/hub/Hub.h"
#include "characters/movement/PlayerMovementController.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace brisal {

namespace {
constexpr const char* kCartMark = "ReduzeLocationInCart1";
constexpr const char* kMoonMark = "ReduzeLocationInMoon2";
} // namespace

// A missing mark skips its own step only: the shot must still end, or the camera stays on the ride.
void EnterMoonAnimationEnd::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    engine::Log::Info("[EnterMoonAnimationEnd] Reduze steps out of the cart into the moon");
    // Both marks are found by object name at each exit, so renaming one in the scene means
    // changing its constant above.
    engine::GameObject* cart = engine::GameObject::Find(kCartMark);
    engine::GameObject* moon = engine::GameObject::Find(kMoonMark);
    if (!cart)
        engine::Log::Error("[EnterMoonAnimationEnd] no object named \"{}\"; Reduze is not released there",
                           kCartMark);
    else
        hub::OnDisableCinematicEvent(cart);
    PlayerMovementController* movement = hub::ReduzeMovement();
    if (!moon)
        engine::Log::Error("[EnterMoonAnimationEnd] no object named \"{}\"; Reduze is not sent there",
                           kMoonMark);
    else if (movement)
        movement->SetGroundDestination(moon->transform()->position(), moon->transform()->rotation(), false);
    // Outside all the checks above, so these two calls run whichever mark is missing.
    hub::OnForceWalking();
    hub::EndFixedShot();
}

} // namespace brisal
