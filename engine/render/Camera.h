#pragma once
// A camera: its projection (perspective or orthographic), what it clears to and which layers it
// sees, and the conversions between world, viewport (0..1, origin bottom-left) and screen
// (pixels, origin bottom-left) points. Left-handed: the camera looks along its +Z.
// Screen and viewport points carry the distance in front of the camera in z.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Enum.h"
#include "engine/math/Types.h"
#include "engine/math/Ray.h"
#include "engine/render/Frustum.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class RenderTexture;
template <class S>
class StructBuilder;

ENGINE_ENUM(CameraClearFlags, Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4)
/// The textures a camera renders besides its image, as bits: image effects read them.
ENGINE_ENUM(DepthTextureMode, None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4)

/// The part of the target a camera draws into, in viewport units (0..1).
struct ViewportRect {
    /// Left and bottom edge.
    float x = 0.0f;
    float y = 0.0f;
    /// Size as a fraction of the target.
    float width = 1.0f;
    float height = 1.0f;

    /// Scene data: {"x": 0, "y": 0, "width": 1, "height": 1}.
    static void Reflect(StructBuilder<ViewportRect>& s);
};

class Camera : public Component {
    ENGINE_COMPONENT(Camera, Component)
public:
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    /// Distance of the near clipping plane.
    float nearClipPlane = 0.3f;
    /// Distance of the far clipping plane.
    float farClipPlane = 1000.0f;
    /// Cameras draw in ascending depth order; the higher depth is drawn on top.
    float depth = 0.0f;
    /// Bit mask of the layers the camera sees.
    int cullingMask = -1;
    /// Per-layer culling distances; 0 means the far plane.
    std::array<float, 32> layerCullDistances{};
    /// Layer culling distances are measured as spheres rather than planes.
    bool layerCullSpherical = false;
    /// Draws into this texture instead of the screen when set.
    std::shared_ptr<RenderTexture> targetTexture;
    /// What the view is cleared to before drawing.
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    /// Colour cleared to with SolidColor.
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    /// Parallel projection instead of perspective.
    bool orthographic = false;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    /// The part of the target drawn into.
    ViewportRect rect;
    /// Bits of DepthTextureMode: the extra textures the camera renders for its image effects.
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    /// Scene data: every field above by its name.
    static void Reflect(TypeBuilder<Camera>& t);

    /// The first enabled camera tagged "MainCamera"; null when there is none. Inline: behaviours
    /// ask every frame, and the answer stands until a camera comes or goes or a tag changes.
    static Camera* main() {
        const KeptMain& kept = keptMain_;
        if (kept.engine == Engine::TryCurrent() && kept.cameras == cameraChanges_ &&
            kept.tags == GameObject::TagChanges() && kept.engine)
            return kept.camera;
        return FindMain();
    }
    /// Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    /// Width over height: the screen's (or target texture's) unless set explicitly.
    float aspect() const;
    /// Adds the textures of `mode` to those the camera renders; what was asked before stays.
    void RequestDepthTexture(DepthTextureMode mode);
    /// True while every bit of `mode` is asked for.
    bool RendersDepthTexture(DepthTextureMode mode = DepthTextureMode::Depth) const;

    /// Fixes the aspect ratio until ResetAspect.
    void SetAspect(float value);
    /// Follows the target's shape again.
    void ResetAspect();
    /// Pixel size of the area drawn into.
    int pixelWidth() const;
    int pixelHeight() const;

    /// World to camera space (camera at the origin looking along +Z).
    Matrix4x4 worldToCameraMatrix() const;
    /// Camera space to world (the camera's position and rotation; its scale is ignored).
    Matrix4x4 cameraToWorldMatrix() const;
    /// Camera space to clip space (x, y in -1..1 inside the view; z in -1..1 between the planes).
    Matrix4x4 projectionMatrix() const;
    /// The view volume of projectionMatrix() * worldToCameraMatrix(), in world space.
    const Frustum& frustum() const;
    /// Changes whenever the view is made again (pose, a field it comes from or the target's size
    /// changed); while it holds, every conversion gives what it gave before.
    std::uint64_t viewStamp() const;

    /// World point to pixels (origin bottom-left); z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// Pixels plus a distance in front of the camera (z) to a world point.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// World point to viewport units (0..1 inside the view); z is the distance in front.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// Viewport units plus a distance (z) to a world point.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// Viewport units to pixels and back; z passes through.
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    /// The ray from the near plane through a pixel (z ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    /// The ray from the near plane through a viewport point (z ignored).
    Ray ViewportPointToRay(const Vector3& viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Looks the main camera up in the running engine's render world and keeps the answer.
    static Camera* FindMain();
    // The last answer of main(), for the engine it was found in; any camera of any engine coming
    // or going counts as a change, as does any tag change. Zero until the first look (static
    // storage), so no engine matches it.
    struct KeptMain {
        const Engine* engine;
        std::uint64_t cameras;
        std::uint64_t tags;
        Camera* camera;
    };
    static inline thread_local KeptMain keptMain_;
    static inline thread_local std::uint64_t cameraChanges_ = 0;

    /// The pixel size of the target texture, or of the screen without one.
    void TargetSize(int& width, int& height) const;

    // What the kept view below was made from. Compared bit for bit, so a kept value is used only
    // where working it out again would give the very same bits. The pose is the transform's world
    // stamp: while it stands, its position and rotation read the same.
    struct ViewInputs {
        std::uint64_t pose = 0;
        float fieldOfView = 0.0f;
        float nearClipPlane = 0.0f;
        float farClipPlane = 0.0f;
        float orthographicSize = 0.0f;
        float fixedAspect = 0.0f;
        ViewportRect rect;
        int targetWidth = 0;
        int targetHeight = 0;
        int orthographic = 0;
    };
    // The sizes and matrices the conversions use, kept until the pose, a field they come from or
    // the target's size changes: the UI converts hundreds of points a frame with one camera at
    // rest. The inverse, the projection and the volume are made on first use.
    struct View {
        ViewInputs inputs;
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        int pixelWidth = 1;
        int pixelHeight = 1;
        float aspect = 1.0f;
        float halfHeight = 0.0f; // tan of half the field of view
        Matrix4x4 cameraToWorld{1.0f};
        Matrix4x4 worldToCamera{1.0f};
        Matrix4x4 projection{1.0f};
        Frustum frustum;
        std::uint64_t stamp = 0; // unique to each view made, across cameras
        bool valid = false;
        bool hasWorldToCamera = false;
        bool hasProjection = false;
        bool hasFrustum = false;
    };
    /// The kept view, made again first when its inputs changed.
    const View& CurrentView() const;
    /// The inverse and the projection of the view just made current, made on first use.
    const Matrix4x4& KeptWorldToCamera() const;
    const Matrix4x4& KeptProjection() const;
    Vector3 ToViewport(const View& view, const Vector3& world) const;
    Vector3 FromViewport(const View& view, const Vector3& viewport) const;
    static Vector3 ViewportToScreen(const View& view, const Vector3& viewport);
    static Vector3 ScreenToViewport(const View& view, const Vector3& screen);
    Ray RayThrough(const View& view, const Vector3& viewport) const;

    float fixedAspect_ = 0.0f; // 0 follows the target
    mutable View view_;
};

} // namespace engine
