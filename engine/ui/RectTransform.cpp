#include "engine/ui/RectTransform.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform)

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::coveringCanvas() const {
    Canvas* c = GetComponent<Canvas>();
    return c && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace ? c : nullptr;
}

Vector2 RectTransform::size() const {
    if (Canvas* c = coveringCanvas()) {
        float s = c->scaleFactor();
        return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / s;
    }
    Vector2 parentSize(0.0f, 0.0f);
    if (RectTransform* p = parentRect())
        parentSize = p->rect().size();
    return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    Vector2 p = coveringCanvas() ? Vector2(0.5f, 0.5f) : pivot;
    return Rect(-p.x * s.x, -p.y * s.y, s.x, s.y);
}

Vector2 RectTransform::offsetMin() const {
    Vector2 s = size();
    return anchoredPosition - s * pivot;
}

void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vector2(1.0f, 1.0f) - pivot);
}

Vector2 RectTransform::offsetMax() const {
    Vector2 s = size();
    return anchoredPosition + s * (Vector2(1.0f, 1.0f) - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float length) {
    int i = axis == RectAxis::Horizontal ? 0 : 1;
    Vector2 parentSize(0.0f, 0.0f);
    if (RectTransform* p = parentRect())
        parentSize = p->rect().size();
    sizeDelta[i] = length - parentSize[i] * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SyncSelf() {
    Transform* t = transform();
    if (Canvas* c = coveringCanvas()) {
        // A screen-space canvas spans the screen: its centre in pixels, scaled by the canvas scale.
        float s = c->scaleFactor();
        Vector3 centre(Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f);
        if (t->parent())
            t->SetPosition(centre);
        else
            t->SetLocalPosition(centre);
        t->SetLocalRotation(Quaternion(1, 0, 0, 0));
        t->SetLocalScale(Vector3(s, s, 1.0f));
        return;
    }
    RectTransform* parent = parentRect();
    if (!parent)
        return; // the top of a world-space tree: its Transform is authored
    Vector3 local = t->localPosition();
    if (written_ && (local.x != lastWritten_.x || local.y != lastWritten_.y))
        anchoredPosition += Vector2(local.x, local.y) - lastWritten_; // moved through the Transform
    Rect pr = parent->rect();
    Vector2 aMin = pr.min() + pr.size() * anchorMin;
    Vector2 aMax = pr.min() + pr.size() * anchorMax;
    Vector2 pos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    t->SetLocalPosition(Vector3(pos.x, pos.y, local.z));
    lastWritten_ = pos;
    written_ = true;
}

void RectTransform::SyncLayout() {
    std::vector<RectTransform*> chain;
    for (RectTransform* r = this; r; r = r->parentRect())
        chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->SyncSelf();
}

void RectTransform::SyncTree() {
    SyncSelf();
    for (Transform* child : transform()->Children())
        if (auto* r = child->gameObject()->GetComponent<RectTransform>())
            r->SyncTree();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    SyncLayout();
    Rect r = rect();
    Transform* t = transform();
    return {
        t->TransformPoint(Vector3(r.xMin(), r.yMin(), 0)), t->TransformPoint(Vector3(r.xMin(), r.yMax(), 0)),
        t->TransformPoint(Vector3(r.xMax(), r.yMax(), 0)), t->TransformPoint(Vector3(r.xMax(), r.yMin(), 0))};
}

Vector3 RectTransform::WorldCenter() {
    SyncLayout();
    return transform()->TransformPoint(Vector3(rect().center(), 0.0f));
}

} // namespace engine
