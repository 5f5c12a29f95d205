// Rays against boxes, spheres and capsules, which the ray query answers in closed form: the
// distance and normal where the surface is met, on rotated, offset and scaled shapes, at faces,
// sides and rounded ends, and the rays that pass by.

#include "engine/math/QuaternionMath.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"

#include <cmath>

using namespace engine;

namespace {

struct PrimitiveRay {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    const char* expected; // the object hit, or "" for none
    float distance;
    Vector3 normal;
};

class RayPrimitives : public brisal::test::PhysicsTest, public ::testing::WithParamInterface<PrimitiveRay> {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // A 2 x 2 x 2 box turned 30 degrees about y, at the origin.
        Box("Box", {0, 0, 0}, {2, 2, 2})->transform()->SetRotation(QuaternionMath::Euler(0, 30, 0));
        // A sphere of radius 1 around (20, 2, 0): half a unit on an object scaled twice, offset.
        GameObject* ball = Sphere("Ball", {18, 2, 0}, 0.5f);
        ball->transform()->SetLocalScale({2, 2, 2});
        ball->GetComponent<SphereCollider>()->SetCenter({1, 0, 0});
        // A capsule along x at (40, 0, 0): radius 0.5, 3 long, so its segment spans x 39..41.
        GameObject* capsule = GameObject::Create("Capsule");
        capsule->transform()->SetPosition({40, 0, 0});
        auto* c = capsule->AddComponent<CapsuleCollider>();
        c->SetDirection(0);
        c->SetRadius(0.5f);
        c->SetHeight(3.0f);
    }
};

TEST_P(RayPrimitives, MeetTheSurfaceWhereItIs) {
    const PrimitiveRay& c = GetParam();
    RaycastHit hit;
    const bool any = Physics::Raycast(c.origin, c.direction, hit, 100.0f);
    ASSERT_EQ(any, c.expected[0] != 0) << c.name;
    if (!any)
        return;
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f) << c.name;
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f) << c.name;
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f) << c.name;
    const Vector3 point = c.origin + glm::normalize(c.direction) * c.distance;
    EXPECT_NEAR(glm::length(hit.point - point), 0.0f, 1e-4f) << c.name;
}

const float kCos30 = std::sqrt(3.0f) / 2.0f;

INSTANTIATE_TEST_SUITE_P(
    Shapes, RayPrimitives,
    ::testing::Values(
        // The turned box's +x face lies at x = 1 / cos 30 on the x axis.
        PrimitiveRay{
            "BoxTurnedFace", {10, 0, 0}, {-1, 0, 0}, "Box", 10.0f - 1.0f / kCos30, {kCos30, 0, -0.5f}},
        PrimitiveRay{"BoxTop", {0, 10, 0.2f}, {0, -1, 0}, "Box", 9.0f, {0, 1, 0}},
        PrimitiveRay{"BoxPassedBy", {3, 10, 0}, {0, -1, 0}, "", 0, {}},
        PrimitiveRay{"SphereTop", {20, 10, 0}, {0, -1, 0}, "Ball", 7.0f, {0, 1, 0}},
        PrimitiveRay{"SphereOffCentre", {20.6f, 10, 0}, {0, -1, 0}, "Ball", 7.2f, {0.6f, 0.8f, 0}},
        PrimitiveRay{"SphereLongDiagonal",
                     {15, 7, 0},
                     {1, -1, 0},
                     "Ball",
                     std::sqrt(50.0f) - 1.0f,
                     {-std::sqrt(0.5f), std::sqrt(0.5f), 0}},
        PrimitiveRay{"SphereMissed", {21.1f, 10, 0}, {0, -1, 0}, "", 0, {}},
        PrimitiveRay{"CapsuleSide", {40.5f, 5, 0}, {0, -1, 0}, "Capsule", 4.5f, {0, 1, 0}},
        PrimitiveRay{"CapsuleEnd", {50, 0, 0}, {-1, 0, 0}, "Capsule", 8.5f, {1, 0, 0}},
        PrimitiveRay{"CapsuleRoundedEnd", {41.3f, 5, 0}, {0, -1, 0}, "Capsule", 4.6f, {0.6f, 0.8f, 0}},
        PrimitiveRay{"CapsuleFromBelow", {39.0f, -5, 0.3f}, {0, 1, 0}, "Capsule", 4.6f, {0, -0.8f, 0.6f}},
        PrimitiveRay{"CapsulePassedBy", {41.6f, 5, 0}, {0, -1, 0}, "", 0, {}}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
