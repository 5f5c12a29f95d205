// Colliders, bodies and character bodies placed by scene data.

#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestPaths.h"

using namespace engine;

namespace {

class PhysicsSceneDataTest : public brisal::test::EngineTest {
protected:
    // The data path has to be in the config before the engine is made, because the scene is then
    // loaded by name. One frame runs before any test looks objects up.
    void SetUp() override {
        EngineConfig config;
        config.dataPath = brisal::test::FixtureFolder("physics");
        MakeEngine(config);
        SceneManager::LoadScene("Colliders");
        Frames(1);
    }
};

TEST_F(PhysicsSceneDataTest, FieldsComeFromTheSceneAndTheShapesAreLive) {
    auto* volume = GameObject::Find("Pulse Volume")->GetComponent<SphereCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger());
    EXPECT_EQ(volume->radius(), 2.0f);
    auto* crate = GameObject::Find("Crate")->GetComponent<Rigidbody>();
    EXPECT_EQ(crate->mass, 3.0f);
    EXPECT_TRUE(crate->freezeRotation());
    auto* walker = GameObject::Find("Walker")->GetComponent<CharacterController>();
    EXPECT_EQ(walker->slopeLimit, 40.0f);
    // Checks only how many height samples arrived; the ray onto the hill below checks the surface
    // they form.
    EXPECT_EQ(GameObject::Find("Hill")->GetComponent<TerrainCollider>()->heights().size(), 4u);

    // The hub's query: every layer, triggers included; the layer-2 trigger is among them.
    auto found = Physics::OverlapSphere({0, 1, 0}, 3.7f);
    std::vector<std::string> names;
    for (Collider* c : found)
        names.push_back(c->gameObject()->name());
    // The comparison is exact, so the order counts and any other collider within 3.7 of the point
    // would fail it. The character controller is found like any other collider.
    EXPECT_EQ(names, (std::vector<std::string>{"Ground", "Pulse Volume", "Walker"}));

    // Each ray drops from y = 10, so the hit point's y is the height of the topmost surface there.
    // The asserts stop the test on a miss, before the hit's collider is read.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({9, 10, 9}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ramp");
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({-8, 10, 8}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Hill");
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f); // three quarters up a slope rising by 2
    ASSERT_TRUE(Physics::Raycast({4, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Pillar");
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
}

TEST_F(PhysicsSceneDataTest, TheEmptyMeshIsReportedByNameAndTheBodyFalls) {
    Eng().RunSeconds(3.0);
    EXPECT_EQ(log_.Count(LogLevel::Error, "Empty Rock"), 1);
    // The total equals the count for the named object, so nothing else in the scene logged an
    // error, and three seconds of steps did not repeat this one.
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    // The crate must have come to rest with its centre half a unit up, which also shows that the
    // faulty mesh did not stop the simulation.
    EXPECT_NEAR(GameObject::Find("Crate")->transform()->position().y, 0.5f, 0.05f);
}

} // namespace
