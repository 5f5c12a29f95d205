/*
 * Projects world points to screen pixels from a snapshot of a camera. PoseOf copies the camera's
 * inputs, the constructor derives the inverse matrix and the half-angle tangent from them, and
 * ToScreen and Depth then work without the camera. A view does not follow later camera changes;
 * compare a fresh pose with pose() to detect them.
 */
#include "engine/ui/EventCameraView.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {
// As the camera keeps a point on its own plane from dividing by zero.
float SafeDepth(float z) {
    // Keeps the sign, so points just behind the camera stay behind; exact zero becomes +1e-6.
    constexpr float kTiny = 1e-6f;
    if (std::abs(z) >= kTiny)
        return z;
    return z < 0.0f ? -kTiny : kTiny;
}

bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
} // namespace

bool EventCameraView::Pose::operator==(const Pose& o) const {
    // Fields are compared one by one because padding after the bool could differ between equal
    // poses.
    return std::memcmp(&cameraToWorld, &o.cameraToWorld, sizeof(Matrix4x4)) == 0 &&
           SameBits(fieldOfView, o.fieldOfView) && SameBits(orthographicSize, o.orthographicSize) &&
           SameBits(aspect, o.aspect) && SameBits(left, o.left) && SameBits(bottom, o.bottom) &&
           SameBits(width, o.width) && SameBits(height, o.height) && orthographic == o.orthographic;
}

EventCameraView::Pose EventCameraView::PoseOf(const Camera& camera) {
    Pose p;
    p.cameraToWorld = camera.cameraToWorldMatrix();
    p.fieldOfView = camera.fieldOfView;
    p.orthographicSize = camera.orthographicSize;
    p.aspect = camera.aspect();
    // The viewport's origin in pixels, read through the camera's own conversion.
    Vector3 origin = camera.ViewportToScreenPoint(Vector3(0.0f, 0.0f, 0.0f));
    p.left = origin.x;
    p.bottom = origin.y;
    p.width = static_cast<float>(camera.pixelWidth());
    p.height = static_cast<float>(camera.pixelHeight());
    p.orthographic = camera.orthographic;
    return p;
}

// The tangent is half the view's height at depth 1: about 0.577 for a 60 degree field of view.
EventCameraView::EventCameraView(const Pose& pose)
    : pose_(pose), worldToCamera_(glm::inverse(pose.cameraToWorld)),
      halfHeight_(std::tan(pose.fieldOfView * Mathf::Deg2Rad * 0.5f)) {}

float EventCameraView::Depth(const Vector3& world) const {
    // Must stay the same product as in ToScreen, so both give the same depth.
    return Vector3(worldToCamera_ * Vector4(world, 1.0f)).z;
}

Vector3 EventCameraView::ToScreen(const Vector3& world) const {
    const Pose& p = pose_;
    Vector3 local(worldToCamera_ * Vector4(world, 1.0f));
    Vector2 ndc;
    if (p.orthographic) {
        ndc = Vector2(local.x / (p.orthographicSize * p.aspect), local.y / p.orthographicSize);
    } else {
        const float z = SafeDepth(local.z);
        // With a 90 degree view, aspect 2 and local (2, 1, 4), both coordinates are 0.25, so
        // viewport 0.625; at 800x400 with origin 0 that is pixel (500, 250).
        ndc = Vector2(local.x / (z * halfHeight_ * p.aspect), local.y / (z * halfHeight_));
    }
    // Passes on the unadjusted depth, so callers can tell points on or behind the camera plane by
    // z <= 0.
    Vector3 viewport((ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, local.z);
    return Vector3(p.left + viewport.x * p.width, p.bottom + viewport.y * p.height, viewport.z);
}

} // namespace engine
