#include "engine/render/WorldBounds.h"

#include "engine/core/Transform.h"

namespace engine {

const Bounds& WorldBounds::Of(const Transform& anchor, const Bounds& local) {
    // Stamps are never given twice, not even by different transforms: another anchor differs too.
    const std::uint64_t pose = anchor.worldStamp();
    if (!valid_ || pose != pose_ || !(local == local_)) {
        pose_ = pose;
        local_ = local;
        world_ = anchor.TransformBounds(local);
        valid_ = true;
    }
    return world_;
}

} // namespace engine
