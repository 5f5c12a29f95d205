// Sphere overlaps: every layer and trigger by default, masks and trigger options, and colliders
// that are switched off, deactivated, destroyed, moved or resized.

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace engine;

namespace {

std::vector<std::string> Names(const std::vector<Ref<Collider>>& found) {
    std::vector<std::string> names;
    for (Collider* c : found)
        names.push_back(c->gameObject()->name());
    return names;
}

class OverlapTest : public brisal::test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground();
        Sphere("Ball", {0, 1, 0}, 0.5f);
        Box("Volume", {2, 1, 0}, {1, 1, 1}, 0, true);
        Sphere("Marker", {0, 1, 2}, 0.5f, 2);
        Sphere("Far", {0, 1, 10}, 0.5f, 12);
    }
};

TEST_F(OverlapTest, FindsEveryLayerAndTriggersInJoinOrder) {
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 1, 0}, 3.0f)),
              (std::vector<std::string>{"Ground", "Ball", "Volume", "Marker"}));
}

TEST_F(OverlapTest, MaskAndTriggerOptionNarrowTheResult) {
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 1, 0}, 3.0f, ~(1 << 8))),
              (std::vector<std::string>{"Ball", "Volume", "Marker"}));
    EXPECT_EQ(
        Names(Physics::OverlapSphere({0, 1, 0}, 3.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
        (std::vector<std::string>{"Ground", "Ball", "Marker"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 1, 10}, 1.0f, 1 << 12)), (std::vector<std::string>{"Far"}));
    EXPECT_TRUE(Physics::CheckSphere({0, 1, 10}, 1.0f, 1 << 12));
    EXPECT_FALSE(Physics::CheckSphere({0, 5, 10}, 1.0f));
}

TEST_F(OverlapTest, TouchingCountsAndAGapDoesNot) {
    // Ball spans 0.5 .. 1.5 in y; the probe sits above it.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 2.5f, 0}, 0.999f, 1)).size(), 0u);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 2.5f, 0}, 1.001f, 1)), (std::vector<std::string>{"Ball"}));
    // A probe wholly inside the trigger box still finds it.
    EXPECT_EQ(Names(Physics::OverlapSphere({2, 1, 0}, 0.1f)), (std::vector<std::string>{"Volume"}));
}

TEST_F(OverlapTest, DisabledInactiveAndDestroyedCollidersAreNotFound) {
    GameObject* ball = GameObject::Find("Ball");
    GameObject* volume = GameObject::Find("Volume");
    GameObject* marker = GameObject::Find("Marker");
    ball->GetComponent<Collider>()->SetEnabled(false);
    volume->SetActive(false);
    Destroy(marker);
    // Destroy takes effect at the end of the frame; the query already leaves it out.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 1, 0}, 3.0f)), (std::vector<std::string>{"Ground"}));
    Frames(1);
    EXPECT_EQ(GameObject::Find("Marker"), nullptr);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 1, 0}, 3.0f)), (std::vector<std::string>{"Ground"}));

    // Back on: found again, now after the ground in join order.
    ball->GetComponent<Collider>()->SetEnabled(true);
    volume->SetActive(true);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 1, 0}, 3.0f)),
              (std::vector<std::string>{"Ground", "Ball", "Volume"}));
}

TEST_F(OverlapTest, ResultsReadNullOnceTheirColliderIsDestroyed) {
    auto found = Physics::OverlapSphere({0, 1, 10}, 0.9f);
    ASSERT_EQ(found.size(), 1u);
    Destroy(found[0]->gameObject());
    Frames(1);
    EXPECT_EQ(found[0].Get(), nullptr);
}

TEST_F(OverlapTest, ChildCollidersFollowTheirParent) {
    auto* holder = GameObject::Create("Holder");
    auto* child = Sphere("Child", {0, 0, 0}, 0.25f, 0);
    child->transform()->SetParent(holder->transform(), false);
    child->transform()->SetLocalPosition({0, 0, 1});
    holder->transform()->SetPosition({-8, 1, -8});
    EXPECT_EQ(Names(Physics::OverlapSphere({-8, 1, -7}, 0.3f, 1)), (std::vector<std::string>{"Child"}));
    holder->transform()->SetEulerAngles({0, 90, 0}); // the child swings to +X of the holder
    EXPECT_TRUE(Physics::OverlapSphere({-8, 1, -7}, 0.3f, 1).empty());
    EXPECT_EQ(Names(Physics::OverlapSphere({-7, 1, -8}, 0.3f, 1)), (std::vector<std::string>{"Child"}));
}

