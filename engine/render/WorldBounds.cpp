#include "engine/render/WorldBounds.h"

#include "engine/core/Transform.h"

namespace engine {

const Bounds& WorldBounds::Of(const Transform& anchor, const Bounds& local) {
    const Matrix4x4 matrix = anchor.localToWorldMatrix();
    if (!valid_ || matrix != matrix_ || !(local == local_)) {
        matrix_ = matrix;
        local_ = local;
        world_ = local.Transformed(matrix);
        valid_ = true;
    }
    return world_;
}

} // namespace engine
