// The nearest-hit walks of the collider trees go nearest leaves first and stop past the nearest hit
// found, the wide colliders' leaves kept apart: their answers must be, to the bit, those of asking
// every collider of the world on its own. Scenes with every kind of shape, turned and scaled, wide
// slabs, triggers and layers, colliders that stand exactly where others stand (equal hits, which
// the older collider takes), and rays that start inside shapes.

#include "engine/math/QuaternionMath.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderTree.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayPrimitives.h"
#include "tests/engine/physics/PhysicsScene.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Bullet's answer for one shape: its nearest hit, the first reported of equal ones.
struct OneShape : btCollisionWorld::RayResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        fraction = result.m_hitFraction;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        return m_closestHitFraction;
    }
    btScalar fraction = 1;
    btVector3 normal;
};

class RayWalkTest : public brisal::test::PhysicsTest {
protected:
    // The nearest hit of a ray that stays inside the world's bounds (its length is then its
    // maximum distance), every collider asked on its own; no collider when none is hit.
    static RaycastHit EveryCollider(const Vector3& origin, const Vector3& direction, float maxDistance, int mask,
                                    bool triggers) {
        // As a query sees the world: with the moves since the last sync taken.
        Physics::SyncTransforms();
        PhysicsWorld* world = PhysicsWorld::Find();
        const Vector3 dir = direction / glm::length(direction);
        const btVector3 from = physics::ToBt(origin), to = physics::ToBt(origin + dir * maxDistance);
        Collider* best = nullptr;
        float bestFraction = 0.0f;
        btVector3 bestNormal(0, 0, 0);
        for (Collider* c : world->Colliders()) {
            if (!c->InWorld() || !c->Registered() || c->IsDestroyRequested() || (c->isTrigger() && !triggers) ||
                !((static_cast<uint32_t>(mask) >> c->gameObject()->layer()) & 1u) || c->ContainsPoint(origin))
                continue;
            btCollisionObject* object = c->CollisionObject();
            float fraction = 0.0f;
            btVector3 normal;
            const auto primitive = physics::RayTestPrimitive(*object, from, to, fraction, normal);
            if (primitive == physics::RayPrimitiveResult::Miss)
                continue;
            if (primitive == physics::RayPrimitiveResult::NotPrimitive) {
                OneShape shape;
                btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                                btTransform(btMatrix3x3::getIdentity(), to), object,
                                                object->getCollisionShape(), object->getWorldTransform(), shape);
                if (!shape.hasHit())
                    continue;
                fraction = shape.fraction;
                normal = shape.normal;
            }
            if (best && (fraction > bestFraction || (fraction == bestFraction && c->Sequence() > best->Sequence())))
                continue;
            best = c;
            bestFraction = fraction;
            bestNormal = normal;
        }
        RaycastHit hit;
        if (!best)
            return hit;
        hit.collider = best;
        hit.distance = bestFraction * maxDistance;
        hit.point = origin + dir * hit.distance;
        const Vector3 n = physics::FromBt(bestNormal);
        hit.normal = glm::length(n) > 1e-12f ? n / glm::length(n) : -dir;
        return hit;
    }

    // Two specks far out, so that the world's bounds reach past every ray of these tests.
    void WidenTheWorld() {
        Box("FarLow", {-60, -30, -60}, {0.1f, 0.1f, 0.1f});
        Box("FarHigh", {60, 40, 60}, {0.1f, 0.1f, 0.1f});
    }

    static void ExpectSame(const RaycastHit& walked, bool any, const RaycastHit& every, const std::string& what) {
        ASSERT_EQ(any, every.collider.Get() != nullptr) << what;
        if (!any)
            return;
        EXPECT_EQ(walked.collider.Get(), every.collider.Get()) << what;
        EXPECT_EQ(walked.distance, every.distance) << what;
        EXPECT_EQ(walked.point, every.point) << what;
        EXPECT_EQ(walked.normal, every.normal) << what;
    }

    // Boxes (some turned), balls, capsules and ramps Bullet answers for, over a floor, and a few
    // wide slabs (kept apart from the others' tree); a third of them twice over at the very same
    // place, the copy joining later; some triggers, some on layer 3.
    void Crowd(std::mt19937& rng, int count) {
        WidenTheWorld();
        Ground();
        for (int i = 0; i < 4; ++i) {
            GameObject* slab = Box("Slab" + std::to_string(i), {-6.0f + 4.0f * float(i), 0.5f + float(i), 0}, {18, 0.3f, 17});
            slab->transform()->SetRotation(QuaternionMath::Euler(0, 20.0f * float(i), i == 3 ? 10.0f : 0.0f));
            things_.push_back(slab);
        }
        std::uniform_real_distribution<float> across(-12.0f, 12.0f), up(0.0f, 5.0f), size(0.3f, 3.0f), turn(0, 360);
        for (int i = 0; i < count; ++i) {
            const Vector3 at{across(rng), up(rng), across(rng)};
            const Vector3 sizes{size(rng), size(rng), size(rng)};
            const Quaternion turned = QuaternionMath::Euler(turn(rng), turn(rng), turn(rng));
            const bool trigger = i % 5 == 1;
            const int layer = i % 7 == 3 ? 3 : 0;
            for (int copy = 0; copy < (i % 3 == 0 ? 2 : 1); ++copy) {
                const std::string name = "Thing" + std::to_string(i) + "." + std::to_string(copy);
                GameObject* go = nullptr;
                switch (i % 4) {
                case 0:
                    go = Box(name, at, sizes, layer, trigger);
                    go->transform()->SetRotation(turned);
                    break;
                case 1:
                    go = Sphere(name, at, sizes.x * 0.5f, layer, trigger);
                    break;
                case 2: {
                    go = GameObject::Create(name);
                    go->SetLayer(layer);
                    go->transform()->SetPosition(at);
                    go->transform()->SetRotation(turned);
                    auto* capsule = go->AddComponent<CapsuleCollider>();
                    capsule->SetRadius(sizes.x * 0.3f);
                    capsule->SetHeight(sizes.y * 2.0f);
                    capsule->SetIsTrigger(trigger);
                    break;
                }
                default: {
                    go = GameObject::Create(name);
                    go->SetLayer(layer);
                    go->transform()->SetPosition(at);
                    go->transform()->SetLocalScale(sizes * 0.5f);
                    auto* ramp = go->AddComponent<MeshCollider>();
                    ramp->SetMesh({{0, 0, 0}, {0, 0, 4}, {4, 2, 4}, {4, 2, 0}}, {0, 1, 2, 0, 2, 3});
                    ramp->SetIsTrigger(trigger && i % 2);
                    break;
                }
                }
                things_.push_back(go);
            }
        }
    }

    // Random rays inside the world's bounds; some start inside the crowd's shapes, some run along
    // the floor's top, where the boxes' faces and the floor meet.
    void ExpectRaysAsEveryCollider(std::mt19937& rng, int rays, const std::string& when) {
        std::uniform_real_distribution<float> across(-12.0f, 12.0f), up(-0.5f, 6.0f), length(0.5f, 12.0f);
        const std::array<int, 3> masks = {Physics::AllLayers, Physics::DefaultRaycastLayers, ~(1 << 3)};
        for (int i = 0; i < rays; ++i) {
            Vector3 origin{across(rng), up(rng), across(rng)};
            Vector3 toward{across(rng), up(rng), across(rng)};
            if (i % 10 == 0)
                origin.y = toward.y = 0.0f;
            const Vector3 direction = toward - origin;
            if (glm::length(direction) < 1e-3f)
                continue;
            const float max = length(rng);
            const int mask = masks[static_cast<size_t>(i) % masks.size()];
            for (bool triggers : {false, true}) {
                const auto interaction = triggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
                const std::string what = when + " ray " + std::to_string(i) + (triggers ? " with triggers" : "");
                const RaycastHit every = EveryCollider(origin, direction, max, mask, triggers);
                RaycastHit hit;
                ExpectSame(hit, Physics::Raycast(origin, direction, hit, max, mask, interaction), every, what);
                EXPECT_EQ(Physics::Raycast(origin, direction, max, mask, interaction), every.collider.Get() != nullptr)
                    << what;
                if (HasFailure())
                    return;
            }
        }
    }

    std::vector<GameObject*> things_;
};

