#include "engine/physics/RayMemo.h"

#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

namespace {

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBits(const Vector3& a, const Vector3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

// Whether the segment origin + dir * t, t in [0, end], meets the box widened by `margin` on every
// side, in double sums: the float sums of the walks and the shapes' own tests stray from the exact
// segment by far less than the margin, so a shape the walk could hit is never said to lie apart.
bool SegmentMeets(const Vector3& origin, const Vector3& dir, double end, const btVector3& min,
                  const btVector3& max, double margin) {
    double t0 = 0.0, t1 = end;
    for (int axis = 0; axis < 3; ++axis) {
        const double lo = double(min[axis]) - margin, hi = double(max[axis]) + margin;
        const double o = origin[axis], d = dir[axis];
        if (std::abs(d) < 1e-30) {
            if (o < lo || o > hi)
                return false;
            continue;
        }
        double a = (lo - o) / d, b = (hi - o) / d;
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace

bool RayMemo::SameKey(const Key& a, const Key& b) {
    return a.layerMask == b.layerMask && a.hitTriggers == b.hitTriggers && SameBits(a.length, b.length) &&
           SameBits(a.origin, b.origin) && SameBits(a.dir, b.dir);
}

bool RayMemo::Touched(const Entry& entry) const {
    if (revision_ - entry.revision > changes_.size())
        return true;
    if (entry.revision == revision_)
        return false;
    const Key& key = entry.key;
    const double size = 1.0 + double(key.length) +
                        std::max({std::abs(key.origin.x), std::abs(key.origin.y), std::abs(key.origin.z)});
    const double margin = 1e-3 * size;
    // A hit nearer than the answer's, or a tie the older collider takes, lies no farther than it.
    const double end = entry.answer.nearestKnown && entry.answer.hit
                           ? double(entry.answer.fraction) * double(key.length) + margin
                           : double(key.length) + margin;
    for (uint64_t r = entry.revision + 1; r <= revision_; ++r) {
        const Change& change = changes_[(r - 1) % kChangesKept];
        if (SegmentMeets(key.origin, key.dir, end, change.min, change.max, margin))
            return true;
    }
    return false;
}

const RayMemo::Answer* RayMemo::Find(const Key& key, bool wantNearest, uint64_t layerChanges) {
    for (Entry& entry : entries_) {
        if (!entry.filled || !SameKey(entry.key, key))
            continue;
        if ((wantNearest && !entry.answer.nearestKnown) || entry.layerChanges != layerChanges || Touched(entry) ||
            (entry.answer.collider && entry.answer.collider->IsDestroyRequested())) {
            entry.filled = false;
            return nullptr;
        }
        entry.revision = revision_;
        entry.used = ++clock_;
        return &entry.answer;
    }
    return nullptr;
}

void RayMemo::Keep(const Key& key, const Answer& answer, uint64_t layerChanges) {
    Entry* slot = nullptr;
    for (Entry& entry : entries_) {
        if (entry.filled && SameKey(entry.key, key)) {
            slot = &entry;
            break;
        }
        if (!slot || (slot->filled && (!entry.filled || entry.used < slot->used)))
            slot = &entry;
    }
    slot->key = key;
    slot->answer = answer;
    slot->revision = revision_;
    slot->layerChanges = layerChanges;
    slot->used = ++clock_;
    slot->filled = true;
}

void RayMemo::Changed(const btVector3& min, const btVector3& max) {
    ++revision_;
    const Change change{min, max};
    if (changes_.size() < kChangesKept)
        changes_.push_back(change);
    else
        changes_[(revision_ - 1) % kChangesKept] = change;
}

void RayMemo::ForgetAll() {
    constexpr btScalar far = std::numeric_limits<btScalar>::infinity();
    Changed(btVector3(-far, -far, -far), btVector3(far, far, far));
}

} // namespace engine
