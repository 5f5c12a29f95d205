// The unload of a scene of very many colliders takes them out of the physics world at once: what
// stays (objects of other scenes, bodies) goes on colliding, being hit by rays and touching
// triggers, and what went is found by nothing.

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/physics/PhysicsScene.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class LargeUnloadTest : public brisal::test::PhysicsTest {};

TEST_F(LargeUnloadTest, WhatStaysOfTheWorldPlaysOnAndWhatWentIsFoundByNothing) {
    // Objects of the persistent scene stay: a floor below the tiles, a trigger beside it, and a
    // crate that first lands on the tiles. A moved tile has had its pairs looked for as well.
    GameObject* floor = Box("Floor", {0, -5.5f, 0}, {40, 1, 40});
    GameObject* zone = Box("Zone", {30, -5, 0}, {4, 4, 4}, 0, true);
    GameObject* crate = Box("Crate", {0.5f, 3, 0.5f}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    for (GameObject* kept : {floor, zone, crate})
        DontDestroyOnLoad(kept);
    const int tiles = 20'000;
    std::vector<GameObject*> made;
    for (int i = 0; i < tiles; ++i)
        made.push_back(
            Box("Tile" + std::to_string(i), {float(i % 200) - 100.0f, -0.5f, float(i / 200) - 50.0f}, {1, 1, 1}));
    made[0]->transform()->SetPosition({-100, -0.25f, -50});
    Eng().RunSeconds(2.0f);
    ASSERT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);

    SceneManager::UnloadSceneAsync(made[0]->scene());
    Frames(1);
    btDiscreteDynamicsWorld& bullet = PhysicsWorld::Find()->Bullet();
    EXPECT_EQ(bullet.getNumCollisionObjects(), 4) << "the floor, the zone, the crate's collider and its body";
    const auto& sets = static_cast<btDbvtBroadphase*>(bullet.getBroadphase())->m_sets;
    EXPECT_EQ(sets[0].m_leaves + sets[1].m_leaves, 4);
    EXPECT_EQ(PhysicsWorld::Find()->Colliders().size(), 3u);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-10.25f, 10, 10.25f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), floor) << "the tiles are gone from the rays' tree";
    std::vector<Ref<Collider>> found;
    Physics::OverlapSphere({30, -5, 0}, 1.0f, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject(), zone) << "the trigger is kept";
    Eng().RunSeconds(3.0f);
    EXPECT_NEAR(crate->transform()->position().y, -4.5f, 0.05f) << "the crate falls to the floor that stayed";
}

} // namespace
