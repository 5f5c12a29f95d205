#pragma once
// A half-line used by physics queries and by cameras turning screen points into rays.

#include "engine/math/Types.h"

namespace engine {

/// Origin plus direction; queries treat the direction as unit length (normalised on use).
struct Ray {
    /// Start point in world space.
    Vector3 origin{0.0f, 0.0f, 0.0f};
    /// Direction the ray travels; callers need not normalise it.
    Vector3 direction{0.0f, 0.0f, 1.0f};

    /// Point `distance` units along the normalised direction.
    Vector3 GetPoint(float distance) const {
        const float len = glm::length(direction);
        return len > 0.0f ? origin + direction * (distance / len) : origin;
    }
};

} // namespace engine
