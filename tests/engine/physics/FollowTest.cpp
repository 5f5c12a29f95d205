// The physics world syncs only what changed: colliders hear of moves through their transforms and
// of edits through their setters. These cases are the ones such tracking could miss: a moved
// ancestor, a new parent, a shape setter, a collider switched on after its object moved, and a
// move between two queries of one frame.

#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsScene.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class FollowTest : public brisal::test::PhysicsTest {
protected:
    /// Syncs the way a query does, then tells how far the collider's shape in the world is from
    /// where its object puts it now.
    static float Lag(const SphereCollider* c) {
        Physics::CheckSphere({0, -500, 0}, 0.01f);
        return glm::length(c->bounds().center - c->transform()->TransformPoint(c->center()));
    }
    /// A small probe at `point` finds `c`.
    static bool FoundAt(const Collider* c, const Vector3& point) {
        for (Collider* found : Physics::OverlapSphere(point, 0.05f))
            if (found == c)
                return true;
        return false;
    }
    SphereCollider* Ball(const std::string& name, Transform* parent, const Vector3& local) {
        GameObject* go = Sphere(name, {0, 0, 0}, 0.25f);
        go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(local);
        return go->GetComponent<SphereCollider>();
    }
};

TEST_F(FollowTest, CollidersFollowEveryChangeAboveThem) {
    // Rig (no collider) > Arm (collider) > Hand (no collider) > Finger (collider); Post apart.
    Transform* rig = GameObject::Create("Rig")->transform();
    SphereCollider* arm = Ball("Arm", rig, {0, 0, 1});
    auto* hand = GameObject::Create("Hand")->transform();
    hand->SetParent(arm->transform(), false);
    hand->SetLocalPosition({0, 0, 1});
    SphereCollider* finger = Ball("Finger", hand, {0, 0, 1});
    SphereCollider* post = Ball("Post", nullptr, {20, 0, 0});

    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Step> steps = {
        {"rig moved", [&] { rig->SetPosition({10, 0, 0}); }},
        {"rig turned", [&] { rig->SetEulerAngles({0, 90, 0}); }},
        {"rig scaled", [&] { rig->SetLocalScale({2, 2, 2}); }},
        {"rig moved twice",
         [&] {
             rig->Translate({1, 0, 0});
             rig->Translate({0, 2, 0}, Space::World);
         }},
        {"hand moved", [&] { hand->SetLocalPosition({0, 1, 1}); }},
        {"arm turned", [&] { arm->transform()->Rotate({30, 0, 0}); }},
        {"finger to the post, local pose kept", [&] { finger->transform()->SetParent(post->transform(), false); }},
        {"post moved", [&] { post->transform()->SetPosition({20, 5, 0}); }},
        {"hand to the post, world pose kept", [&] { hand->SetParent(post->transform(), true); }},
        {"post moved again", [&] { post->transform()->SetPosition({25, 5, 0}); }},
        {"finger back to the hand", [&] { finger->transform()->SetParent(hand, true); }},
        {"post turned", [&] { post->transform()->SetEulerAngles({0, 0, 45}); }},
        {"rig moved after they left", [&] { rig->SetPosition({-10, 0, 0}); }},
    };
    for (const Step& step : steps) {
        step.act();
        for (const SphereCollider* c : {arm, finger, post})
            EXPECT_LT(Lag(c), 1e-4f) << step.name << ": " << c->gameObject()->name();
    }
    // World-space size follows the scale of whatever it hangs under.
    EXPECT_NEAR(arm->bounds().extents.x, 0.5f, 1e-3f);
}

