#pragma once
// A renderer's box in world space, kept between frames and worked out again only when the box in
// the anchor's own space or the anchor's world pose changed. The anchor's world stamp stands
// until it or an ancestor moves, so an object at rest costs one integer compare, and no
// transform has to report to the renderer (its one change observer belongs to physics).

#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Types.h"

#include <cstdint>

namespace engine {

class WorldBounds {
public:
    /// `local` moved into world space by `anchor`'s world pose (as its world matrix would move
    /// it), reusing the last result when neither changed.
    /// Inline: the visibility pass asks every renderer each frame, and nearly all stand still.
    const Bounds& Of(const Transform& anchor, const Bounds& local) { return Of(anchor, local, anchor.worldStamp()); }
    /// Of, given the anchor's world stamp read already.
    const Bounds& Of(const Transform& anchor, const Bounds& local, std::uint64_t pose) {
        if (Holds(local, pose))
            return world_;
        return Remake(anchor, local, pose);
    }
    /// True when the kept box is the one for `local` at the world pose stamped `pose`.
    bool Holds(const Bounds& local, std::uint64_t pose) const {
        // Stamps are never given twice, not even by different transforms: another anchor differs too.
        return valid_ && pose == pose_ && local == local_;
    }
    /// Forgets the kept result, so the next call works it out again.
    void Invalidate() { valid_ = false; }
    /// Counts the boxes made: while it stands, the kept box is the one made then.
    std::uint32_t version() const { return version_; }

private:
    const Bounds& Remake(const Transform& anchor, const Bounds& local, std::uint64_t pose);

    std::uint64_t pose_ = 0; // the anchor's world stamp the box was made with
    Bounds local_;
    Bounds world_;
    std::uint32_t version_ = 0;
    bool valid_ = false;
};

} // namespace engine
