// Nearest-hit rays walk the world's trees of solid colliders and of triggers (the latter only when
// triggers may answer): they must answer as Bullet's walk over everything does (RaycastAll's nearest),
// and follow moves, trigger switches and colliders leaving the world.

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"

#include <random>
#include <vector>

using namespace engine;

namespace {


class NearestRayTest : public brisal::test::PhysicsTest {
protected:
    // The nearest hit of the whole walk, or a hit with no collider.
    static RaycastHit NearestOfAll(const Vector3& origin, const Vector3& dir, float length,
                                   QueryTriggerInteraction triggers) {
        auto hits = Physics::RaycastAll(origin, dir, length, Physics::AllLayers, triggers);
        return hits.empty() ? RaycastHit{} : hits.front();
    }

    // `count` boxes and balls scattered over the ground; `trigger(i)` says which are triggers.
    template <class IsTrigger>
    std::vector<GameObject*> Scatter(std::mt19937& rng, int count, IsTrigger trigger) {
        std::uniform_real_distribution<float> across(-10.0f, 10.0f), up(0.0f, 4.0f), size(0.3f, 2.0f);
        std::vector<GameObject*> objects;
        for (int i = 0; i < count; ++i) {
            const Vector3 at{across(rng), up(rng), across(rng)};
            objects.push_back(i % 2 ? Box("Box" + std::to_string(i), at, {size(rng), size(rng), size(rng)}, 0, trigger(i))
                                    : Sphere("Ball" + std::to_string(i), at, size(rng) * 0.5f, 0, trigger(i)));
        }
        return objects;
    }

