#pragma once
// The six planes of a camera's view volume, for "is this box on screen" tests.

#include "engine/math/Types.h"
#include "engine/math/Bounds.h"

#include <array>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace engine {

class Frustum {
public:
    /// The planes of the volume that `viewProjection` maps into clip space's -1..1 cube.
    static Frustum FromMatrix(const Matrix4x4& viewProjection);

    /// True when any part of the box lies inside the volume (boxes near corners may pass).
    /// Inline: the visibility pass asks it for every renderer and camera each frame. Four planes
    /// at a time, two spare ones that always pass included; each plane's sum is made in the order
    /// a plane-by-plane test makes it, so the answers are the same to the last boundary case.
    bool Intersects(const Bounds& bounds) const {
        const Vector3& c = bounds.center;
        const Vector3& e = bounds.extents;
#if defined(__SSE2__)
        const __m128 cx = _mm_set1_ps(c.x), cy = _mm_set1_ps(c.y), cz = _mm_set1_ps(c.z);
        const __m128 ex = _mm_set1_ps(e.x), ey = _mm_set1_ps(e.y), ez = _mm_set1_ps(e.z);
        int outside = 0;
        for (size_t i = 0; i < kLanes; i += 4) {
            const __m128 reach = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(ax_ + i), ex),
                                                       _mm_mul_ps(_mm_load_ps(ay_ + i), ey)),
                                            _mm_mul_ps(_mm_load_ps(az_ + i), ez));
            const __m128 toward = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(nx_ + i), cx),
                                                        _mm_mul_ps(_mm_load_ps(ny_ + i), cy)),
                                             _mm_mul_ps(_mm_load_ps(nz_ + i), cz));
            const __m128 sum = _mm_add_ps(_mm_add_ps(toward, _mm_load_ps(d_ + i)), reach);
            outside |= _mm_movemask_ps(_mm_cmplt_ps(sum, _mm_setzero_ps()));
        }
        return outside == 0;
#else
        for (size_t i = 0; i < kLanes; ++i) {
            const float reach = ax_[i] * e.x + ay_[i] * e.y + az_[i] * e.z;
            const float toward = nx_[i] * c.x + ny_[i] * c.y + nz_[i] * c.z;
            if (toward + d_[i] + reach < 0.0f)
                return false;
        }
        return true;
#endif
    }
    /// Four boxes at once, given part by part (centres cx, cy, cz and extents ex, ey, ez, four of
    /// each, 16-byte aligned): bit i is set when box i lies wholly beyond a plane, so that
    /// Intersects(box i) is false. Each box's sums are Intersects's, made in the same order.
    int OutsideOfFour(const float* cx, const float* cy, const float* cz, const float* ex, const float* ey,
                      const float* ez) const {
#if defined(__SSE2__)
        const __m128 x = _mm_load_ps(cx), y = _mm_load_ps(cy), z = _mm_load_ps(cz);
        const __m128 sx = _mm_load_ps(ex), sy = _mm_load_ps(ey), sz = _mm_load_ps(ez);
        __m128 outside = _mm_setzero_ps();
        for (size_t i = 0; i < 6; ++i) {
            const __m128 sum = PlaneSumOfFour(i, x, y, z, sx, sy, sz);
            outside = _mm_or_ps(outside, _mm_cmplt_ps(sum, _mm_setzero_ps()));
        }
        return _mm_movemask_ps(outside);
#else
        int outside = 0;
        for (int k = 0; k < 4; ++k) {
            Bounds b;
            b.center = Vector3(cx[k], cy[k], cz[k]);
            b.extents = Vector3(ex[k], ey[k], ez[k]);
            if (!Intersects(b))
                outside |= 1 << k;
        }
        return outside;
#endif
    }
#if defined(__SSE2__)
private:
    /// Plane i's sums for four boxes, Intersects's in its order: the centre's side plus the reach
    /// of the extents toward the plane.
    __m128 PlaneSumOfFour(size_t i, __m128 x, __m128 y, __m128 z, __m128 sx, __m128 sy, __m128 sz) const {
        const float* w = wide_[i];
        const __m128 reach = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(w + 12), sx),
                                                   _mm_mul_ps(_mm_load_ps(w + 16), sy)),
                                        _mm_mul_ps(_mm_load_ps(w + 20), sz));
        const __m128 toward = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(w), x),
                                                    _mm_mul_ps(_mm_load_ps(w + 4), y)),
                                         _mm_mul_ps(_mm_load_ps(w + 8), z));
        return _mm_add_ps(_mm_add_ps(toward, _mm_load_ps(w + 24)), reach);
    }

public:
    /// OutsideOfFour, also giving in `least` each box's smallest plane sum (the one that decides
    /// whether the box is beyond a plane) and the bits of the boxes a sum of which is NaN.
    int OutsideOfFour(const float* cx, const float* cy, const float* cz, const float* ex, const float* ey,
                      const float* ez, __m128& least, int& unordered) const {
        const __m128 x = _mm_load_ps(cx), y = _mm_load_ps(cy), z = _mm_load_ps(cz);
        const __m128 sx = _mm_load_ps(ex), sy = _mm_load_ps(ey), sz = _mm_load_ps(ez);
        __m128 outside = _mm_setzero_ps();
        __m128 nan = _mm_setzero_ps();
        least = _mm_set1_ps(std::numeric_limits<float>::infinity());
        for (size_t i = 0; i < 6; ++i) {
            const __m128 sum = PlaneSumOfFour(i, x, y, z, sx, sy, sz);
            outside = _mm_or_ps(outside, _mm_cmplt_ps(sum, _mm_setzero_ps()));
            nan = _mm_or_ps(nan, _mm_cmpunord_ps(sum, sum));
            least = _mm_min_ps(least, sum);
        }
        unordered = _mm_movemask_ps(nan);
        return _mm_movemask_ps(outside);
    }
#endif
    /// True when the point lies inside or on the volume.
    bool Contains(const Vector3& point) const;

    /// Planes as (normal, distance) with normals pointing inwards: left, right, bottom, top, near, far.
    const std::array<Vector4, 6>& Planes() const { return planes_; }

private:
    static constexpr size_t kLanes = 8;
    std::array<Vector4, 6> planes_{};
    // The planes again, one array per part: normals, distances, and the normals' absolute values,
    // which say how far a box reaches towards each plane. The lanes past the sixth are all zero:
    // every box is on their inner side.
    alignas(16) float nx_[kLanes]{}, ny_[kLanes]{}, nz_[kLanes]{}, d_[kLanes]{};
    alignas(16) float ax_[kLanes]{}, ay_[kLanes]{}, az_[kLanes]{};
    // Each plane's parts again, each four times over, for testing four boxes at once: nx, ny, nz,
    // the absolute values of the three, then the distance.
    alignas(16) float wide_[6][28]{};
};

} // namespace engine