TEST_F(FollowTest, AMoveBetweenTwoQueriesOfOneFrameIsSeen) {
    Ground();
    SphereCollider* ball = Ball("Ball", nullptr, {0, 1, 0});
    EXPECT_TRUE(FoundAt(ball, {0, 1, 0}));
    ball->transform()->SetPosition({3, 1, 0});
    EXPECT_TRUE(FoundAt(ball, {3, 1, 0}));
    ball->transform()->SetPosition({-3, 1, 0});
    EXPECT_TRUE(FoundAt(ball, {-3, 1, 0}));
    EXPECT_FALSE(FoundAt(ball, {3, 1, 0}));

    // A character body takes its own move at once; a later move by hand is not lost.
    auto* walker = GameObject::Create("Walker");
    walker->transform()->SetPosition({0, 1, 5});
    auto* body = walker->AddComponent<CharacterController>();
    body->Move({1, 0, 0});
    EXPECT_TRUE(FoundAt(body, {1, 1, 5}));
    walker->transform()->SetPosition({-4, 1, 5});
    EXPECT_TRUE(FoundAt(body, {-4, 1, 5}));
    body->Move({0, 0, 1});
    walker->transform()->SetPosition({-6, 1, 5});
    EXPECT_TRUE(FoundAt(body, {-6, 1, 5}));

    // So does a kinematic body moved by hand between two queries.
    SphereCollider* carried = Ball("Carried", nullptr, {0, 1, -5});
    carried->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
    Frames(1);
    carried->transform()->SetPosition({2, 1, -5});
    EXPECT_TRUE(FoundAt(carried, {2, 1, -5}));
    carried->transform()->SetPosition({4, 1, -5});
    EXPECT_TRUE(FoundAt(carried, {4, 1, -5}));
    Frames(1);
    EXPECT_TRUE(FoundAt(carried, {4, 1, -5}));
}

TEST_F(FollowTest, CollidersSwitchedOnAfterTheirObjectMovedAreWhereItIs) {
    SphereCollider* ball = Ball("Ball", nullptr, {0, 0, 0});
    ball->SetEnabled(false);
    ball->transform()->SetPosition({5, 0, 0});
    ball->SetEnabled(true);
    EXPECT_TRUE(FoundAt(ball, {5, 0, 0}));
    EXPECT_FALSE(FoundAt(ball, {0, 0, 0}));

    // An inactive child whose parent moved.
    Transform* holder = GameObject::Create("Holder")->transform();
    SphereCollider* child = Ball("Child", holder, {0, 0, 1});
    child->gameObject()->SetActive(false);
    holder->SetPosition({0, 0, 10});
    child->gameObject()->SetActive(true);
    EXPECT_LT(Lag(child), 1e-4f);

    // Two colliders on one object: switching one off keeps the other following.
    auto* second = ball->gameObject()->AddComponent<BoxCollider>();
    second->SetCenter({0, 2, 0});
    EXPECT_TRUE(FoundAt(second, {5, 2, 0}));
    ball->SetEnabled(false);
    ball->transform()->SetPosition({8, 0, 0});
    EXPECT_TRUE(FoundAt(second, {8, 2, 0}));
    ball->SetEnabled(true);
    EXPECT_TRUE(FoundAt(ball, {8, 0, 0}));

    // A moved object destroyed at once is gone before it was ever synced.
    ball->transform()->SetPosition({12, 0, 0});
    DestroyImmediate(ball->gameObject());
    EXPECT_FALSE(Physics::CheckSphere({12, 0, 0}, 3.0f));
}

struct SetterCase {
    const char* name;
    std::function<Collider*(GameObject*)> make;   // at the origin, not touching `probe`
    std::function<void(Collider*)> edit;          // through a setter, so that it does
    Vector3 probe;
};

class ShapeSetters : public FollowTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(ShapeSetters, AreSeenByTheNextQuery) {
    const SetterCase& c = GetParam();
    Collider* collider = c.make(GameObject::Create("Shape"));
    EXPECT_FALSE(Physics::CheckSphere(c.probe, 0.05f)) << "before";
    c.edit(collider);
    EXPECT_TRUE(Physics::CheckSphere(c.probe, 0.05f)) << "after";
}

