/*
 * Turns an obstacle component into a world-space volume for carving and detects when that volume
 * may have changed. Enabling and disabling add it to and remove it from the navigation world.
 * Moved compares pose and fields with the values last seen and stores the new ones, while
 * WouldMove makes the same comparison and stores nothing. Volume computes the shape afresh from
 * the transform on each call.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshObstacle)

namespace {

// Positive when o, a, b turn left, negative when they turn right, zero when they lie on one line.
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull of points in the x/z plane, counter-clockwise (monotone chain).
std::vector<Vector2> Hull(std::vector<Vector2> points) {
    std::sort(points.begin(), points.end(),
              [](const Vector2& a, const Vector2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    // The lower and upper chains together never hold more than twice the points.
    std::vector<Vector2> hull(points.size() * 2);
    size_t k = 0;
    for (const Vector2& p : points) {
        // Zero counts as a turn to drop, so collinear and repeated points vanish. An upright box
        // projects its 8 corners onto 4 places, two on each, and the hull keeps 4.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f)
            --k;
        hull[k++] = p;
    }
    // The bound t keeps the way back from popping the finished lower chain. The input must not be
    // empty, since size() - 1 would wrap; Volume passes 8 points.
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        const Vector2& p = points[i - 1];
        while (k >= t && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f)
            --k;
        hull[k++] = p;
    }
    // The upper chain ends on the starting point again, so that last entry is cut off.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

} // namespace

void NavMeshObstacle::Reflect(TypeBuilder<NavMeshObstacle>& t) {
    ENGINE_FIELD(shape);
    ENGINE_FIELD(center);
    ENGINE_FIELD(size);
    ENGINE_FIELD(radius);
    ENGINE_FIELD(height);
    ENGINE_FIELD(carving);
}

void NavMeshObstacle::OnEnable() {
    if (NavigationWorld* world = NavigationWorld::Find()) {
        world->Register(this);
        // Set only when a world was found, so OnDisable does not unregister something that was
        // never registered.
        registered_ = true;
    }
}

void NavMeshObstacle::OnDisable() {
    if (!registered_)
        return;
    registered_ = false;
    if (NavigationWorld* world = NavigationWorld::Find())
        world->Unregister(this);
}

bool NavMeshObstacle::PoseChanged() {
    const Transform* t = transform();
    const std::uint64_t stamp = t->worldStamp();
    if (stamp == watchedStamp_)
        return false;
    // Remembering the stamp lets the next call return early without asking the watch.
    watchedStamp_ = stamp;
    return watch_.Changed(t);
}

bool NavMeshObstacle::PoseWouldChange() const {
    const Transform* t = transform();
    if (t->worldStamp() == watchedStamp_)
        return false;
    // A copy of the watch answers for it (a few links, held inline) and the original keeps its pose.
    PoseWatch probe = watch_;
    return probe.Changed(t);
}

bool NavMeshObstacle::Moved() {
    // Called first and unconditionally, so a move and a field change in the same frame are both
    // recorded by one call.
    bool changed = PoseChanged();
    // Packs shape and carving into one number: 0 and 1 for a carving capsule and box, 2 and 3 when
    // not carving. lastShape_ starts at -1, so the first call reports a change.
    const int kind = static_cast<int>(shape) + (carving ? 0 : 2);
    if (center != lastCenter_ || size != lastSize_ || radius != lastRadius_ || height != lastHeight_ ||
        kind != lastShape_) {
        lastCenter_ = center;
        lastSize_ = size;
        lastRadius_ = radius;
        lastHeight_ = height;
        lastShape_ = kind;
        changed = true;
    }
    return changed;
}

// Must compare the same fields as Moved, or the two would disagree.
bool NavMeshObstacle::WouldMove() const {
    const int kind = static_cast<int>(shape) + (carving ? 0 : 2);
    return PoseWouldChange() || center != lastCenter_ || size != lastSize_ ||
           radius != lastRadius_ || height != lastHeight_ || kind != lastShape_;
}

NavObstacleVolume NavMeshObstacle::Volume(float agentRadius, float climb) const {
    NavObstacleVolume v;
    const Transform* t = transform();
    // Absolute values keep a mirrored object from producing negative sizes.
    const Vector3 scale = glm::abs(t->lossyScale());
    if (shape == NavMeshObstacleShape::Capsule) {
        const Vector3 mid = t->TransformPoint(center);
        const float h = std::abs(height) * scale.y;
        v.cylinder = true;
        v.radius = std::abs(radius) * std::max(scale.x, scale.z) + agentRadius;
        // The bottom drops by climb while the top stays, so the volume still reaches a surface
        // slightly below the obstacle. With mid.y 1, height 2 and climb 0.4, the base is at -0.4,
        // the height 2.4 and the top at 2. The object's rotation does not tilt the cylinder.
        v.base = mid - Vector3(0.0f, h * 0.5f + climb, 0.0f);
        v.height = h + climb;
        v.min = Vector3(mid.x - v.radius, v.base.y, mid.z - v.radius);
        v.max = Vector3(mid.x + v.radius, v.base.y + v.height, mid.z + v.radius);
        return v;
    }
    const Matrix4x4 m = t->localToWorldMatrix();
    const Vector3 half = size * 0.5f;
    std::vector<Vector2> flat;
    float ymin = 1e30f, ymax = -1e30f;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: i = 5 takes +x, -y, +z.
        const Vector3 local = center + Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                               (i & 4) ? half.z : -half.z);
        const Vector3 w(m * Vector4(local, 1.0f));
        flat.emplace_back(w.x, w.z);
        ymin = std::min(ymin, w.y);
        ymax = std::max(ymax, w.y);
    }
    const std::vector<Vector2> hull = Hull(std::move(flat));
    // Push each corner out so every edge moves out by the agent radius.
    v.min = Vector3(1e30f, ymin - climb, 1e30f);
    v.max = Vector3(-1e30f, ymax, -1e30f);
    const size_t n = hull.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2& prev = hull[(i + n - 1) % n];
        const Vector2& cur = hull[i];
        const Vector2& next = hull[(i + 1) % n];
        // The hull runs counter-clockwise, so the right-hand normal points outwards: edge (1, 0)
        // gives (0, -1). Edges too short to have a direction give zero.
        auto outward = [](const Vector2& a, const Vector2& b) {
            const Vector2 e = b - a;
            const float len = glm::length(e);
            return len > 1e-6f ? Vector2(e.y, -e.x) / len : Vector2(0.0f);
        };
        const Vector2 n1 = outward(prev, cur), n2 = outward(cur, next);
        // Dividing the summed normals by 1 + n1·n2 moves both edges by exactly the radius. At a
        // square corner with normals (0, -1) and (1, 0), d is 1, so radius 0.5 shifts it by (0.5,
        // -0.5). When the edges fold back, d nears zero and n1 alone is used.
        const float d = 1.0f + glm::dot(n1, n2);
        const Vector2 p = d > 1e-3f ? cur + (n1 + n2) / d * agentRadius : cur + n1 * agentRadius;
        v.footprint.insert(v.footprint.end(), {p.x, ymin, p.y});
        v.min = glm::min(v.min, Vector3(p.x, v.min.y, p.y));
        v.max = glm::max(v.max, Vector3(p.x, v.max.y, p.y));
    }
    v.ymin = ymin - climb;
    v.ymax = ymax;
    return v;
}

} // namespace engine
