#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/OverlapPrimitives.h"
#include "engine/physics/RayPrimitives.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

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

    const Collider* ColliderOf(const btBroadphaseProxy* proxy) const {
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
        // Report order: of one collider's equal hits, the first reported is kept.
        uint32_t order;

        /// Nearest first; of equal hits the older collider's, whatever order the walk met them in.
        bool operator<(const Hit& other) const {
            if (fraction != other.fraction)
                return fraction < other.fraction;
            if (collider != other.collider)
                return collider->Sequence() < other.collider->Sequence();
            return order < other.order;
        }
    };

    RayCallback(const QueryFilter& filter, const Vector3& origin, const btVector3& from, const btVector3& to,
                bool all, std::vector<Hit>& scratch)
        : hits(scratch), filter_(filter), origin_(origin), from_(from), to_(to), all_(all) {
        m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        m_collisionFilterMask = PhysicsWorld::kColliderGroup;
        hits.clear();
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
        Report(const_cast<Collider*>(c), fraction, normal);
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        auto* collider = static_cast<Collider*>(result.m_collisionObject->getUserPointer());
        Report(collider, result.m_hitFraction, normal);
        m_collisionObject = result.m_collisionObject;
        if (all_)
            return btScalar(1);
        // Bullet's shape tests report only hits nearer than this: just past the nearest, so a hit
        // as near on a shape met later still counts and the older collider takes the tie (the
        // walk's order follows the tree's history, the answer must not).
        nearest_ = std::min(nearest_, result.m_hitFraction);
        m_closestHitFraction = std::nextafter(nearest_, btScalar(2));
        return m_closestHitFraction;
    }

    /// What Bullet's broadphase ray walk does with each collider it finds, for walks of our own.
    void Visit(Collider& collider) {
        btCollisionObject* object = collider.CollisionObject();
        if (!needsCollision(object->getBroadphaseHandle()))
            return;
        const btTransform fromPose(btMatrix3x3::getIdentity(), from_), toPose(btMatrix3x3::getIdentity(), to_);
        btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                        object->getWorldTransform(), *this);
    }

    // Filled from the const needsCollision too, for the shapes answered there.
    std::vector<Hit>& hits;

private:
    void Report(Collider* collider, float fraction, const btVector3& normal) const {
        hits.push_back({collider, fraction, normal, static_cast<uint32_t>(hits.size())});
    }

    const QueryFilter& filter_;
    Vector3 origin_;
    btVector3 from_, to_;
    bool all_;
    btScalar nearest_ = 1;
};

// Bullet's answer for one shape the closed-form tests do not cover (meshes, terrain).
class PairCallback : public btCollisionWorld::ContactResultCallback {
public:
    PairCallback(const btCollisionObject* probe, std::vector<Collider*>& found)
        : probe_(probe), found_(found) {}

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > physics::kTouchTolerance)
            return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == probe_ ? b->getCollisionObject() : a->getCollisionObject();
        auto* collider = static_cast<Collider*>(other->getUserPointer());
        if (found_.empty() || found_.back() != collider)
            found_.push_back(collider);
        return 0;
    }

private:
    const btCollisionObject* probe_;
    std::vector<Collider*>& found_;
};

// Walks the colliders whose boxes meet the sphere's box and keeps those the sphere touches. Boxes,
// spheres and capsules are answered in closed form; only other shapes build a Bullet probe.
class OverlapGather : public btBroadphaseAabbCallback {
public:
    OverlapGather(PhysicsWorld& world, const QueryFilter& filter, const btVector3& centre, float radius,
                  bool stopAtFirst, std::vector<Collider*>& found)
        : world_(world), filter_(filter), centre_(centre), radius_(radius), stopAtFirst_(stopAtFirst),
          found_(found) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if (stopAtFirst_ && !found_.empty())
            return false;
        const Collider* c = filter_.ColliderOf(proxy);
        if (!c)
            return true;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        switch (physics::SphereTestPrimitive(*object, centre_, radius_)) {
        case physics::OverlapPrimitiveResult::Touching:
            found_.push_back(const_cast<Collider*>(c));
            break;
        case physics::OverlapPrimitiveResult::Apart:
            break;
        case physics::OverlapPrimitiveResult::NotPrimitive:
            AskBullet(object);
            break;
        }
        return true;
    }

