#pragma once
// The root of a UI tree: how it is placed (over the screen, in front of a camera, or in the
// world), its drawing order among canvases, and the camera that turns pointer positions into
// its space. Screen-space canvases (overlay and camera) are laid out in screen pixels.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"

namespace engine {

class Camera;

ENGINE_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas, Component)
public:
    /// Making or destroying one tells the layout cache to look at its object's components again.
    Canvas();
    ~Canvas() override;
    static void Reflect(TypeBuilder<Canvas>& t);

    /// Over the screen, in front of a camera, or placed in the world.
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Higher orders are drawn on top and take pointer hits first.
    int sortingOrder = 0;
    /// A nested canvas uses its own sortingOrder instead of its root's.
    bool overrideSorting = false;
    /// The camera of camera-space and world-space canvases (world space falls back to the main camera).
    Ref<Camera> worldCamera;
    /// Distance of a camera-space canvas in front of its camera.
    float planeDistance = 100.0f;

    /// No canvas above this one.
    bool isRootCanvas() const;
    /// The top canvas of this tree (this one when it is the root).
    Canvas* rootCanvas() const;
    /// UI units to pixels (from a CanvasScaler on the root, else 1).
    float scaleFactor() const;
    /// The order this canvas sorts by: its own when it overrides or is the root, else its root's.
    int EffectiveSortingOrder() const;
    /// The camera pointer positions are projected with; null for overlay canvases.
    Camera* EventCamera() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
