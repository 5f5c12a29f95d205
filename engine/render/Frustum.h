#pragma once
// The six planes of a camera's view volume, for "is this box on screen" tests.

#include "engine/math/Types.h"
#include "engine/math/Bounds.h"

#include <array>
#include <cmath>

namespace engine {

class Frustum {
public:
    /// The planes of the volume that `viewProjection` maps into clip space's -1..1 cube.
    static Frustum FromMatrix(const Matrix4x4& viewProjection);

    /// True when any part of the box lies inside the volume (boxes near corners may pass).
    /// Inline: the visibility pass asks it for every renderer and camera each frame.
    bool Intersects(const Bounds& bounds) const {
        for (size_t i = 0; i < planes_.size(); ++i) {
            const Vector4& p = planes_[i];
            const Vector3& a = absNormals_[i];
            const float reach = a.x * bounds.extents.x + a.y * bounds.extents.y + a.z * bounds.extents.z;
            if (glm::dot(Vector3(p), bounds.center) + p.w + reach < 0.0f)
                return false;
        }
        return true;
    }
    /// True when the point lies inside or on the volume.
    bool Contains(const Vector3& point) const;

    /// Planes as (normal, distance) with normals pointing inwards: left, right, bottom, top, near, far.
    const std::array<Vector4, 6>& Planes() const { return planes_; }

private:
    std::array<Vector4, 6> planes_{};
    // The normals' absolute values, which say how far a box reaches towards each plane.
    std::array<Vector3, 6> absNormals_{};
};

} // namespace engine