private:
    void AskBullet(btCollisionObject* object) {
        if (!probe_) {
            sphere_.emplace(radius_);
            probe_.emplace();
            probe_->setCollisionShape(&*sphere_);
            probe_->setWorldTransform(btTransform(btQuaternion::getIdentity(), centre_));
        }
        PairCallback callback(&*probe_, found_);
        world_.Bullet().contactPairTest(&*probe_, object, callback);
    }

    PhysicsWorld& world_;
    const QueryFilter& filter_;
    btVector3 centre_;
    float radius_;
    bool stopAtFirst_;
    std::vector<Collider*>& found_;
    std::optional<btSphereShape> sphere_;
    std::optional<btCollisionObject> probe_;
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
    // Queries call no game code, so one list per thread serves them all.
    thread_local std::vector<RayCallback::Hit> scratch;
    RayCallback callback(filter, origin, from, to, all, scratch);
    if (!all) {
        // The world's own trees: no rigid bodies in them, and the triggers' only walked when they
        // may answer. (RaycastAll keeps Bullet's walk, whose order decides between equal hits on
        // one concave shape.)
        auto visit = [&callback](Collider& c) { callback.Visit(c); };
        world->Solids().RayWalk(from, to, visit);
        if (filter.hitTriggers)
            world->Triggers().RayWalk(from, to, visit);
    } else {
        world->Bullet().rayTest(from, to, callback);
    }
    auto& hits = callback.hits;
    std::sort(hits.begin(), hits.end());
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

// Fills `found` with the colliders the sphere touches, in join order.
void RunOverlap(const Vector3& center, float radius, int mask, QueryTriggerInteraction triggers,
                bool stopAtFirst, std::vector<Collider*>& found) {
    found.clear();
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world || !(radius >= 0.0f))
        return;
    world->SyncForQuery();
    const float r = std::max(radius, 1e-5f);
    const btVector3 centre = ToBt(center);
    const QueryFilter filter = MakeFilter(*world, mask, triggers);
    OverlapGather gather(*world, filter, centre, r, stopAtFirst, found);
    const btVector3 extent(r, r, r);
    world->Bullet().getBroadphase()->aabbTest(centre - extent, centre + extent, gather);
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->Sequence() < b->Sequence(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

// The list a query fills before it hands out its answer; queries call no game code, so one list
// per thread serves them all and a query allocates nothing once it has grown.
std::vector<Collider*>& OverlapScratch() {
    thread_local std::vector<Collider*> found;
    return found;
}

// The list a nearest-hit ray fills before its answer is handed out (see OverlapScratch).
std::vector<RaycastHit>& NearestScratch() {
    thread_local std::vector<RaycastHit> hits;
    hits.clear();
    return hits;
}

} // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    std::vector<RaycastHit>& hits = NearestScratch();
    const bool any = RunRay(origin, direction, maxDistance, layerMask, triggers, false, hits);
    hits.clear();
    return any;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit>& hits = NearestScratch();
    if (!RunRay(origin, direction, maxDistance, layerMask, triggers, false, hits))
        return false;
    hit = std::move(hits.front());
    hits.clear();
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
    std::vector<Ref<Collider>> results;
    OverlapSphere(center, radius, results, layerMask, triggers);
    return results;
}

void Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Ref<Collider>>& results,
                            int layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*>& found = OverlapScratch();
    RunOverlap(center, radius, layerMask, triggers, false, found);
    results.assign(found.begin(), found.end());
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Ref<Collider>> results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*>& found = OverlapScratch();
    RunOverlap(center, radius, layerMask, triggers, false, found);
    const size_t count = std::min(found.size(), results.size());
    std::copy_n(found.begin(), count, results.begin());
    return static_cast<int>(count);
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    std::vector<Collider*>& found = OverlapScratch();
    RunOverlap(center, radius, layerMask, triggers, true, found);
    return !found.empty();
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
