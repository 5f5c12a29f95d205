#pragma once
// Reduze's movement on the navigation mesh. So far only the teleport that level loading and the
// escape room use; walking and the input schemes come later.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class PlayerMovementController : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerMovementController, engine::Behaviour)
public:
    /// Handler "OnTeleport" (a position).
    static void Reflect(engine::TypeBuilder<PlayerMovementController>& t);

    /// Places Reduze at `location` at once, with the identity rotation.
    void OnTeleport(engine::Vector3 location);

    // Read and called by the characters hub, the abilities and the machines; walking, flight and
    // the input schemes complete them.
    /// Flying mode.
    bool isFlying = false;
    /// Run mode (written by the hub's run toggle).
    bool isRunning = false;
    /// A limb animation is playing; movement waits.
    bool busyAnimating = false;
    /// Reduze stands still: the path is dropped.
    void StopMovement();
    /// Back to the idle animation.
    void OnBackToIdle();
    /// The ability watchdog's end of a pending walk.
    void OnForceFinishAbility();
};

} // namespace brisal
