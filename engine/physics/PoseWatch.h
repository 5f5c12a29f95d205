#pragma once
// Tells cheaply whether a transform's world pose changed since it was last looked at: it keeps
// the local pose of the transform and of each ancestor and compares them, so an unchanged
// object costs a few float compares and no matrix work. The first links are stored inline, so
// an array of watches is walked without chasing pointers. Rigid bodies and navigation obstacles
// use it to notice objects game code moved (colliders hear of moves from their transforms).

#include "engine/core/Transform.h"

#include <array>
#include <vector>

namespace engine {

class PoseWatch {
public:
    /// True when the pose differs from the last call's (or on the first call); remembers it.
    bool Changed(const Transform* transform) {
        if (Same(transform))
            return false;
        count_ = 0;
        deep_.clear();
        for (const Transform* t = transform; t; t = t->parent()) {
            Link link{t, t->localPosition(), t->localRotation(), t->localScale()};
            if (count_ < kInline)
                inline_[count_] = link;
            else
                deep_.push_back(link);
            ++count_;
        }
        return true;
    }
    /// Forgets the pose, so the next Changed reports a change.
    void Reset() {
        count_ = 0;
        deep_.clear();
    }

private:
    struct Link {
        const Transform* transform = nullptr;
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 scale{1.0f};
    };
    static constexpr size_t kInline = 3;

    bool Same(const Transform* transform) const {
        size_t i = 0;
        for (const Transform* t = transform; t; t = t->parent(), ++i) {
            if (i >= count_)
                return false;
            const Link& link = i < kInline ? inline_[i] : deep_[i - kInline];
            if (link.transform != t || link.position != t->localPosition() ||
                link.rotation != t->localRotation() || link.scale != t->localScale())
                return false;
        }
        return i == count_ && i > 0;
    }

    std::array<Link, kInline> inline_{};
    size_t count_ = 0;
    std::vector<Link> deep_;
};

} // namespace engine