TEST_F(RayWalkTest, NearestHitsAreEveryCollidersOwnThroughMovesAndSwitches) {
    std::mt19937 rng(23);
    Crowd(rng, 90);
    ExpectRaysAsEveryCollider(rng, 600, "at rest");

    // Moves inside and out of the moved leaves, turns, trigger switches, colliders leaving.
    std::uniform_real_distribution<float> across(-12.0f, 12.0f), up(0.0f, 5.0f);
    for (int step = 0; step < 15; ++step)
        for (size_t i = 0; i < things_.size(); i += 3) {
            Transform* t = things_[i]->transform();
            t->SetPosition(t->position() + Vector3(0.08f, 0.03f, -0.06f));
            t->SetRotation(QuaternionMath::Euler(0.0f, 11.0f * float(step), 5.0f));
        }
    for (size_t i = 1; i < things_.size(); i += 4)
        things_[i]->transform()->SetPosition({across(rng), up(rng), across(rng)});
    for (size_t i = 2; i < things_.size(); i += 6) {
        auto* c = things_[i]->GetComponent<Collider>();
        c->SetIsTrigger(!c->isTrigger());
    }
    for (size_t i = 5; i < things_.size(); i += 11)
        things_[i]->SetActive(false);
    ExpectRaysAsEveryCollider(rng, 600, "after moves");
}

