#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderTree.h"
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

// The largest part of a point's coordinates, by size.
btScalar MaxPart(const btVector3& v) {
    return std::max({std::abs(v.x()), std::abs(v.y()), std::abs(v.z())});
}

// Takes every accepted collider the ray meets: all of their hits (RaycastAll) or the nearest alone.
class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    struct Hit {
        Collider* collider = nullptr;
        float fraction = 0.0f;
        btVector3 normal;
        // Report order: of one collider's equal hits, the first reported is kept.
        uint32_t order = 0;

        /// Nearest first; of equal hits the older collider's, whatever order the walk met them in.
        bool operator<(const Hit& other) const {
            if (fraction != other.fraction)
                return fraction < other.fraction;
            if (collider != other.collider)
                return collider->Sequence() < other.collider->Sequence();
            return order < other.order;
        }
    };

    /// Every hit, into `all` (cleared first).
    RayCallback(const QueryFilter& filter, const Vector3& origin, const btVector3& from, const btVector3& to,
                std::vector<Hit>& all)
        : RayCallback(filter, origin, from, to) {
        all_ = &all;
        all.clear();
    }
    /// The nearest hit alone (Nearest()); each hit shortens the tree ray's reach past it. With
    /// `anyHit` the first hit ends the walk: only whether there is one counts.
    RayCallback(const QueryFilter& filter, const Vector3& origin, const btVector3& from, const btVector3& to,
                ColliderTree::Ray& walk, bool anyHit = false)
        : RayCallback(filter, origin, from, to) {
        walk_ = &walk;
        anyHit_ = anyHit;
        // A leaf whose box the ray enters farther than the nearest hit holds no hit as near: its box
        // holds its shape, widened by the contact threshold. The margin is for the rounding of the
        // box tests and the shapes' own (a few float steps, some 1e-7 of the sizes involved), so
        // a hit as near, a tie the older collider takes, is never passed over.
        slack_ = btScalar(1e-3) * (btScalar(1) + walk.lambdaMax + MaxPart(from));
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Collider* c = filter_.ColliderOf(proxy);
        if (!c)
            return false;
        // Boxes, spheres and capsules are answered here in closed form; Bullet tests the rest.
        // A ray that starts inside a solid convex shape does not see it (as in the usual engines):
        // asked only of the shapes it would hit, as most it is tested against it misses.
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        float fraction = 0.0f;
        btVector3 normal;
        switch (physics::RayTestPrimitive(*object, from_, to_, fraction, normal)) {
        case physics::RayPrimitiveResult::NotPrimitive:
            return !c->ContainsPoint(origin_);
        case physics::RayPrimitiveResult::Miss:
            return false;
        case physics::RayPrimitiveResult::Hit:
            if (c->ContainsPoint(origin_))
                return false;
            break;
        }
        const_cast<RayCallback*>(this)->Report(const_cast<Collider*>(c), fraction, normal);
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
        nearestBullet_ = std::min(nearestBullet_, result.m_hitFraction);
        m_closestHitFraction = std::nextafter(nearestBullet_, btScalar(2));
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

    /// For walks that answer several callbacks of one segment at once (SharedLeaf): whether the
    /// query takes the collider, a hit its shape's closed-form test found, and Bullet's test of a
    /// shape that has none, each what needsCollision and Visit do.
    bool Takes(const Collider& collider) const { return filter_.Accepts(&collider); }
    void ReportHit(Collider& collider, float fraction, const btVector3& normal) { Report(&collider, fraction, normal); }
    void TestShape(btCollisionObject& object) {
        const btTransform fromPose(btMatrix3x3::getIdentity(), from_), toPose(btMatrix3x3::getIdentity(), to_);
        btCollisionWorld::rayTestSingle(fromPose, toPose, &object, object.getCollisionShape(),
                                        object.getWorldTransform(), *this);
    }

    /// The nearest hit of a nearest-hit walk; its collider is null when there was none.
    const Hit& Nearest() const { return nearest_; }

private:
    RayCallback(const QueryFilter& filter, const Vector3& origin, const btVector3& from, const btVector3& to)
        : filter_(filter), origin_(origin), from_(from), to_(to) {
        m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        m_collisionFilterMask = PhysicsWorld::kColliderGroup;
    }

    void Report(Collider* collider, float fraction, const btVector3& normal) {
        const Hit hit{collider, fraction, normal, reports_++};
        if (all_) {
            all_->push_back(hit);
            return;
        }
        if (nearest_.collider && !(hit < nearest_))
            return;
        nearest_ = hit;
        walk_->reach = anyHit_ ? -std::numeric_limits<btScalar>::infinity()
                               : std::min(walk_->reach, btScalar(fraction) * walk_->lambdaMax + slack_);
    }

    const QueryFilter& filter_;
    Vector3 origin_;
    btVector3 from_, to_;
    std::vector<Hit>* all_ = nullptr;
    ColliderTree::Ray* walk_ = nullptr;
    btScalar slack_ = 0;
    bool anyHit_ = false;
    Hit nearest_;
    uint32_t reports_ = 0;
    btScalar nearestBullet_ = 1;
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

// A ray test's segment: the ray's origin and unit direction, how far it goes, and its ends.
struct RaySegment {
    Vector3 origin;
    Vector3 dir;
    float length = 0.0f;
    btVector3 from, to;
};

// What a ray test checks before it looks at the world: false when the ray can meet nothing.
bool RayWanted(const Vector3& direction, float maxDistance) {
    return glm::length(direction) > 1e-12f && maxDistance > 0.0f && !std::isnan(maxDistance);
}

// The segment of a wanted ray in a synced world; false when it cannot meet anything.
bool MakeSegment(PhysicsWorld& world, const Vector3& origin, const Vector3& direction, float maxDistance,
                 RaySegment& segment) {
    if (world.Colliders().empty())
        return false;
    segment.origin = origin;
    segment.dir = direction / glm::length(direction);
    if (!RayLength(world, origin, segment.dir, maxDistance, segment.length))
        return false;
    segment.from = ToBt(origin);
    segment.to = ToBt(origin + segment.dir * segment.length);
    return true;
}

RaycastHit MakeHit(const RaySegment& segment, const RayCallback::Hit& found) {
    RaycastHit hit;
    hit.distance = found.fraction * segment.length;
    hit.point = segment.origin + segment.dir * hit.distance;
    const Vector3 n = FromBt(found.normal);
    const float nl = glm::length(n);
    hit.normal = nl > 1e-12f ? n / nl : -segment.dir;
    hit.collider = found.collider;
    hit.transform = found.collider->transform();
    return hit;
}

// The nearest hit along the segment, from the world's own trees: no rigid bodies in them, and the
// triggers' only walked when they may answer. Without `out` only whether anything is hit counts,
// and the first hit found ends the walks.
bool NearestHit(PhysicsWorld& world, const QueryFilter& filter, const RaySegment& segment, RaycastHit* out) {
    ColliderTree::Ray walk(segment.from, segment.to);
    RayCallback callback(filter, segment.origin, segment.from, segment.to, walk, out == nullptr);
    auto visit = [&callback](Collider& c) { callback.Visit(c); };
    world.Solids().RayWalk(walk, visit);
    if (filter.hitTriggers && !(out == nullptr && callback.Nearest().collider))
        world.Triggers().RayWalk(walk, visit);
    if (!callback.Nearest().collider)
        return false;
    if (out)
        *out = MakeHit(segment, callback.Nearest());
    return true;
}

KeptRays::Key KeyOf(const RaySegment& segment, const QueryFilter& filter) {
    return KeptRays::Key{segment.origin, segment.dir, segment.length, filter.layerMask, filter.hitTriggers};
}

// The answer a shared walk kept for this ray, while it stands: true with `found` set to whether
// it hit (and `out` to the hit, when it did).
bool FromKept(PhysicsWorld& world, const QueryFilter& filter, const RaySegment& segment, bool& found,
              RaycastHit& out) {
    const KeptRays::Answer* kept =
        world.Kept().Find(KeyOf(segment, filter), GameObject::LayerChanges());
    if (!kept || (kept->hit && (!kept->nearest.collider || !filter.Accepts(kept->nearest.collider.Get()))))
        return false;
    found = kept->hit;
    if (found)
        out = kept->nearest;
    return true;
}

// The world a ray asks and the segment it walks there, synced for the query; null when there is
// no world or nothing to ask.
PhysicsWorld* SegmentFor(const Vector3& origin, const Vector3& direction, float maxDistance, RaySegment& segment) {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world || !RayWanted(direction, maxDistance))
        return nullptr;
    world->SyncForQuery();
    return MakeSegment(*world, origin, direction, maxDistance, segment) ? world : nullptr;
}

