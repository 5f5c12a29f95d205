#pragma once
// Nearest-hit answers of one walk of the trees, kept for askers of the same ray who come later in
// the frame with other layer masks (Rovuza's look at the mouse and Reduze's ground under the
// pointer). An answer stands while nothing near the segment changed: the world tells of every
// change of a collider's Bullet object (a move, a shape, an entry, an exit, a trigger switch) with
// its box before and after, and a change whose box meets the box around the segment forgets them
// all (a collider whose shape lies wholly apart from that box, before and after, can neither
// have been nor be on the segment). Layers are counted by the objects' own change count, and the
// ray must be the same to the bit. A collider asked to go since is not handed out: a walk made
// now would pass it over, so the asker walks again.

#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

class KeptRays {
public:
    /// What an answer was asked for: the segment (origin, unit direction, length), the mask and
    /// whether triggers count.
    struct Key {
        Vector3 origin{0.0f};
        Vector3 dir{0.0f};
        float length = 0.0f;
        int mask = 0;
        bool hitTriggers = false;

        /// The same bits (a -0 direction walks the trees another way than a +0 one).
        bool Same(const Key& other) const {
            return std::memcmp(&origin, &other.origin, sizeof origin) == 0 &&
                   std::memcmp(&dir, &other.dir, sizeof dir) == 0 &&
                   std::memcmp(&length, &other.length, sizeof length) == 0 && mask == other.mask &&
                   hitTriggers == other.hitTriggers;
        }
    };
    struct Answer {
        Key key;
        bool hit = false;
        RaycastHit nearest;
    };
    static constexpr size_t kMost = 4;

    /// Forgets what was kept; the answers kept from now on are those of a segment within `room`,
    /// with the objects' layer changes at `layers`.
    void Start(const btDbvtVolume& room, uint64_t layers) {
        count_ = 0;
        room_ = room;
        layers_ = layers;
    }
    /// Keeps one answer of the walk (up to kMost).
    void Keep(const Key& key, bool hit, const RaycastHit& nearest) {
        if (count_ < kMost)
            answers_[count_++] = Answer{key, hit, nearest};
    }
    /// True while answers are kept.
    bool Holding() const { return count_ != 0; }
    /// A collider's box [min, max] changed (where it was, or where it is): answers whose segment
    /// it may reach are forgotten.
    void Changed(const btVector3& min, const btVector3& max) {
        if (count_ != 0 && Intersect(room_, btDbvtVolume::FromMM(min, max)))
            count_ = 0;
    }
    /// Forgets every answer.
    void Forget() { count_ = 0; }
    /// The answer kept for `key`, while it stands; null otherwise.
    const Answer* Find(const Key& key, uint64_t layers) const {
        if (count_ == 0 || layers != layers_)
            return nullptr;
        for (size_t i = 0; i < count_; ++i)
            if (answers_[i].key.Same(key))
                return &answers_[i];
        return nullptr;
    }

private:
    std::array<Answer, kMost> answers_{};
    size_t count_ = 0;
    btDbvtVolume room_{};
    uint64_t layers_ = 0;
};

} // namespace engine