TEST_F(RayWalkTest, EqualHitsGoToTheOlderColliderAtAnyDistance) {
    // Rows of walls, each three times over at the same place; the rays cross several rows, so
    // the nearest row's trio is found with farther rows met before and after it in the walk.
    WidenTheWorld();
    std::vector<GameObject*> oldest;
    for (int row = 0; row < 8; ++row) {
        for (int copy = 0; copy < 3; ++copy) {
            GameObject* wall = Box("Wall" + std::to_string(row) + "." + std::to_string(copy),
                                   {0, 1, 2.0f + 1.5f * float(row)}, {6, 2, 0.2f});
            if (copy == 0)
                oldest.push_back(wall);
        }
    }
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> side(-2.5f, 2.5f), height(0.2f, 1.8f);
    for (int i = 0; i < 100; ++i) {
        const Vector3 from{side(rng), height(rng), -1.0f};
        const Vector3 to{side(rng), height(rng), 14.0f};
        const std::string what = "ray " + std::to_string(i);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Linecast(from, to, hit)) << what;
        EXPECT_EQ(hit.collider->gameObject(), oldest[0]) << what;
        ExpectSame(hit, true, EveryCollider(from, to - from, glm::length(to - from), Physics::AllLayers, true), what);
        // From between the rows, the next row's oldest wall.
        const Vector3 between = from + Vector3(0, 0, 4.75f);
        ASSERT_TRUE(Physics::Linecast(between, to + Vector3(0, 0, 4.75f), hit)) << what;
        EXPECT_EQ(hit.collider->gameObject(), oldest[2]) << what;
    }
}

TEST(ColliderTreeRay, CrossesABoxAsBulletsBroadphaseTestDoes) {
    // Rays along an axis and slanted, from inside and outside; boxes ordinary, flat, inverted and
    // with NaN sides; the answer and, where it crosses, the entry must be Bullet's to the bit.
    std::mt19937 rng(41);
    std::uniform_real_distribution<float> at(-20.0f, 20.0f), size(0.0f, 6.0f);
    std::uniform_int_distribution<int> kind(0, 9);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    int crossed = 0;
    for (int i = 0; i < 20000; ++i) {
        btVector3 from(at(rng), at(rng), at(rng)), to(at(rng), at(rng), at(rng));
        if (kind(rng) < 3) { // along an axis
            to = from;
            to[i % 3] += at(rng);
        }
        if ((to - from).length() < 1e-3f)
            continue;
        btVector3 low(at(rng), at(rng), at(rng));
        btVector3 high = low + btVector3(size(rng), size(rng), size(rng));
        switch (kind(rng)) {
        case 0: // the segment's start inside
            low = from - btVector3(1, 1, 1);
            high = from + btVector3(1, 1, 1);
            break;
        case 1: // flat
            high.setY(low.y());
            break;
        case 2: // inverted on one axis
            std::swap(low[i % 3], high[i % 3]);
            break;
        case 3:
            low[i % 3] = nan;
            break;
        default:
            break;
        }
        btDbvtNode node{};
        node.volume = btDbvtVolume::FromMM(low, high);
        const ColliderTree::Ray ray(from, to);
        btScalar entry = 0;
        const bool crosses = ray.Crosses(node, entry);

        btVector3 dir = to - from;
        dir.normalize();
        btVector3 inverse;
        unsigned int signs[3];
        for (int axis = 0; axis < 3; ++axis) {
            inverse[axis] = dir[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[axis];
            signs[axis] = inverse[axis] < btScalar(0);
        }
        const btVector3 bounds[2] = {node.volume.Mins(), node.volume.Maxs()};
        btScalar bulletEntry = 1;
        const bool bullet = btRayAabb2(from, inverse, signs, bounds, bulletEntry, 0, dir.dot(to - from));
        ASSERT_EQ(crosses, bullet) << "ray " << i;
        if (crosses) {
            EXPECT_EQ(entry, bulletEntry) << "ray " << i;
            ++crossed;
        }
    }
    EXPECT_GT(crossed, 1000);
}

} // namespace
