/*
 * Answers questions about a canvas tree by walking up the transforms to the topmost canvas. Scale
 * and event camera are read from that root, so those settings on a nested canvas have no effect
 * here. Enabling and disabling keep the canvas listed in the UiModule, when there is one.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas)

Canvas::Canvas() {
    RectTransform::PartsChanged();
}

Canvas::~Canvas() {
    RectTransform::PartsChanged();
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    ENGINE_FIELD(renderMode);
    ENGINE_FIELD(sortingOrder);
    ENGINE_FIELD(overrideSorting);
    ENGINE_FIELD(worldCamera);
    ENGINE_FIELD(planeDistance);
}

bool Canvas::isRootCanvas() const {
    // The search starts at the parent because GetComponentInParent also looks at the object it is
    // called on.
    Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk goes on past the first canvas found, so the last one assigned is the highest.
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>())
            root = c;
    return root;
}

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace)
        return 1.0f;
    auto* scaler = root->GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ComputeScale() : 1.0f;
}

int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting || isRootCanvas())
        return sortingOrder;
    // Canvases in between are passed over: under a root of order 2 and a middle canvas overriding
    // with 7, an inner canvas without override sorts by 2.
    return rootCanvas()->sortingOrder;
}

Camera* Canvas::EventCamera() const {
    Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay)
        return nullptr;
    if (root->worldCamera)
        return root->worldCamera.Get();
    // A camera-space root without a camera gets null, just as an overlay does; only world space
    // falls back to the main camera.
    return root->renderMode == RenderMode::WorldSpace ? Camera::main() : nullptr;
}

void Canvas::OnEnable() {
    if (auto* ui = UiModule::Current())
        ui->Add(this);
}

void Canvas::OnDisable() {
    if (auto* ui = UiModule::Current())
        ui->Remove(this);
}

} // namespace engine