// A nearest-hit ray test; `out` may be null when only whether it hits counts.
bool RunNearest(const Vector3& origin, const Vector3& direction, float maxDistance, int mask,
                QueryTriggerInteraction triggers, RaycastHit* out) {
    RaySegment segment;
    PhysicsWorld* world = SegmentFor(origin, direction, maxDistance, segment);
    if (!world)
        return false;
    const QueryFilter filter = MakeFilter(*world, mask, triggers);
    bool found = false;
    if (out && FromKept(*world, filter, segment, found, *out))
        return found;
    return NearestHit(*world, filter, segment, out);
}

// RayCallback::Visit for each of the callbacks in `live` (bit i for callbacks[i]), in their order:
// the shape's closed-form test and whether it holds the ray's origin do not depend on the
// callback, so they are made once for all that take the collider.
void SharedLeaf(std::span<std::optional<RayCallback>> callbacks, unsigned live, Collider& c,
                const RaySegment& segment) {
    unsigned takes = 0;
    for (size_t i = 0; i < callbacks.size(); ++i)
        if ((live >> i & 1u) && callbacks[i]->Takes(c))
            takes |= 1u << i;
    if (!takes)
        return;
    btCollisionObject& object = *c.CollisionObject();
    float fraction = 0.0f;
    btVector3 normal;
    const physics::RayPrimitiveResult result =
        physics::RayTestPrimitive(object, segment.from, segment.to, fraction, normal);
    // A ray that starts inside a solid convex shape does not see it (see needsCollision).
    if (result == physics::RayPrimitiveResult::Miss || c.ContainsPoint(segment.origin))
        return;
    for (size_t i = 0; i < callbacks.size(); ++i) {
        if (!(takes >> i & 1u))
            continue;
        if (result == physics::RayPrimitiveResult::Hit)
            callbacks[i]->ReportHit(c, fraction, normal);
        else
            callbacks[i]->TestShape(object);
    }
}