    static void ExpectSameAnswers(std::mt19937& rng, int rays, const char* when) {
        std::uniform_real_distribution<float> across(-12.0f, 12.0f), up(-1.0f, 6.0f), length(1.0f, 30.0f);
        for (int i = 0; i < rays; ++i) {
            const Vector3 origin{across(rng), up(rng), across(rng)};
            const Vector3 target{across(rng), up(rng), across(rng)};
            const Vector3 dir = target - origin;
            const float max = length(rng);
            for (auto triggers : {QueryTriggerInteraction::Ignore, QueryTriggerInteraction::Collide}) {
                RaycastHit nearest;
                const bool any = Physics::Raycast(origin, dir, nearest, max, Physics::AllLayers, triggers);
                const RaycastHit all = NearestOfAll(origin, dir, max, triggers);
                ASSERT_EQ(any, all.collider.Get() != nullptr) << when << " ray " << i;
                if (!any)
                    continue;
                EXPECT_EQ(nearest.collider.Get(), all.collider.Get()) << when << " ray " << i;
                EXPECT_EQ(nearest.distance, all.distance) << when << " ray " << i;
                EXPECT_EQ(nearest.normal, all.normal) << when << " ray " << i;
            }
        }
    }
};

TEST_F(NearestRayTest, AnswersAsTheWalkOverEveryColliderThroughMovesAndSwitches) {
    Ground();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(-10.0f, 10.0f), up(0.0f, 4.0f);
    // Most of them triggers, as in the regions the rays are cast in.
    std::vector<GameObject*> objects = Scatter(rng, 60, [](int i) { return i % 3 != 0; });
    // A surface Bullet answers for, not the closed-form tests.
    auto* ramp = GameObject::Create("Ramp")->AddComponent<MeshCollider>();
    ramp->transform()->SetPosition({-4, 0, -4});
    ramp->SetMesh({{0, 0, 0}, {0, 0, 8}, {8, 4, 8}, {8, 4, 0}}, {0, 1, 2, 0, 2, 3});
    ExpectSameAnswers(rng, 300, "at rest");

    // Small steps (inside the moved leaves) and long jumps (out of them), turns included.
    for (int step = 0; step < 20; ++step)
        for (size_t i = 0; i < objects.size(); i += 4) {
            Transform* t = objects[i]->transform();
            t->SetPosition(t->position() + Vector3(0.07f, 0.02f, -0.05f));
            t->SetEulerAngles({0.0f, 9.0f * float(step), 0.0f});
        }
    for (size_t i = 1; i < objects.size(); i += 5)
        objects[i]->transform()->SetPosition({across(rng), up(rng), across(rng)});
    ExpectSameAnswers(rng, 300, "after moves");

    for (size_t i = 0; i < objects.size(); i += 7) {
        auto* c = objects[i]->GetComponent<Collider>();
        c->SetIsTrigger(!c->isTrigger());
    }
    for (size_t i = 2; i < objects.size(); i += 9)
        objects[i]->SetActive(false);
    objects[4]->transform()->SetLocalScale({3, 3, 3});
    ExpectSameAnswers(rng, 300, "after switches");
}

TEST_F(NearestRayTest, AnswersAsTheWalkOverEveryColliderWhenMovesComeBetweenQueries) {
    Ground();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> across(-10.0f, 10.0f), up(0.0f, 4.0f);
    std::vector<GameObject*> objects = Scatter(rng, 40, [](int i) { return i % 3 == 0; });
    // A moved collider's leaf waits for the next ray: moves synced by queries that walk no tree
    // (overlaps, explicit syncs) pile up, and some of the colliders waiting switch or leave.
    std::uniform_int_distribution<size_t> pick(0, objects.size() - 1);
    for (int round = 0; round < 30; ++round) {
        for (int sync = 0; sync < 3; ++sync) {
            for (int m = 0; m < 6; ++m) {
                Transform* t = objects[pick(rng)]->transform();
                const bool jump = m == 0;
                t->SetPosition(jump ? Vector3(across(rng), up(rng), across(rng))
                                    : t->position() + Vector3(0.05f, 0.01f, -0.04f));
            }
            if (sync == 0)
                Physics::OverlapSphere({0, 1, 0}, 3.0f);
            else
                Physics::SyncTransforms();
        }
        GameObject* changed = objects[pick(rng)];
        changed->transform()->SetPosition({across(rng), up(rng), across(rng)});
        Physics::SyncTransforms();
        switch (round % 3) {
        case 0: {
            auto* c = changed->GetComponent<Collider>();
            c->SetIsTrigger(!c->isTrigger());
            break;
        }
        case 1:
            changed->SetActive(!changed->activeSelf());
            break;
        default: // gone for good: its place in the tree's list of moved colliders with it
            if (objects.size() > 20) {
                std::erase(objects, changed);
                DestroyImmediate(changed);
                pick = std::uniform_int_distribution<size_t>(0, objects.size() - 1);
            }
            break;
        }
        ExpectSameAnswers(rng, 8, ("round " + std::to_string(round)).c_str());
    }
}

TEST_F(NearestRayTest, EqualHitsGoToTheOlderColliderWhateverOrderTheWalkMeetsThem) {
    // Stacked floors Bullet answers for, hit at the very same distance: the walk meets them in
    // an order that follows the tree's history of moves.
    std::vector<GameObject*> floors;
    for (int i = 0; i < 6; ++i) {
        auto* floor = GameObject::Create("Floor" + std::to_string(i))->AddComponent<MeshCollider>();
        floor->SetMesh({{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}}, {0, 1, 2, 0, 2, 3});
        floors.push_back(floor->gameObject());
    }
    const Vector3 from{0.3f, 5, 0.2f}, down{0, -1, 0};
    for (size_t moved = 0; moved < floors.size(); ++moved) {
        SCOPED_TRACE(moved);
        // Each goes away and comes back, with a ray and without one between.
        floors[moved]->transform()->SetPosition({30, 0, 0});
        if (moved % 2)
            Physics::Raycast(from, down, 20.0f);
        floors[moved]->transform()->SetPosition({0, 0, 0});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(from, down, hit, 20.0f));
        EXPECT_EQ(hit.collider->gameObject(), floors[0]);
        EXPECT_EQ(hit.collider.Get(), Physics::RaycastAll(from, down, 20.0f).front().collider.Get());
    }
}

