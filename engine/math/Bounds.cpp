/*
 * Builds, grows, tests and transforms axis-aligned boxes stored as a centre and half-size. Growing
 * and testing go through the corner form, axis by axis, and growing converts the result back with
 * FromMinMax.
 */
#include "engine/math/Bounds.h"

#include <cmath>

namespace engine {

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
    Bounds b;
    b.center = (min + max) * 0.5f;
    b.extents = (max - min) * 0.5f;
    return b;
}

// A default box is a single point at the origin, so growing one from there keeps the origin
// inside.
void Bounds::Encapsulate(const Vector3& point) {
    *this = FromMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(const Vector3& point) const {
    Vector3 lo = min(), hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    Vector3 lo = min(), hi = max(), olo = other.min(), ohi = other.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    // The extents of a turned box are the absolute matrix times the extents: no corner loop needed.
    Bounds out;
    out.center = Vector3(matrix * Vector4(center, 1.0f));
    for (int row = 0; row < 3; ++row) {
        // The first index is the column, so this walks one matrix row: a quarter turn about z
        // makes extents (1, 2, 3) into (2, 1, 3).
        out.extents[row] = std::abs(matrix[0][row]) * extents.x + std::abs(matrix[1][row]) * extents.y +
                           std::abs(matrix[2][row]) * extents.z;
    }
    return out;
}

} // namespace engine
