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
    return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::Clear() {
    points_.clear();
    recorded_ = false;
    boundsStale_ = true;
}

Bounds TrailRenderer::bounds() const {
    if (points_.empty())
        return Renderer::bounds();
    if (boundsStale_) {
        // Corners gathered in one pass and turned into a box once: a moving trail does this every
        // frame over all its points.
        Vector3 lo = points_.front().position, hi = lo;
        for (const Point& p : points_) {
            lo = glm::min(lo, p.position);
            hi = glm::max(hi, p.position);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
        boundsStale_ = false;
    }
    return bounds_;
}

void TrailRenderer::Step(float dt) {
    for (Point& p : points_)
        p.age += dt;
    const auto alive =
        std::remove_if(points_.begin(), points_.end(), [this](const Point& p) { return p.age > time; });
    if (alive != points_.end()) {
        points_.erase(alive, points_.end());
        boundsStale_ = true;
    }
    // Compared with the last point recorded, not the last one alive: a trail at rest fades out.
    const Vector3 here = transform()->position();
    const bool moved = !recorded_ || glm::distance(lastRecorded_, here) >= minVertexDistance;
    if (emitting && moved) {
        points_.push_back({here, 0.0f});
        boundsStale_ = true;
        lastRecorded_ = here;
        recorded_ = true;
    }
    if (autodestruct && points_.empty() && !IsDestroyRequested())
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
