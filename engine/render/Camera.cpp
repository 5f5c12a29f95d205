#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera)

namespace {
// Keeps a point on the camera plane from dividing by zero; such points have no screen position.
float SafeDepth(float z) {
    constexpr float kTiny = 1e-6f;
    if (std::abs(z) >= kTiny)
        return z;
    return z < 0.0f ? -kTiny : kTiny;
}
} // namespace

void ViewportRect::Reflect(StructBuilder<ViewportRect>& s) {
    ENGINE_STRUCT_FIELD(x);
    ENGINE_STRUCT_FIELD(y);
    ENGINE_STRUCT_FIELD(width);
    ENGINE_STRUCT_FIELD(height);
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
    ENGINE_FIELD(fieldOfView);
    ENGINE_FIELD(nearClipPlane);
    ENGINE_FIELD(farClipPlane);
    ENGINE_FIELD(depth);
    ENGINE_FIELD(cullingMask);
    ENGINE_FIELD(layerCullDistances);
    ENGINE_FIELD(layerCullSpherical);
    ENGINE_FIELD(targetTexture);
    ENGINE_FIELD(clearFlags);
    ENGINE_FIELD(backgroundColor);
    ENGINE_FIELD(orthographic);
    ENGINE_FIELD(orthographicSize);
    ENGINE_FIELD(rect);
    ENGINE_FIELD(depthTextureMode);
}

Camera* Camera::main() {
    for (Camera* camera : RenderWorld::Get().cameras.Items())
        if (camera->gameObject()->CompareTag("MainCamera"))
            return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    return RenderWorld::Get().cameras.Items();
}

void Camera::OnEnable() {
    RenderWorld::Get().cameras.Add(this);
}
void Camera::OnDisable() {
    RenderWorld::Get().cameras.Remove(this);
}

int Camera::TargetWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::TargetHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

int Camera::pixelWidth() const {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(TargetWidth()) * rect.width)));
}
int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(TargetHeight()) * rect.height)));
}

float Camera::aspect() const {
    if (fixedAspect_ > 0.0f)
        return fixedAspect_;
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

void Camera::RequestDepthTexture(DepthTextureMode mode) {
    const int bits = static_cast<int>(depthTextureMode) | static_cast<int>(mode);
    depthTextureMode = static_cast<DepthTextureMode>(bits);
}

bool Camera::RendersDepthTexture(DepthTextureMode mode) const {
    const int wanted = static_cast<int>(mode);
    return (static_cast<int>(depthTextureMode) & wanted) == wanted;
}

void Camera::SetAspect(float value) {
    fixedAspect_ = value > 0.0f ? value : 0.0f;
}
void Camera::ResetAspect() {
    fixedAspect_ = 0.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Position and rotation only: a scaled camera object must not stretch the view.
    const Transform* t = transform();
    Matrix4x4 m = glm::mat4_cast(t->rotation());
    m[3] = Vector4(t->position(), 1.0f);
    return m;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

Matrix4x4 Camera::projectionMatrix() const {
    const float n = nearClipPlane, f = farClipPlane, a = aspect();
    Matrix4x4 p(0.0f);
    if (orthographic) {
        p[0][0] = 1.0f / (orthographicSize * a);
        p[1][1] = 1.0f / orthographicSize;
        p[2][2] = 2.0f / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1.0f;
    } else {
        // Left-handed: camera-space z (distance in front) becomes w.
        const float focal = 1.0f / std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        p[0][0] = focal / a;
        p[1][1] = focal;
        p[2][2] = (f + n) / (f - n);
        p[2][3] = 1.0f;
        p[3][2] = -2.0f * f * n / (f - n);
    }
    return p;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 local(worldToCameraMatrix() * Vector4(world, 1.0f));
    Vector2 ndc;
    if (orthographic) {
        ndc = Vector2(local.x / (orthographicSize * aspect()), local.y / orthographicSize);
    } else {
        const float halfHeight = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        const float z = SafeDepth(local.z);
        ndc = Vector2(local.x / (z * halfHeight * aspect()), local.y / (z * halfHeight));
    }
    return Vector3((ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, local.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Vector2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    Vector3 local;
    if (orthographic) {
        local = Vector3(ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, viewport.z);
    } else {
        const float halfHeight = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        local =
            Vector3(ndc.x * viewport.z * halfHeight * aspect(), ndc.y * viewport.z * halfHeight, viewport.z);
    }
    return Vector3(cameraToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const float left = rect.x * static_cast<float>(TargetWidth());
    const float bottom = rect.y * static_cast<float>(TargetHeight());
    return Vector3(left + viewport.x * static_cast<float>(pixelWidth()),
                   bottom + viewport.y * static_cast<float>(pixelHeight()), viewport.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screenPoint) const {
    const float left = rect.x * static_cast<float>(TargetWidth());
    const float bottom = rect.y * static_cast<float>(TargetHeight());
    return Vector3((screenPoint.x - left) / static_cast<float>(pixelWidth()),
                   (screenPoint.y - bottom) / static_cast<float>(pixelHeight()), screenPoint.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Ray ray;
    ray.origin = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, nearClipPlane));
    if (orthographic)
        ray.direction = transform()->forward();
    else
        ray.direction = glm::normalize(ray.origin - transform()->position());
    return ray;
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    return ViewportPointToRay(ScreenToViewportPoint(screenPoint));
}

} // namespace engine
