#pragma once
// An axis-aligned box in world space (centre and half-size), as renderers and meshes report it.

#include "engine/math/Types.h"

namespace engine {

template <class S>
class StructBuilder;

struct Bounds {
    Vector3 center{0.0f, 0.0f, 0.0f};
    /// Half the size on each axis.
    Vector3 extents{0.0f, 0.0f, 0.0f};

    Bounds() = default;
    /// A box of `center` and full `size`.
    Bounds(const Vector3& centre, const Vector3& size) : center(centre), extents(size * 0.5f) {}

    /// The box spanning two corners.
    static Bounds FromMinMax(const Vector3& min, const Vector3& max);

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }

    /// Grows the box to hold `point`.
    void Encapsulate(const Vector3& point);
    /// Grows the box to hold `other`.
    void Encapsulate(const Bounds& other);
    /// True when `point` lies inside or on the box.
    bool Contains(const Vector3& point) const;
    /// True when the boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    /// The box holding this box after `matrix` moved, turned and scaled it.
    Bounds Transformed(const Matrix4x4& matrix) const;

    /// Scene data: {"center": [x, y, z], "extents": [x, y, z]}.
    static void Reflect(StructBuilder<Bounds>& s);

    friend bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }
};

} // namespace engine
