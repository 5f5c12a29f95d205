#pragma once
// A renderer's box in world space, kept between frames and worked out again only when the box in
// the anchor's own space or the pose of the anchor or any ancestor changed. The pose is checked
// by comparing each link's local pose with the one seen last time: a handful of compares where
// building the world matrix costs a matrix product per level, and no transform has to report to
// the renderer (its one change observer belongs to physics).

#include "engine/math/Bounds.h"
#include "engine/math/Types.h"

#include <vector>

namespace engine {

class Transform;

class WorldBounds {
public:
    /// `local` moved into world space by `anchor`'s world matrix, reusing the last result when
    /// neither changed.
    const Bounds& Of(const Transform& anchor, const Bounds& local);
    /// Forgets the kept result, so the next call works it out again.
    void Invalidate() { valid_ = false; }

private:
    struct Link {
        const Transform* transform = nullptr;
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 scale{1.0f};
    };
    /// Compares the chain from `anchor` to the root with the one seen last, updating it.
    bool ChainChanged(const Transform& anchor);

    std::vector<Link> chain_; // anchor first; grows only when the hierarchy gets deeper
    Bounds local_;
    Bounds world_;
    bool valid_ = false;
};

} // namespace engine
