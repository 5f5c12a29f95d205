#pragma once
// What scene data may give the shape fields of colliders, as it bounds the places of objects:
// a centre within +/-1e9 on each axis, and lengths (sizes, radii, heights) above zero and at most
// 1e9. A shape far larger, or a length of no size, is no shape a level has; a box of 1e30 made
// Bullet's box tree overflow its sums to infinity and corrupt the memory it rebuilds in.

#include "engine/math/Types.h"

#include <cmath>

namespace engine::physics {

inline constexpr float kMaxShapeValue = 1e9f;

/// Above zero and at most kMaxShapeValue (NaN is neither).
inline bool IsShapeLength(const float& value) {
    return value > 0.0f && value <= kMaxShapeValue;
}
inline bool IsShapeSize(const Vector3& value) {
    return IsShapeLength(value.x) && IsShapeLength(value.y) && IsShapeLength(value.z);
}
/// Within +/-kMaxShapeValue on each axis.
inline bool IsShapeOffset(const Vector3& value) {
    return std::abs(value.x) <= kMaxShapeValue && std::abs(value.y) <= kMaxShapeValue &&
           std::abs(value.z) <= kMaxShapeValue;
}

inline constexpr const char* kShapeLengthText = "above 0 and at most 1e9";
inline constexpr const char* kShapeSizeText = "above 0 and at most 1e9 on each axis";
inline constexpr const char* kShapeOffsetText = "within +/-1e9 on each axis";

} // namespace engine::physics
