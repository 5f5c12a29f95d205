#pragma once
// The last few nearest-hit ray answers, reused while nothing they depend on changed. Many rays are
// asked again every frame with the very same inputs (the pointer's ray onto the ground while the
// view and the pointer stay put, a body's probe of the ground under it while it stands): each is
// a walk of the trees and a set-up of some thousand instructions for the answer it gave before.
//
// An answer depends on the ray's segment (origin, direction, length: the length follows the
// broadphase's bounds), the query's filter, the colliders' layers and the shapes in the world's
// trees. The world notes every change of those shapes here with the box around where the shape
// was and where it is (a collider in, out, moved, reshaped, made a trigger or solid). A kept
// answer stands while every change since it was made lies apart from the part of its segment
// that could hold a hit as near as its own: a shape that moved elsewhere can give no nearer
// hit, nor take away the one found. A change of any object's layer, or more changes than the
// memo keeps, forgets every answer. A destroy request only takes candidates away, so a kept
// answer whose own collider is not asked to go still stands.

#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"

#include <LinearMath/btVector3.h>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;

class RayMemo {
public:
    /// What makes two asks the same: the segment as the query made it and the filter's fields.
    struct Key {
        Vector3 origin{0.0f};
        Vector3 dir{0.0f};
        float length = 0.0f;
        int layerMask = 0;
        bool hitTriggers = false;
    };
    /// A kept answer: whether anything was hit and, when the nearest hit was asked for, which.
    struct Answer {
        bool hit = false;
        /// False when only whether the ray hits was asked: a later ask for the hit walks again.
        bool nearestKnown = false;
        Collider* collider = nullptr;
        float fraction = 0.0f;
        btVector3 normal{0, 0, 0};
    };

    RayMemo() { changes_.reserve(kChangesKept); }

    /// The answer kept for the key, when it still holds (`wantNearest`: one with the nearest hit).
    /// `layerChanges` is GameObject::LayerChanges() now.
    const Answer* Find(const Key& key, bool wantNearest, uint64_t layerChanges);
    /// Keeps the answer for the key in place of the one used least lately.
    void Keep(const Key& key, const Answer& answer, uint64_t layerChanges);

    /// A shape in the world's trees changed; [min, max] holds where it was and where it is.
    void Changed(const btVector3& min, const btVector3& max);
    /// Forgets every answer (a scene's colliders left the world at once): a change everywhere.
    void ForgetAll();

    /// How many changes are kept; an answer older than the oldest is dropped.
    static constexpr size_t kChangesKept = 256;
    static constexpr size_t kAnswersKept = 8;

private:
    struct Entry {
        Key key;
        Answer answer;
        // The revision the answer was last checked at, and the layer changes then.
        uint64_t revision = 0;
        uint64_t layerChanges = 0;
        uint64_t used = 0;
        bool filled = false;
    };
    struct Change {
        btVector3 min, max;
    };

    static bool SameKey(const Key& a, const Key& b);
    /// True when a change since the entry's revision may meet the part of its segment that
    /// could hold a hit as near as its answer.
    bool Touched(const Entry& entry) const;

    std::array<Entry, kAnswersKept> entries_{};
    // The last changes in a ring: change r (revision r, from 1) sits at (r - 1) % kChangesKept.
    std::vector<Change> changes_;
    uint64_t revision_ = 0;
    uint64_t clock_ = 0;
};

} // namespace engine