TEST_F(NearestRayTest, AFanOfLinesAnswersAsEachLineAloneAndStopsAtTheFirstNearHit) {
    Ground();
    std::mt19937 rng(23);
    Scatter(rng, 40, [](int i) { return i % 4 == 0; });
    // Two walls in the same place: every line through them hits both at once, and the older
    // one must answer whichever the shared walk meets first.
    Box("WallA", {0, 1, 0}, {6, 2, 0.4f});
    Box("WallB", {0, 1, 0}, {6, 2, 0.4f});
    std::uniform_real_distribution<float> across(-12.0f, 12.0f), up(-1.0f, 6.0f), spread(-0.6f, 0.6f);
    for (int fan = 0; fan < 120; ++fan) {
        SCOPED_TRACE(fan);
        const Vector3 from{across(rng), up(rng), across(rng)};
        const Vector3 centre = fan % 3 ? Vector3(across(rng), up(rng), across(rng)) : Vector3(-from.x, 1.0f, -from.z);
        auto near = [&] { return centre + Vector3(spread(rng), spread(rng), spread(rng)); };
        // More lines than one shared walk takes; one end is the start itself, a line of no
        // length, which no Linecast answers.
        const Vector3 ends[] = {near(), near(), near(), near(), from, near(), near(), near(), near(), near()};
        const auto triggers = fan % 2 ? QueryTriggerInteraction::Ignore : QueryTriggerInteraction::Collide;
        // Never stopping, stopping at any hit, and stopping within a few metres.
        for (const float stop : {-1.0f, Physics::Infinity, 4.0f}) {
            RaycastHit hits[std::size(ends)];
            const int cast = Physics::LinecastFan(from, ends, hits, stop, Physics::AllLayers, triggers);
            int expected = 0;
            for (const Vector3& end : ends) {
                RaycastHit alone;
                const bool any = Physics::Linecast(from, end, alone, Physics::AllLayers, triggers);
                const RaycastHit& got = hits[expected++];
                ASSERT_EQ(any, got.collider.Get() != nullptr) << "line " << expected - 1;
                if (any) {
                    EXPECT_EQ(got.collider.Get(), alone.collider.Get());
                    EXPECT_EQ(got.distance, alone.distance);
                    EXPECT_EQ(got.point, alone.point);
                    EXPECT_EQ(got.normal, alone.normal);
                }
                if (any && alone.distance <= stop)
                    break;
            }
            EXPECT_EQ(cast, expected);
        }
    }
}

TEST_F(NearestRayTest, FollowsTheColliderAtOnce) {
    Ground();
    GameObject* wall = Box("Wall", {0, 1, 0}, {1, 2, 1});
    RaycastHit hit;
    const auto across = [&hit](float z) {
        return Physics::Linecast({-5, 1, z}, {5, 1, z}, hit, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore);
    };
    ASSERT_TRUE(across(0));
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);

    // Far off: it is seen where it went, not where its leaf was.
    wall->transform()->SetPosition({0, 1, 8});
    EXPECT_FALSE(across(0));
    ASSERT_TRUE(across(8));

    // A trigger switch counts before the next sync, as the filter reads the switch itself.
    Physics::SetAutoSyncTransforms(false);
    wall->GetComponent<Collider>()->SetIsTrigger(true);
    EXPECT_FALSE(across(8));
    wall->GetComponent<Collider>()->SetIsTrigger(false);
    EXPECT_TRUE(across(8));
    Physics::SetAutoSyncTransforms(true);

    wall->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(across(8));
    wall->GetComponent<Collider>()->SetEnabled(true);
    EXPECT_TRUE(across(8));
    Destroy(wall);
    Frames(1);
    EXPECT_FALSE(across(8));
}

} // namespace
