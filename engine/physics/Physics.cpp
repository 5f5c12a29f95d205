#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayPrimitives.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

using physics::FromBt;
using physics::ToBt;

namespace {

// Which colliders one query may report.
struct QueryFilter {
    int layerMask;
    bool hitTriggers;

    bool Accepts(const Collider* c) const {
        if (!c->Registered() || c->IsDestroyRequested())
            return false;
        if (c->isTrigger() && !hitTriggers)
            return false;
        return (static_cast<uint32_t>(layerMask) >> c->gameObject()->layer()) & 1u;
    }

    const Collider* ColliderOf(btBroadphaseProxy* proxy) const {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() != PhysicsWorld::kColliderTag)
            return nullptr;
        auto* c = static_cast<const Collider*>(object->getUserPointer());
        return Accepts(c) ? c : nullptr;
    }
};

QueryFilter MakeFilter(const PhysicsWorld& world, int mask, QueryTriggerInteraction triggers) {
    bool hit = triggers == QueryTriggerInteraction::Collide ||
               (triggers == QueryTriggerInteraction::UseGlobal && world.queriesHitTriggers);
    return QueryFilter{mask, hit};
}

// Reports every accepted collider along the ray; the caller keeps the nearest per collider.
class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    struct Hit {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };

    RayCallback(const QueryFilter& filter, const Vector3& origin, const btVector3& from, const btVector3& to,
                bool all)
        : filter_(filter), origin_(origin), from_(from), to_(to), all_(all) {
        m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        m_collisionFilterMask = PhysicsWorld::kColliderGroup;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* c = filter_.ColliderOf(proxy);
        // A ray that starts inside a solid convex shape does not see it (as in the usual engines).
        if (!c || c->ContainsPoint(origin_))
            return false;
        // Boxes, spheres and capsules are answered here in closed form; Bullet tests the rest.
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        float fraction = 0.0f;
        btVector3 normal;
        switch (physics::RayTestPrimitive(*object, from_, to_, fraction, normal)) {
        case physics::RayPrimitiveResult::NotPrimitive:
            return true;
        case physics::RayPrimitiveResult::Miss:
            return false;
        case physics::RayPrimitiveResult::Hit:
            break;
        }
        hits.push_back({const_cast<Collider*>(c), fraction, normal});
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        auto* collider = static_cast<Collider*>(result.m_collisionObject->getUserPointer());
        hits.push_back({collider, result.m_hitFraction, normal});
        m_collisionObject = result.m_collisionObject;
        if (!all_)
            m_closestHitFraction = std::min(m_closestHitFraction, result.m_hitFraction);
        return all_ ? btScalar(1) : m_closestHitFraction;
    }

    // Filled from the const needsCollision too, for the shapes answered there.
    mutable std::vector<Hit> hits;

private:
    const QueryFilter& filter_;
    Vector3 origin_;
    btVector3 from_, to_;
    bool all_;
};

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const QueryFilter& filter, const btCollisionObject* probe, bool stopAtFirst)
        : filter_(filter), probe_(probe), stopAtFirst_(stopAtFirst) {
        m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        m_collisionFilterMask = PhysicsWorld::kColliderGroup;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (stopAtFirst_ && !found.empty())
            return false;
        return filter_.ColliderOf(proxy) != nullptr;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > 1e-4f)
            return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == probe_ ? b->getCollisionObject() : a->getCollisionObject();
        auto* collider = static_cast<Collider*>(other->getUserPointer());
        if (found.empty() || found.back() != collider)
            found.push_back(collider);
        return 0;
    }

    std::vector<Collider*> found;

private:
    const QueryFilter& filter_;
    const btCollisionObject* probe_;
    bool stopAtFirst_;
};

// How far a ray needs to go: up to maxDistance, but never past the bounds of everything in the
// world, so unlimited rays keep their precision. False when the ray cannot meet anything.
bool RayLength(PhysicsWorld& world, const Vector3& origin, const Vector3& dir, float maxDistance,
               float& length) {
    btVector3 lo, hi;
    world.Bullet().getBroadphase()->getBroadphaseAabb(lo, hi);
    float t0 = 0.0f, t1 = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const float min = lo[axis] - 1.0f, max = hi[axis] + 1.0f;
        if (std::abs(dir[axis]) < 1e-12f) {
            if (origin[axis] < min || origin[axis] > max)
                return false;
            continue;
        }
        float a = (min - origin[axis]) / dir[axis], b = (max - origin[axis]) / dir[axis];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    length = t1;
    return length > 0.0f;
}