template <class T>
T* As(Collider* c) {
    return static_cast<T*>(c);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShapeSetters,
    ::testing::Values(
        SetterCase{"BoxSize", [](GameObject* go) { return go->AddComponent<BoxCollider>(); },
                   [](Collider* c) { As<BoxCollider>(c)->SetSize({4, 1, 1}); }, {1.5f, 0, 0}},
        SetterCase{"BoxCenter", [](GameObject* go) { return go->AddComponent<BoxCollider>(); },
                   [](Collider* c) { As<BoxCollider>(c)->SetCenter({1.5f, 0, 0}); }, {1.5f, 0, 0}},
        SetterCase{"SphereRadius", [](GameObject* go) { return go->AddComponent<SphereCollider>(); },
                   [](Collider* c) { As<SphereCollider>(c)->SetRadius(2.0f); }, {1.5f, 0, 0}},
        SetterCase{"SphereCenter", [](GameObject* go) { return go->AddComponent<SphereCollider>(); },
                   [](Collider* c) { As<SphereCollider>(c)->SetCenter({0, 0, 1.5f}); }, {0, 0, 1.5f}},
        SetterCase{"CapsuleDirection", [](GameObject* go) { return go->AddComponent<CapsuleCollider>(); },
                   [](Collider* c) { As<CapsuleCollider>(c)->SetDirection(0); }, {0.9f, 0, 0}},
        SetterCase{"CapsuleHeight", [](GameObject* go) { return go->AddComponent<CapsuleCollider>(); },
                   [](Collider* c) { As<CapsuleCollider>(c)->SetHeight(4.0f); }, {0, 1.8f, 0}},
        SetterCase{"CapsuleRadius", [](GameObject* go) { return go->AddComponent<CapsuleCollider>(); },
                   [](Collider* c) { As<CapsuleCollider>(c)->SetRadius(1.0f); }, {0.9f, 0, 0}},
        SetterCase{"CharacterHeight", [](GameObject* go) { return go->AddComponent<CharacterController>(); },
                   [](Collider* c) { As<CharacterController>(c)->SetHeight(4.0f); }, {0, 1.8f, 0}},
        SetterCase{"CharacterCenter", [](GameObject* go) { return go->AddComponent<CharacterController>(); },
                   [](Collider* c) { As<CharacterController>(c)->SetCenter({0, 1.5f, 0}); }, {0, 2.3f, 0}},
        SetterCase{"TerrainSize",
                   [](GameObject* go) {
                       auto* terrain = go->AddComponent<TerrainCollider>();
                       terrain->SetHeights(2, 2, {1, 1, 1, 1});
                       return terrain;
                   },
                   [](Collider* c) { As<TerrainCollider>(c)->SetSize({1, 2, 1}); }, {0.5f, 1.97f, 0.5f}},
        SetterCase{"MeshConvex",
                   [](GameObject* go) {
                       // A closed tetrahedron: hollow as triangles, solid as a hull.
                       auto* mesh = go->AddComponent<MeshCollider>();
                       mesh->SetMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}}, {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3});
                       return mesh;
                   },
                   [](Collider* c) { As<MeshCollider>(c)->SetConvex(true); }, {0.3f, 0.3f, 0.3f}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(FollowTest, ASolidTurnedTriggerLetsABodyThrough) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    Eng().RunSeconds(0.5); // resting, not yet asleep
    ASSERT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    floor->GetComponent<Collider>()->SetIsTrigger(true);
    Eng().RunSeconds(1.0);
    EXPECT_LT(crate->transform()->position().y, -1.0f);
}

TEST_F(FollowTest, ABodysShapeSetterRebuildsTheBody) {
    Ground();
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    Eng().RunSeconds(1.0);
    ASSERT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    crate->GetComponent<BoxCollider>()->SetSize({1, 3, 1});
    Eng().RunSeconds(2.0);
    EXPECT_NEAR(crate->transform()->position().y, 1.5f, 0.05f);
}

} // namespace
