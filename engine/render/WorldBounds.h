#pragma once
// A renderer's box in world space, kept between frames and worked out again only when the box in
// the anchor's own space or the anchor's world pose changed. The anchor's world stamp stands
// until it or an ancestor moves, so an object at rest costs one integer compare, and no
// transform has to report to the renderer (its one change observer belongs to physics).

#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <cstring>

namespace engine {

class WorldBounds {
public:
    /// `local` moved into world space by `anchor`'s world pose (as its world matrix would move
    /// it), reusing the last result when neither changed.
    /// Inline: the visibility pass asks every renderer each frame, and nearly all stand still.
    const Bounds& Of(const Transform& anchor, const Bounds& local) {
        // Stamps are never given twice, not even by different transforms: another anchor differs too.
        const std::uint64_t pose = anchor.worldStamp();
        if (valid_ && pose == pose_ && local == local_)
            return world_;
        return Remake(anchor, local, pose);
    }
    /// Forgets the kept result, so the next call works it out again.
    void Invalidate() { valid_ = false; }
    /// Counts the boxes made: while it stands, the kept box is the one made then.
    std::uint32_t version() const { return version_; }
    /// True when Of(anchor, local) gives the box kept since `version`, bit for bit: the
    /// visibility pass asks this of each still renderer every frame. The local box is compared
    /// bit by bit (cheaper than six float compares): equal bits are equal boxes, and a box made
    /// again from the same bits and pose would be the same; a zero of the other sign answers no.
    bool Stands(const Transform& anchor, const Bounds& local, std::uint32_t version) const {
        return valid_ && version == version_ && anchor.worldStamp() == pose_ && SameBoxBits(local, local_);
    }
    /// The kept box; valid only while Stands says so.
    const Bounds& kept() const { return world_; }

private:
    static bool SameBoxBits(const Bounds& a, const Bounds& b) {
        static_assert(sizeof(Bounds) == 24);
        std::uint64_t x[3], y[3];
        std::memcpy(x, &a, sizeof x);
        std::memcpy(y, &b, sizeof y);
        return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2])) == 0;
    }
    const Bounds& Remake(const Transform& anchor, const Bounds& local, std::uint64_t pose);

    std::uint64_t pose_ = 0; // the anchor's world stamp the box was made with
    Bounds local_;
    Bounds world_;
    std::uint32_t version_ = 0;
    bool valid_ = false;
};

} // namespace engine
