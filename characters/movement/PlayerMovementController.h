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
};

} // namespace brisal