// Runs a ray test; fills `out` nearest first, one hit per collider.
bool RunRay(const Vector3& origin, const Vector3& direction, float maxDistance, int mask,
            QueryTriggerInteraction triggers, bool all, std::vector<RaycastHit>& out) {
    PhysicsWorld* world = PhysicsWorld::Find();
    const float dirLength = glm::length(direction);
    if (!world || !(dirLength > 1e-12f) || !(maxDistance > 0.0f) || std::isnan(maxDistance))
        return false;
    world->SyncForQuery();
    if (world->Colliders().empty())
        return false;
    const Vector3 dir = direction / dirLength;
    float length = 0.0f;
    if (!RayLength(*world, origin, dir, maxDistance, length))
        return false;
    const QueryFilter filter = MakeFilter(*world, mask, triggers);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback callback(filter, origin, from, to, all);
    world->Bullet().rayTest(from, to, callback);
    auto& hits = callback.hits;
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction
                                        : a.collider->Sequence() < b.collider->Sequence();
    });
    bool any = false;
    for (size_t i = 0; i < hits.size(); ++i) {
        // Concave shapes report each triangle crossed; keep the nearest per collider.
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = hits[j].collider == hits[i].collider;
        if (seen)
            continue;
        RaycastHit hit;
        hit.distance = hits[i].fraction * length;
        hit.point = origin + dir * hit.distance;
        const Vector3 n = FromBt(hits[i].normal);
        const float nl = glm::length(n);
        hit.normal = nl > 1e-12f ? n / nl : -dir;
        hit.collider = hits[i].collider;
        hit.transform = hits[i].collider->transform();
        out.push_back(std::move(hit));
        any = true;
        if (!all)
            break;
    }
    return any;
}

std::vector<Collider*> RunOverlap(const Vector3& center, float radius, int mask,
                                  QueryTriggerInteraction triggers, bool stopAtFirst) {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world || !(radius >= 0.0f))
        return {};
    world->SyncForQuery();
    btSphereShape sphere(std::max(radius, 1e-5f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    const QueryFilter filter = MakeFilter(*world, mask, triggers);
    OverlapCallback callback(filter, &probe, stopAtFirst);
    world->Bullet().contactTest(&probe, callback);
    std::vector<Collider*>& found = callback.found;
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->Sequence() < b->Sequence(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return std::move(found);
}

} // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    return RunRay(origin, direction, maxDistance, layerMask, triggers, false, hits);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    if (!RunRay(origin, direction, maxDistance, layerMask, triggers, false, hits))
        return false;
    hit = std::move(hits.front());
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    RunRay(origin, direction, maxDistance, layerMask, triggers, true, hits);
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask,
                       QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    const Vector3 d = end - start;
    const float length = glm::length(d);
    if (length < 1e-12f)
        return false;
    return Raycast(start, d, hit, length, layerMask, triggers);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                  QueryTriggerInteraction triggers) {
    std::vector<Collider*> found = RunOverlap(center, radius, layerMask, triggers, false);
    return std::vector<Ref<Collider>>(found.begin(), found.end());
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    return !RunOverlap(center, radius, layerMask, triggers, true).empty();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* world = PhysicsWorld::Find())
        world->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* world = PhysicsWorld::Find();
    return world && world->GetIgnoreLayerCollision(layer1, layer2);
}

Vector3 Physics::gravity() {
    PhysicsWorld* world = PhysicsWorld::Find();
    return world ? world->gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& value) {
    if (PhysicsWorld* world = PhysicsWorld::Find())
        world->SetGravity(value);
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* world = PhysicsWorld::Find();
    return !world || world->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool value) {
    if (PhysicsWorld* world = PhysicsWorld::Find())
        world->queriesHitTriggers = value;
}

bool Physics::autoSyncTransforms() {
    PhysicsWorld* world = PhysicsWorld::Find();
    return !world || world->autoSyncTransforms;
}

void Physics::SetAutoSyncTransforms(bool value) {
    if (PhysicsWorld* world = PhysicsWorld::Find())
        world->autoSyncTransforms = value;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Find())
        world->SyncTransforms();
}

} // namespace engine