// RunNearest's answers for each of `masks` in one walk, kept for asks of the same ray that follow;
// answers the first mask's into `out`. The others are asked with a reach of `alsoMaxDistance`:
// when that gives another segment there is nothing to share, and the first is answered alone.
bool RunShared(const Vector3& origin, const Vector3& direction, float maxDistance, std::span<const int> masks,
               float alsoMaxDistance, QueryTriggerInteraction triggers, RaycastHit& out) {
    RaySegment segment;
    PhysicsWorld* world = SegmentFor(origin, direction, maxDistance, segment);
    if (!world)
        return false;
    const QueryFilter first = MakeFilter(*world, masks[0], triggers);
    bool found = false;
    if (FromKept(*world, first, segment, found, out))
        return found;
    // RayLength ends a ray at the nearer of its reach and the world's bounds: a segment shorter
    // than the first reach ends at the bounds, and so does one of any reach as long. (NaN and
    // reaches of zero or less fail both tests.)
    const bool sameSegment = alsoMaxDistance == maxDistance ||
                             (maxDistance > segment.length && alsoMaxDistance >= segment.length);
    if (!sameSegment)
        return NearestHit(*world, first, segment, &out);
    constexpr size_t kMost = ColliderTree::kSharedLookers;
    const size_t count = std::min(masks.size(), kMost);
    QueryFilter filters[kMost];
    ColliderTree::Ray walks[kMost];
    std::optional<RayCallback> callbacks[kMost];
    walks[0] = ColliderTree::Ray(segment.from, segment.to);
    for (size_t i = 0; i < count; ++i) {
        filters[i] = MakeFilter(*world, masks[i], triggers);
        // One segment: the others are copies of the first.
        if (i > 0)
            walks[i] = walks[0];
        callbacks[i].emplace(filters[i], segment.origin, segment.from, segment.to, walks[i]);
    }
    const std::span<std::optional<RayCallback>> asked(callbacks, count);
    auto visit = [asked, &segment](unsigned live, Collider& c) { SharedLeaf(asked, live, c, segment); };
    const std::span<ColliderTree::Ray> lookers(walks, count);
    world->Solids().SharedRayWalk(lookers, visit);
    if (first.hitTriggers)
        world->Triggers().SharedRayWalk(lookers, visit);
    KeptRays& kept = world->Kept();
    kept.Start(walks[0].around, GameObject::LayerChanges());
    for (size_t i = 0; i < count; ++i) {
        const RayCallback::Hit& nearest = callbacks[i]->Nearest();
        kept.Keep(KeyOf(segment, filters[i]), nearest.collider != nullptr,
                  nearest.collider ? MakeHit(segment, nearest) : RaycastHit{});
    }
    if (!callbacks[0]->Nearest().collider)
        return false;
    out = MakeHit(segment, callbacks[0]->Nearest());
    return true;
}

