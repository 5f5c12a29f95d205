#include "engine/render/WorldBounds.h"

#include "engine/core/Transform.h"

namespace engine {

bool WorldBounds::ChainChanged(const Transform& anchor) {
    bool changed = false;
    size_t depth = 0;
    for (const Transform* t = &anchor; t; t = t->parent(), ++depth) {
        if (depth == chain_.size()) {
            chain_.push_back({});
            changed = true;
        }
        Link& link = chain_[depth];
        if (link.transform != t || link.position != t->localPosition() || link.rotation != t->localRotation() ||
            link.scale != t->localScale()) {
            link = {t, t->localPosition(), t->localRotation(), t->localScale()};
            changed = true;
        }
    }
    if (depth != chain_.size()) {
        chain_.resize(depth);
        changed = true;
    }
    return changed;
}

const Bounds& WorldBounds::Of(const Transform& anchor, const Bounds& local) {
    // Every link is compared (and brought up to date) even after a first difference, so the
    // kept chain always matches the world matrix the box was made with.
    const bool moved = ChainChanged(anchor);
    if (moved || !valid_ || !(local == local_)) {
        local_ = local;
        world_ = local.Transformed(anchor.localToWorldMatrix());
        valid_ = true;
    }
    return world_;
}

} // namespace engine
