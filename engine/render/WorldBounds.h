#pragma once
// A renderer's box in world space, kept between frames and worked out again only when the box in
// the anchor's own space or the anchor's world pose changed. The anchor's world stamp stands
// until it or an ancestor moves, so an object at rest costs one integer compare, and no
// transform has to report to the renderer (its one change observer belongs to physics).

#include "engine/math/Bounds.h"
#include "engine/math/Types.h"

#include <cstdint>

namespace engine {

class Transform;

class WorldBounds {
public:
    /// `local` moved into world space by `anchor`'s world pose (as its world matrix would move
    /// it), reusing the last result when neither changed.
    const Bounds& Of(const Transform& anchor, const Bounds& local);
    /// Forgets the kept result, so the next call works it out again.
    void Invalidate() { valid_ = false; }

private:
    std::uint64_t pose_ = 0; // the anchor's world stamp the box was made with
    Bounds local_;
    Bounds world_;
    bool valid_ = false;
};

} // namespace engine
