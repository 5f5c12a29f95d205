#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(TrailRenderer)

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
    ENGINE_FIELD(time);
    ENGINE_FIELD(emitting);
    ENGINE_FIELD(minVertexDistance);
    ENGINE_FIELD(widthMultiplier);
    ENGINE_FIELD(autodestruct);
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        return Vector3(0.0f);
    return points_[first_ + static_cast<size_t>(index)].position;
}

void TrailRenderer::Clear() {
    ForgetPoints();
    recorded_ = false;
}

void TrailRenderer::ForgetPoints() {
    boxKept_ = false;
    points_.clear();
    first_ = 0;
    for (Candidates& side : extremes_) {
        side.entries.clear();
        side.first = 0;
    }
}

Bounds TrailRenderer::bounds() const {
    if (first_ == points_.size())
        return Renderer::bounds();
    Vector3 lo, hi;
    for (int axis = 0; axis < 3; ++axis) {
        const Candidates& low = extremes_[static_cast<size_t>(axis)];
        const Candidates& high = extremes_[static_cast<size_t>(axis) + 3];
        lo[axis] = low.entries[low.first].value;
        hi[axis] = high.entries[high.first].value;
    }
    return Bounds::FromMinMax(lo, hi);
}

const Bounds* TrailRenderer::DrawnBounds() const {
    if (points_.empty())
        return nullptr;
    if (!boxKept_) {
        drawn_ = TrailRenderer::bounds();
        // With none alive the box is a point at the object, which moves without telling the trail.
        boxKept_ = first_ < points_.size();
    }
    return &drawn_;
}

void TrailRenderer::Record(const Vector3& position) {
    boxKept_ = false;
    const auto at = static_cast<std::uint32_t>(points_.size());
    points_.push_back({position, clock_});
    // A candidate the new point equals or passes can never be the extreme again: the new point
    // outlives it. Each side written out, so that each reads its own coordinate.
    extremes_[0].Take<true>(position.x, at);
    extremes_[1].Take<true>(position.y, at);
    extremes_[2].Take<true>(position.z, at);
    extremes_[3].Take<false>(position.x, at);
    extremes_[4].Take<false>(position.y, at);
    extremes_[5].Take<false>(position.z, at);
}

void TrailRenderer::DropOldest() {
    boxKept_ = false;
    for (Candidates& c : extremes_)
        if (c.entries.size() > c.first && c.entries[c.first].index == first_)
            ++c.first;
    ++first_;
    if (first_ >= 32 && first_ * 2 >= points_.size()) // most drops leave the storage as it is
        Compact();
}

void TrailRenderer::Compact() {
    if (first_ < 32 || first_ * 2 < points_.size())
        return;
    const auto shift = static_cast<std::uint32_t>(first_);
    points_.erase(points_.begin(), points_.begin() + static_cast<long>(first_));
    first_ = 0;
    for (Candidates& c : extremes_) {
        c.entries.erase(c.entries.begin(), c.entries.begin() + static_cast<long>(c.first));
        c.first = 0;
        for (Candidates::Entry& e : c.entries)
            e.index -= shift;
    }
}

void TrailRenderer::Step(float dt) {
    // Every point ages by the same steps, so the oldest go first and an age is the clock's
    // advance since the point was recorded.
    clock_ += dt;
    while (first_ < points_.size() && clock_ - points_[first_].born > time)
        DropOldest();
    if (first_ == points_.size() && first_ != 0)
        ForgetPoints(); // the storage starts over; the last point recorded still counts
    // Compared with the last point recorded, not the last one alive: a trail at rest fades out.
    const Vector3 here = transform()->position();
    const bool moved = !recorded_ || glm::distance(lastRecorded_, here) >= minVertexDistance;
    if (emitting && moved) {
        Record(here);
        lastRecorded_ = here;
        recorded_ = true;
    }
    if (autodestruct && points_.size() == first_ && !IsDestroyRequested())
        Destroy(gameObject());
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    RenderWorld::Get().trails.Add(this);
}

void TrailRenderer::OnDisable() {
    Renderer::OnDisable();
    RenderWorld::Get().trails.Remove(this);
}

} // namespace engine