// Every hit along the ray into `out`, nearest first, one per collider. Bullet's walk, whose order
// decides between equal hits on one concave shape.
void RunAll(const Vector3& origin, const Vector3& direction, float maxDistance, int mask,
            QueryTriggerInteraction triggers, std::vector<RaycastHit>& out) {
    RaySegment segment;
    PhysicsWorld* world = SegmentFor(origin, direction, maxDistance, segment);
    if (!world)
        return;
    const QueryFilter filter = MakeFilter(*world, mask, triggers);
    // Queries call no game code, so one list per thread serves them all.
    thread_local std::vector<RayCallback::Hit> scratch;
    RayCallback callback(filter, origin, segment.from, segment.to, scratch);
    world->Bullet().rayTest(segment.from, segment.to, callback);
    std::sort(scratch.begin(), scratch.end());
    for (size_t i = 0; i < scratch.size(); ++i) {
        // Concave shapes report each triangle crossed; keep the nearest per collider.
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = scratch[j].collider == scratch[i].collider;
        if (!seen)
            out.push_back(MakeHit(segment, scratch[i]));
    }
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

} // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return RunNearest(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return RunNearest(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::RaycastSharing(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, int alsoMask,
                             float alsoMaxDistance, QueryTriggerInteraction triggers) {
    const int masks[] = {layerMask, alsoMask};
    return RunShared(ray.origin, ray.direction, maxDistance, masks, alsoMaxDistance, triggers, hit);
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
    RunAll(origin, direction, maxDistance, layerMask, triggers, hits);
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask,
                       QueryTriggerInteraction triggers) {
    const Vector3 d = end - start;
    const float length = glm::length(d);
    if (length < 1e-12f)
        return false;
    return RunNearest(start, d, length, layerMask, triggers, nullptr);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    const Vector3 d = end - start;
    const float length = glm::length(d);
    if (length < 1e-12f)
        return false;
    return RunNearest(start, d, length, layerMask, triggers, &hit);
}

int Physics::LinecastFan(const Vector3& start, std::span<const Vector3> ends, std::span<RaycastHit> hits,
                         float stopWithin, int layerMask, QueryTriggerInteraction triggers) {
    const size_t count = std::min(ends.size(), hits.size());
    for (size_t i = 0; i < count; ++i)
        hits[i] = RaycastHit{};
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world)
        return static_cast<int>(count);
    const QueryFilter filter = MakeFilter(*world, layerMask, triggers);
    // The first wanted line goes alone: a caller that stops at a near hit (the camera, while
    // something stands between it and the player) mostly needs no other. Synced where the first
    // Linecast would sync; nothing moves between the lines, so the others' syncs would find
    // nothing to do.
    size_t rest = 0;
    for (; rest < count; ++rest) {
        const Vector3 d = ends[rest] - start;
        const float length = glm::length(d);
        if (length < 1e-12f || !RayWanted(d, length))
            continue;
        world->SyncForQuery();
        RaySegment segment;
        if (MakeSegment(*world, start, d, length, segment) && NearestHit(*world, filter, segment, &hits[rest]) &&
            hits[rest].distance <= stopWithin)
            return static_cast<int>(rest + 1);
        ++rest;
        break;
    }
    // The others go in fans, each one walk of the trees for its lines together. A fan's lines are
    // all answered; the first hit within `stopWithin` ends the casting, and the lines after it
    // are left unanswered, as if never cast.
    constexpr size_t kFan = ColliderTree::kFanRays;
    for (size_t first = rest; first < count; first += kFan) {
        const size_t last = std::min(count, first + kFan);
        RaySegment segments[kFan];
        ColliderTree::Ray walks[kFan];
        std::optional<RayCallback> callbacks[kFan];
        size_t lines[kFan];
        size_t fan = 0;
        for (size_t i = first; i < last; ++i) {
            const Vector3 d = ends[i] - start;
            const float length = glm::length(d);
            if (length < 1e-12f || !RayWanted(d, length) || !MakeSegment(*world, start, d, length, segments[fan]))
                continue;
            walks[fan] = ColliderTree::Ray(segments[fan].from, segments[fan].to);
            callbacks[fan].emplace(filter, segments[fan].origin, segments[fan].from, segments[fan].to, walks[fan]);
            lines[fan++] = i;
        }
        if (fan > 0) {
            auto visit = [&callbacks](size_t ray, Collider& c) { callbacks[ray]->Visit(c); };
            const std::span<ColliderTree::Ray> rays(walks, fan);
            world->Solids().FanWalk(rays, visit);
            if (filter.hitTriggers)
                world->Triggers().FanWalk(rays, visit);
            for (size_t k = 0; k < fan; ++k)
                if (callbacks[k]->Nearest().collider)
                    hits[lines[k]] = MakeHit(segments[k], callbacks[k]->Nearest());
        }
        for (size_t i = first; i < last; ++i) {
            if (!hits[i].collider || !(hits[i].distance <= stopWithin))
                continue;
            for (size_t later = i + 1; later < last; ++later)
                hits[later] = RaycastHit{};
            return static_cast<int>(i + 1);
        }
    }
    return static_cast<int>(count);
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
