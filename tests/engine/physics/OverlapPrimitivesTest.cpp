// Sphere overlaps against boxes, spheres and capsules, which the query answers in closed form:
// on rotated, offset and scaled shapes, at faces, sharp box corners, sides and rounded ends, a
// probe just touching the surface is found and one just short of it is not.

#include "engine/math/QuaternionMath.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"

#include <cmath>

using namespace engine;

namespace {

struct PrimitiveProbe {
    const char* name;
    Vector3 centre;
    float gap; // from the centre to the nearest point of the shape
    const char* expected;
};

// The box below is turned 30 degrees about y; a point given in its own frame, in the world.
Vector3 Turned(const Vector3& local) {
    return QuaternionMath::Euler(0, 30, 0) * local;
}

class OverlapPrimitives : public brisal::test::PhysicsTest,
                          public ::testing::WithParamInterface<PrimitiveProbe> {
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

    static std::vector<std::string> Names(const std::vector<Ref<Collider>>& found) {
        std::vector<std::string> names;
        for (Collider* c : found)
            names.push_back(c->gameObject()->name());
        return names;
    }
};

TEST_P(OverlapPrimitives, FindTheShapeFromItsSurfaceOn) {
    const PrimitiveProbe& p = GetParam();
    EXPECT_EQ(Names(Physics::OverlapSphere(p.centre, p.gap + 0.002f)), std::vector<std::string>{p.expected})
        << p.name;
    EXPECT_TRUE(Physics::CheckSphere(p.centre, p.gap + 0.002f)) << p.name;
    EXPECT_TRUE(Physics::OverlapSphere(p.centre, p.gap - 0.002f).empty()) << p.name;
    EXPECT_FALSE(Physics::CheckSphere(p.centre, p.gap - 0.002f)) << p.name;
}

const float kDiagonal = 1.0f / std::sqrt(3.0f);
const float kHalfRoot2 = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Shapes, OverlapPrimitives,
    ::testing::Values(
        PrimitiveProbe{"BoxTurnedFace", Turned({1.5f, 0.2f, -0.3f}), 0.5f, "Box"},
        PrimitiveProbe{"BoxTop", {0.1f, 2.25f, 0}, 1.25f, "Box"},
        // Half a unit out from a corner along the diagonal: the corner is sharp, not rounded.
        PrimitiveProbe{"BoxCorner", Turned(Vector3(1.0f + 0.5f * kDiagonal)), 0.5f, "Box"},
        PrimitiveProbe{"BoxEdge", Turned({1.0f + 0.3f * kHalfRoot2, 0.4f, 1.0f + 0.3f * kHalfRoot2}), 0.3f,
                       "Box"},
        PrimitiveProbe{"SphereTop", {20, 4.5f, 0}, 1.5f, "Ball"},
        PrimitiveProbe{"SphereDiagonal", {20 + 2 * kHalfRoot2, 2 - 2 * kHalfRoot2, 0}, 1.0f, "Ball"},
        PrimitiveProbe{"CapsuleSide", {40.5f, 2, 0}, 1.5f, "Capsule"},
        PrimitiveProbe{"CapsuleEnd", {42, 0, 0}, 0.5f, "Capsule"},
        PrimitiveProbe{"CapsuleRoundedEnd", {41 + kHalfRoot2, kHalfRoot2, 0}, 0.5f, "Capsule"},
        PrimitiveProbe{"CapsuleRoundedStart", {39 - 0.6f, 0, -0.8f}, 0.5f, "Capsule"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(OverlapPrimitives, ProbesInsideAShapeFindIt) {
    EXPECT_EQ(Names(Physics::OverlapSphere(Turned({0.9f, -0.9f, 0.9f}), 0.01f)), std::vector<std::string>{"Box"});
    EXPECT_EQ(Names(Physics::OverlapSphere({20.5f, 2, 0}, 0.01f)), std::vector<std::string>{"Ball"});
    EXPECT_EQ(Names(Physics::OverlapSphere({39.2f, 0.3f, 0}, 0.01f)), std::vector<std::string>{"Capsule"});
    // A probe around a whole shape finds it too.
    EXPECT_EQ(Names(Physics::OverlapSphere({40, 0, 0}, 5.0f)), std::vector<std::string>{"Capsule"});
}

} // namespace
