/*
 * Turns a camera's fields and its transform's pose into one kept view, and answers questions about
 * size, matrices, view volume, points and rays from it. Those queries first go through
 * CurrentView, which compares the present inputs with the ones the view was made from and rebuilds
 * it only on a difference. The inverse, projection and frustum are then filled in on first demand.
 * The private helpers read the kept view without checking it, so CurrentView has to run before
 * them. Enabling and disabling a camera updates the render world's list and the change counter
 * that main() compares.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SameBits.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera)

namespace {
// Keeps a point on the camera plane from dividing by zero; such points have no screen position.
float SafeDepth(float z) {
    constexpr float kTiny = 1e-6f;
    // The sign survives the clamp, so a point just behind the camera (-1e-9 becomes -1e-6) still
    // projects mirrored like others behind it; exactly 0 counts as in front.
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

// The aspect set by SetAspect is not listed, so it is not part of the scene data.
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

Camera* Camera::FindMain() {
    Camera* camera = RenderWorld::Get().MainCamera();
    // A null result is kept too, so a scene without a main camera is not searched again until a
    // counter moves. The values must stand in the order of KeptMain's members.
    keptMain_ = {Engine::TryCurrent(), cameraChanges_, GameObject::TagChanges(), camera};
    return camera;
}

std::vector<Camera*> Camera::allCameras() {
    return RenderWorld::Get().cameras.Items();
}

void Camera::OnEnable() {
    RenderWorld::Get().cameras.Add(this);
    ++cameraChanges_;
}
void Camera::OnDisable() {
    RenderWorld::Get().cameras.Remove(this);
    // Without this step main() could go on returning the camera that was just disabled.
    ++cameraChanges_;
}

void Camera::TargetSize(int& width, int& height) const {
    if (targetTexture) {
        width = targetTexture->width();
        height = targetTexture->height();
        return;
    }
    const ScreenState& screen = RenderWorld::Get().screen; // what Screen::width() and height() read
    width = screen.width;
    height = screen.height;
}

int Camera::pixelWidth() const {
    return CurrentView().pixelWidth;
}
int Camera::pixelHeight() const {
    return CurrentView().pixelHeight;
}

float Camera::aspect() const {
    return CurrentView().aspect;
}

void Camera::RequestDepthTexture(DepthTextureMode mode) {
    // Modes combine as bits: Depth (1) with DepthNormals (2) gives 3, a value without an
    // enumerator of its own.
    const int bits = static_cast<int>(depthTextureMode) | static_cast<int>(mode);
    depthTextureMode = static_cast<DepthTextureMode>(bits);
}

bool Camera::RendersDepthTexture(DepthTextureMode mode) const {
    const int wanted = static_cast<int>(mode);
    // All wanted bits must be set: with only Depth stored, asking for 3 gives 1 & 3 = 1, hence
    // false. Asking for None is true whatever is stored.
    return (static_cast<int>(depthTextureMode) & wanted) == wanted;
}

void Camera::SetAspect(float value) {
    // Zero, a negative value or NaN is stored as 0, which means following the target, just as
    // after ResetAspect.
    fixedAspect_ = value > 0.0f ? value : 0.0f;
}
void Camera::ResetAspect() {
    fixedAspect_ = 0.0f;
}

const Camera::View& Camera::CurrentView() const {
    // Padding bytes have no defined value and could make equal inputs look different. A new input
    // must be added to this sum and copied below, or changing it would leave a stale view in use.
    static_assert(sizeof(ViewInputs) == sizeof(std::uint64_t) + 12 * sizeof(float),
                  "compared bit for bit: no padding");
    ViewInputs in;
    const Transform* t = transform();
    in.pose = t->worldStamp();
    in.fieldOfView = fieldOfView;
    in.nearClipPlane = nearClipPlane;
    in.farClipPlane = farClipPlane;
    in.orthographicSize = orthographicSize;
    in.fixedAspect = fixedAspect_;
    in.rect = rect;
    TargetSize(in.targetWidth, in.targetHeight);
    in.orthographic = orthographic ? 1 : 0;
    View& v = view_;
    // Comparing bits also lets a NaN field match itself, where == would rebuild the view on each
    // call.
    if (v.valid && SameBits(in, v.inputs))
        return v;
    v.inputs = in;
    v.position = t->position();
    v.rotation = t->rotation();
    // Rounded to whole pixels and kept at 1 or more, so the divisions by these sizes, here and in
    // ScreenToViewport, never meet zero.
    v.pixelWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(in.targetWidth) * rect.width)));
    v.pixelHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(in.targetHeight) * rect.height)));
    // The shape comes from the drawn area, not the whole target: half the width of 1920x1080 gives
    // 960 / 1080, about 0.89.
    v.aspect = fixedAspect_ > 0.0f ? fixedAspect_
                                   : static_cast<float>(v.pixelWidth) / static_cast<float>(v.pixelHeight);
    v.halfHeight = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // Position and rotation only: a scaled camera object must not stretch the view.
    v.cameraToWorld = glm::mat4_cast(v.rotation);
    v.cameraToWorld[3] = Vector4(v.position, 1.0f);
    // One counter serves all cameras, so two views never share a stamp; the first is 1, leaving 0
    // for a view not yet made.
    static std::uint64_t lastStamp = 0;
    v.stamp = ++lastStamp;
    v.valid = true;
    // The derived parts still hold the former view's values; clearing the flags makes the next use
    // compute them again.
    v.hasWorldToCamera = v.hasProjection = v.hasFrustum = false;
    return v;
}

const Matrix4x4& Camera::KeptWorldToCamera() const {
    if (!view_.hasWorldToCamera) {
        view_.worldToCamera = glm::inverse(view_.cameraToWorld);
        view_.hasWorldToCamera = true;
    }
    return view_.worldToCamera;
}

const Matrix4x4& Camera::KeptProjection() const {
    View& v = view_;
    if (v.hasProjection)
        return v.projection;
    // Matrices are indexed column first, then row. Both branches map z = n to -1 and z = f to 1;
    // in perspective, z = n gives -n before the division by w = n.
    const float n = nearClipPlane, f = farClipPlane, a = v.aspect;
    Matrix4x4 p(0.0f);
    if (orthographic) {
        p[0][0] = 1.0f / (orthographicSize * a);
        p[1][1] = 1.0f / orthographicSize;
        p[2][2] = 2.0f / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1.0f;
    } else {
        // Left-handed: camera-space z (distance in front) becomes w.
        const float focal = 1.0f / v.halfHeight;
        p[0][0] = focal / a;
        p[1][1] = focal;
        p[2][2] = (f + n) / (f - n);
        p[2][3] = 1.0f;
        p[3][2] = -2.0f * f * n / (f - n);
    }
    v.projection = p;
    v.hasProjection = true;
    return v.projection;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    return CurrentView().cameraToWorld;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Called for its effect alone: it refreshes the view that the next line reads.
    CurrentView();
    return KeptWorldToCamera();
}

Matrix4x4 Camera::projectionMatrix() const {
    CurrentView();
    return KeptProjection();
}

const Frustum& Camera::frustum() const {
    CurrentView();
    if (!view_.hasFrustum) {
        // World to camera applies first, then the projection, so the volume comes out in world
        // space. The returned reference points into the kept view, and its contents change when a
        // later call rebuilds it.
        view_.frustum = Frustum::FromMatrix(KeptProjection() * KeptWorldToCamera());
        view_.hasFrustum = true;
    }
    return view_.frustum;
}

std::uint64_t Camera::viewStamp() const {
    return CurrentView().stamp;
}

// The view passed in must be the camera's own kept one, since the inverse is taken from there.
// With orthographicSize 5 and aspect 2, a local x of 5 gives 5 / 10 = 0.5, so viewport x is 0.75.
// The returned z is the unclamped depth, negative behind the camera.
Vector3 Camera::ToViewport(const View& view, const Vector3& world) const {
    Vector3 local(KeptWorldToCamera() * Vector4(world, 1.0f));
    Vector2 ndc;
    if (orthographic) {
        ndc = Vector2(local.x / (orthographicSize * view.aspect), local.y / orthographicSize);
    } else {
        const float z = SafeDepth(local.z);
        ndc = Vector2(local.x / (z * view.halfHeight * view.aspect), local.y / (z * view.halfHeight));
    }
    return Vector3((ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, local.z);
}

// Undoes ToViewport by scaling with the depth in z; in perspective a depth of 0 gives the camera's
// position for any x and y.
Vector3 Camera::FromViewport(const View& view, const Vector3& viewport) const {
    const Vector2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    Vector3 local;
    if (orthographic) {
        local = Vector3(ndc.x * orthographicSize * view.aspect, ndc.y * orthographicSize, viewport.z);
    } else {
        local = Vector3(ndc.x * viewport.z * view.halfHeight * view.aspect, ndc.y * viewport.z * view.halfHeight,
                        viewport.z);
    }
    return Vector3(view.cameraToWorld * Vector4(local, 1.0f));
}

// With a 1920 wide target and a rect of x 0.5 and width 0.5, viewport x 0.5 lands at 960 + 0.5 *
// 960 = 1440.
Vector3 Camera::ViewportToScreen(const View& view, const Vector3& viewport) {
    const float left = view.inputs.rect.x * static_cast<float>(view.inputs.targetWidth);
    const float bottom = view.inputs.rect.y * static_cast<float>(view.inputs.targetHeight);
    return Vector3(left + viewport.x * static_cast<float>(view.pixelWidth),
                   bottom + viewport.y * static_cast<float>(view.pixelHeight), viewport.z);
}

Vector3 Camera::ScreenToViewport(const View& view, const Vector3& screenPoint) {
    const float left = view.inputs.rect.x * static_cast<float>(view.inputs.targetWidth);
    const float bottom = view.inputs.rect.y * static_cast<float>(view.inputs.targetHeight);
    return Vector3((screenPoint.x - left) / static_cast<float>(view.pixelWidth),
                   (screenPoint.y - bottom) / static_cast<float>(view.pixelHeight), screenPoint.z);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    return ToViewport(CurrentView(), world);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    return FromViewport(CurrentView(), viewport);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return ViewportToScreen(CurrentView(), viewport);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screenPoint) const {
    return ScreenToViewport(CurrentView(), screenPoint);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    // One view serves both steps, so they agree on rect and size and the inputs are compared once.
    const View& view = CurrentView();
    return ViewportToScreen(view, ToViewport(view, world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    const View& view = CurrentView();
    return FromViewport(view, ScreenToViewport(view, screenPoint));
}

Ray Camera::RayThrough(const View& view, const Vector3& viewport) const {
    Ray ray;
    // The caller's z is replaced by the near distance. In perspective that distance must not be 0,
    // because the direction is the normalized step from the camera's position to this origin;
    // orthographic rays all run parallel.
    ray.origin = FromViewport(view, Vector3(viewport.x, viewport.y, nearClipPlane));
    // The pose the view was made from is the transform's: forward is its rotation applied to +Z.
    if (orthographic)
        ray.direction = view.rotation * Vector3(0, 0, 1);
    else
        ray.direction = glm::normalize(ray.origin - view.position);
    return ray;
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    return RayThrough(CurrentView(), viewport);
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    const View& view = CurrentView();
    return RayThrough(view, ScreenToViewport(view, screenPoint));
}

} // namespace engine
