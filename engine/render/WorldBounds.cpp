/*
 * Rebuilds the kept world box and stores the stamp and local box that Holds compares later.
 */
#include "engine/render/WorldBounds.h"

#include "engine/core/Transform.h"

namespace engine {

const Bounds& WorldBounds::Remake(const Transform& anchor, const Bounds& local, std::uint64_t pose) {
    pose_ = pose;
    local_ = local;
    world_ = anchor.TransformBounds(local);
    ++version_;
    valid_ = true;
    return world_;
}

} // namespace engine
