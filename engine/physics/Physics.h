#pragma once
// Physics queries and settings of the running engine's physics world:
//
//   RaycastHit hit;
//   if (Physics::Raycast(origin, Vector3(0, -1, 0), hit, 50.0f, 1 << 8)) ... hit.point ...
//   for (Collider* c : Physics::OverlapSphere(head, 3.0f)) ...      // every layer, triggers too
//   Physics::OverlapSphere(head, 3.0f, nearby_);                      // refills a kept list
//   if (Physics::Linecast(from, to, hit, mask) && !hit.collider->isTrigger()) ...
//
// Ray and line tests skip layer 2 ("Ignore Raycast") unless the mask includes it; sphere tests
// look at every layer by default. Triggers are reported unless the query says Ignore (or
// UseGlobal while queriesHitTriggers is off). Disabled colliders, colliders of inactive objects
// and colliders being destroyed are never found. Rays do not hit a convex collider they start
// inside. Results come nearest first (ray tests) or in the order the colliders joined (overlaps).
// Queries see where objects are now and what shape their colliders have now (fields set through
// the colliders' setters), unless autoSyncTransforms is off: then they see the state of the last
// fixed step or SyncTransforms().

#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/math/Ray.h"

#include <limits>
#include <span>
#include <vector>

namespace engine {

class Collider;

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr int AllLayers = LayerMasks::AllLayers;
    static constexpr int IgnoreRaycastLayer = LayerMasks::IgnoreRaycastLayer;
    static constexpr int DefaultRaycastLayers = LayerMasks::DefaultRaycastLayers;

    /// True when the ray hits a collider within `maxDistance`.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// As above, filling `hit` with the nearest hit.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Ray forms, for rays from a camera's screen or viewport points.
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// As Raycast(ray, hit, maxDistance, layerMask, triggers). When a ray of `alsoMaxDistance`
    /// would cover the same segment (the world's bounds end both before their reach), the same
    /// walk of the world finds the nearest hit for `alsoMask` too and both answers are kept: a
    /// Raycast (or RaycastSharing) of that segment with either mask and the same triggers, asked
    /// before any collider near it moves, changes, comes or goes and before any object changes
    /// layer, is answered without walking again. For two askers of one ray in a frame (what the
    /// pointer is on, and the ground under it).
    static bool RaycastSharing(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, int alsoMask,
                               float alsoMaxDistance,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Every hit along the ray, nearest first (one per collider).
    static std::vector<RaycastHit>
    RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
               int layerMask = DefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit>
    RaycastAll(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// True when a collider lies on the segment from `start` to `end`.
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// As above, filling `hit` with the hit nearest to `start`.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Lines from `start` to each of `ends` in turn, each answered into hits[i] as
    /// Linecast(start, ends[i], hits[i], layerMask, triggers) answers it (a miss leaves a
    /// default hit, collider null), until the first whose hit lies within `stopWithin` of
    /// `start`; answers how many lines were cast. The world is brought up to date and the query's
    /// filter made once for all of them: a fan of lines from one point (the camera's look past
    /// the player) pays the set-up of one. `hits` holds at least as many as `ends`.
    static int LinecastFan(const Vector3& start, std::span<const Vector3> ends, std::span<RaycastHit> hits,
                           float stopWithin, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Every collider touching or inside the sphere, in the order the colliders joined the world.
    static std::vector<Ref<Collider>>
    OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// As above into `results` (cleared first): no allocation once it has held as many.
    static void OverlapSphere(const Vector3& center, float radius, std::vector<Ref<Collider>>& results,
                              int layerMask = AllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// As above into a buffer the caller keeps: the first results.size() colliders in join order;
    /// returns how many were stored.
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Ref<Collider>> results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// True when any collider touches the sphere.
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Makes bodies and triggers on the two layers ignore each other (queries are not affected).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    /// Acceleration of bodies that use gravity.
    static Vector3 gravity();
    static void SetGravity(const Vector3& value);
    /// Whether UseGlobal queries report triggers (true by default).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    /// Whether queries first sync moved objects (true by default).
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool value);
    /// Syncs every collider with its object now.
    static void SyncTransforms();
};

} // namespace engine
