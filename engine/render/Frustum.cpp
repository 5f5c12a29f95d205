/*
 * Turns a view-projection matrix into six inward-facing planes and stores them in several layouts
 * that must agree. Contains reads planes_, while the box tests in the header read the per-part
 * arrays and wide_, so a change to one plane has to reach them all.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
    // Each plane is the last row of the matrix plus or minus one of the others (clip |x| <= w ...).
    auto row = [&m](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    f.planes_ = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                 row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (size_t i = 0; i < f.planes_.size(); ++i) {
        Vector4& p = f.planes_[i];
        float length = glm::length(Vector3(p));
        // Dividing all four parts makes w a true distance; a zero normal stays undivided, which
        // avoids NaN.
        if (length > 0.0f)
            p /= length;
        const Vector3 a = glm::abs(Vector3(p));
        f.nx_[i] = p.x, f.ny_[i] = p.y, f.nz_[i] = p.z, f.d_[i] = p.w;
        f.ax_[i] = a.x, f.ay_[i] = a.y, f.az_[i] = a.z;
        const float parts[7] = {p.x, p.y, p.z, a.x, a.y, a.z, p.w};
        // Part 6, the distance, lands at floats 24 to 27.
        for (size_t part = 0; part < 7; ++part)
            for (size_t lane = 0; lane < 4; ++lane)
                f.wide_[i][part * 4 + lane] = parts[part];
    }
    return f;
}

bool Frustum::Contains(const Vector3& point) const {
    for (const Vector4& p : planes_)
        if (glm::dot(Vector3(p), point) + p.w < 0.0f)
            return false;
    return true;
}

} // namespace engine