TEST_F(OverlapTest, SteadilyMovingCollidersAreFoundWhereTheyAre) {
    // Small steps mostly stay inside the box the broadphase keeps ahead of a mover, a jump leaves
    // it; a falling body makes the fixed steps run the broadphase's own bookkeeping in between.
    GameObject* crate = Box("Crate", {10, 5, 10}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    GameObject* walker = Sphere("Walker", {-10, 1, -10}, 0.1f, 3);
    GameObject* turner = Box("Turner", {-10, 1, 5}, {4, 0.2f, 0.2f}, 3);
    const int mask = 1 << 3;
    for (int i = 1; i <= 60; ++i) {
        const Vector3 at(-10.0f + 0.1f * float(i), 1.0f, -10.0f);
        walker->transform()->SetPosition(at);
        turner->transform()->SetEulerAngles({0, 3.0f * float(i), 0});
        const float turn = glm::radians(3.0f * float(i));
        const Vector3 tip = Vector3(-10, 1, 5) + 1.9f * Vector3(std::cos(turn), 0, -std::sin(turn));
        ASSERT_EQ(Names(Physics::OverlapSphere(at, 0.05f, mask)), (std::vector<std::string>{"Walker"})) << i;
        ASSERT_TRUE(Physics::OverlapSphere(at - Vector3(0.3f, 0, 0), 0.1f, mask).empty()) << i;
        ASSERT_EQ(Names(Physics::OverlapSphere(tip, 0.05f, mask)), (std::vector<std::string>{"Turner"})) << i;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 5, 0), {0, -1, 0}, hit, 10.0f, mask)) << i;
        EXPECT_EQ(hit.collider->gameObject(), walker) << i;
        if (i % 3 == 0)
            Frames(1);
    }
    // Left alone for a few steps, the walker is still found where it stopped.
    for (int i = 0; i < 3; ++i) {
        Frames(2);
        EXPECT_EQ(Names(Physics::OverlapSphere({-4, 1, -10}, 0.05f, mask)),
                  (std::vector<std::string>{"Walker"}));
        walker->transform()->SetPosition({-4, 1, -10 + 0.1f * float(i % 2)});
        walker->transform()->SetPosition({-4, 1, -10});
    }
    walker->transform()->SetPosition({15, 1, -15}); // a jump
    EXPECT_TRUE(Physics::OverlapSphere({-4, 1, -10}, 0.5f, mask).empty());
    EXPECT_EQ(Names(Physics::OverlapSphere({15, 1, -15}, 0.05f, mask)), (std::vector<std::string>{"Walker"}));
    EXPECT_LT(crate->transform()->position().y, 5.0f);
}

TEST_F(OverlapTest, CallerKeptListsAreRefilled) {
    // A kept list is cleared first and its storage reused.
    std::vector<Ref<Collider>> kept(6);
    Physics::OverlapSphere({0, 1, 0}, 3.0f, kept);
    EXPECT_EQ(Names(kept), (std::vector<std::string>{"Ground", "Ball", "Volume", "Marker"}));
    const Ref<Collider>* storage = kept.data();
    Physics::OverlapSphere({0, 1, 10}, 0.9f, kept, Physics::AllLayers, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(Names(kept), (std::vector<std::string>{"Far"}));
    EXPECT_EQ(kept.data(), storage);
    Physics::OverlapSphere({0, 5, 10}, 0.5f, kept);
    EXPECT_TRUE(kept.empty());

    // A fixed buffer takes the first colliders in join order and tells how many it holds.
    std::array<Ref<Collider>, 2> buffer;
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 0}, 3.0f, buffer), 2);
    EXPECT_EQ(Names({buffer.begin(), buffer.end()}), (std::vector<std::string>{"Ground", "Ball"}));
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 0}, 3.0f, buffer, ~(1 << 8) & ~(1 << 2),
                                             QueryTriggerInteraction::Ignore),
              1);
    EXPECT_EQ(buffer[0]->gameObject()->name(), "Ball");
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 5, 10}, 0.5f, buffer), 0);
}

TEST_F(OverlapTest, MeshWithoutTrianglesIsSkippedWithOneError) {
    auto* go = GameObject::Create("Broken Rock");
    go->transform()->SetPosition({0, 1, 0});
    auto* mesh = go->AddComponent<MeshCollider>();
    auto names = Names(Physics::OverlapSphere({0, 1, 0}, 3.0f));
    EXPECT_EQ(log_.Count(LogLevel::Error, "Broken Rock"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Broken Rock"), 0);
    Frames(3);
    // Rescaling or switching it off and on rebuilds the same broken mesh without a new error.
    go->transform()->SetLocalScale({2, 2, 2});
    mesh->SetEnabled(false);
    mesh->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(log_.Count(LogLevel::Error, "Broken Rock"), 1);
    // Given triangles later, it joins.
    mesh->SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}}, {0, 1, 2});
    names = Names(Physics::OverlapSphere({0, 1, 0}, 0.2f));
    EXPECT_EQ(std::count(names.begin(), names.end(), "Broken Rock"), 1);
}

} // namespace
