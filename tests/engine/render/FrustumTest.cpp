// The view-volume test for boxes, four planes at a time: it must answer what testing its planes
// one by one answers, boxes touching a plane exactly included.

#include "engine/render/Frustum.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

bool OneByOne(const Frustum& f, const Bounds& b) {
    for (const Vector4& p : f.Planes()) {
        const Vector3 a = glm::abs(Vector3(p));
        const float reach = a.x * b.extents.x + a.y * b.extents.y + a.z * b.extents.z;
        if (glm::dot(Vector3(p), b.center) + p.w + reach < 0.0f)
            return false;
    }
    return true;
}

TEST(FrustumTest, BoxesPassAsPlaneByPlaneTestsPassThem) {
    // A turned perspective view, and a box volume whose planes boxes can touch exactly.
    const Matrix4x4 views[] = {
        glm::perspective(1.0f, 1.6f, 0.3f, 100.0f) *
            glm::rotate(Matrix4x4(1.0f), 0.7f, Vector3(0.2f, 1.0f, -0.1f)),
        glm::ortho(-2.0f, 2.0f, -1.0f, 1.0f, -3.0f, 3.0f),
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    int inside = 0, outside = 0;
    for (const Matrix4x4& view : views) {
        const Frustum f = Frustum::FromMatrix(view);
        for (int x = -12; x <= 12; ++x)
            for (int y = -6; y <= 6; ++y)
                for (int z = -12; z <= 12; z += 3) {
                    Bounds b;
                    b.center = Vector3(0.5f * x, 0.25f * y, 2.5f * z);
                    b.extents = Vector3(0.5f * ((x + 12) % 3), 0.25f * ((y + 6) % 2), 1.0f);
                    const bool expected = OneByOne(f, b);
                    ASSERT_EQ(f.Intersects(b), expected) << x << " " << y << " " << z;
                    (expected ? inside : outside) += 1;
                }
        for (const Vector3& odd : {Vector3(inf, 0, 0), Vector3(0, -inf, 0), Vector3(nan, 0, 0)}) {
            EXPECT_EQ(f.Intersects(Bounds(odd, Vector3(1.0f))), OneByOne(f, Bounds(odd, Vector3(1.0f))));
            EXPECT_EQ(f.Intersects(Bounds(Vector3(0.0f), odd)), OneByOne(f, Bounds(Vector3(0.0f), odd)));
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 100);
}

} // namespace
