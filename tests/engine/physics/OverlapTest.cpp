// Sphere overlaps: every layer and trigger by default, masks and trigger options, and colliders
// that are switched off, deactivated, destroyed, moved or resized.

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"

#include <algorithm>
#include <array>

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
