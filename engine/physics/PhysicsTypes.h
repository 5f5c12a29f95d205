#pragma once
// Value types and options shared by the physics queries, bodies and colliders.

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <limits>

namespace engine {

class Collider;
class Transform;

/// Layer masks are 32-bit: bit n set means layer n is included.
struct LayerMasks {
    /// Every layer.
    static constexpr int AllLayers = -1;
    /// The layer ray tests skip unless asked for it.
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    /// The default mask of ray and line tests: every layer but "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
};

/// Whether a query reports trigger colliders.
ENGINE_ENUM(QueryTriggerInteraction, UseGlobal = 0, Ignore = 1, Collide = 2)

/// How AddForce reads its vector: force (mass-dependent, over the step), acceleration,
/// impulse (mass-dependent, at once) or a change of velocity.
ENGINE_ENUM(ForceMode, Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5)

/// Axes a rigid body may not move or turn along; values combine as bit flags.
ENGINE_ENUM(RigidbodyConstraints, None = 0, FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8,
            FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64, FreezePosition = 14,
            FreezeRotation = 112, FreezeAll = 126)

inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

/// Which sides of a character body touched something during its last Move (bit flags).
struct CollisionFlags {
    static constexpr int None = 0;
    static constexpr int Sides = 1;
    static constexpr int Above = 2;
    static constexpr int Below = 4;
};

/// One hit of a ray or line test.
struct RaycastHit {
    /// World point where the ray met the collider.
    Vector3 point{0.0f, 0.0f, 0.0f};
    /// Surface normal at the point, facing the ray's origin side.
    Vector3 normal{0.0f, 0.0f, 0.0f};
    /// Distance from the ray's origin to the point.
    float distance = std::numeric_limits<float>::infinity();
    /// The collider hit; reads null once it is destroyed.
    Ref<Collider> collider;
    /// The hit collider's transform; reads null once it is destroyed.
    Ref<Transform> transform;
};

} // namespace engine
