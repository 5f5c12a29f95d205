/*
 * Scrolls a larger rectangle behind a viewport by moving the content's anchored position. The
 * normalised position is not stored but worked out from both rectangles at each read. The wheel, a
 * drag and the position setters turn their input into a delta for MoveContent, which applies it,
 * pulls the content back over the viewport unless movement is unrestricted, and reports the
 * change. A drag needs OnBeginDrag to record its starting points first.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(ScrollRect)

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    ENGINE_FIELD(content);
    ENGINE_FIELD(viewport);
    ENGINE_FIELD(horizontal);
    ENGINE_FIELD(vertical);
    ENGINE_FIELD(movementType);
    ENGINE_FIELD(scrollSensitivity);
    ENGINE_FIELD(onValueChanged);
}

RectTransform* ScrollRect::View() {
    return viewport ? viewport.Get() : GetComponent<RectTransform>();
}

// Syncs both layouts before measuring, so the edges are current. Returns false with the outputs
// unset when either rectangle is missing.
bool ScrollRect::Extents(int axis, float& contentMin, float& contentSize, float& viewMin, float& viewSize) {
    RectTransform* view = View();
    if (!content || !view)
        return false;
    content->SyncLayout();
    view->SyncLayout();
    // The content's rectangle in the viewport's own space.
    Vector3 lo = view->transform()->InverseTransformPoint(
        content->transform()->TransformPoint(Vector3(content->rect().min(), 0.0f)));
    Vector3 hi = view->transform()->InverseTransformPoint(
        content->transform()->TransformPoint(Vector3(content->rect().max(), 0.0f)));
    contentMin = std::min(lo[axis], hi[axis]);
    contentSize = std::fabs(hi[axis] - lo[axis]);
    Rect v = view->rect();
    viewMin = v.min()[axis];
    viewSize = v.size()[axis];
    return true;
}

Vector2 ScrollRect::normalizedPosition() {
    Vector2 out(0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        float cMin, cSize, vMin, vSize;
        if (!Extents(axis, cMin, cSize, vMin, vSize) || cSize <= vSize)
            continue;
        // With 300 units of content in a 100-unit view starting at 0, a content minimum of 0 reads
        // 0 and one of -200 reads 1. Skipping content that fits also keeps the divisor above zero.
        out[axis] = (vMin - cMin) / (cSize - vSize);
    }
    return out;
}

void ScrollRect::SetAxis(int axis, float value) {
    float cMin, cSize, vMin, vSize;
    if (!Extents(axis, cMin, cSize, vMin, vSize))
        return;
    float wanted = vMin - value * (cSize - vSize);
    Vector2 delta(0, 0);
    delta[axis] = wanted - cMin;
    MoveContent(delta);
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    // Each axis moves separately, so one call can raise the event twice.
    SetAxis(0, value.x);
    SetAxis(1, value.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetAxis(0, value);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetAxis(1, value);
}

void ScrollRect::MoveContent(Vector2 delta) {
    if (!content || (delta.x == 0.0f && delta.y == 0.0f))
        return;
    Vector2 before = normalizedPosition();
    content->SetAnchoredPosition(content->anchoredPosition + delta);
    if (movementType != ScrollMovementType::Unrestricted) {
        // Keep the content over the viewport: no gap at either end once it is larger.
        for (int axis = 0; axis < 2; ++axis) {
            float cMin, cSize, vMin, vSize;
            if (!Extents(axis, cMin, cSize, vMin, vSize))
                continue;
            float fix = 0.0f;
            // Content of 40 in a view of 100 starts 60 above the view's minimum with pivot 1, and
            // at the minimum with pivot 0.
            if (cSize <= vSize)
                fix = vMin + (vSize - cSize) * content->pivot[axis] -
                      cMin; // small content sits at its pivot side
            else if (cMin > vMin)
                fix = vMin - cMin;
            else if (cMin + cSize < vMin + vSize)
                fix = vMin + vSize - (cMin + cSize);
            content->anchoredPosition[axis] += fix;
        }
    }
    Vector2 after = normalizedPosition();
    // Compares readings, not offsets: a push against an end that is clamped straight back raises
    // nothing.
    if (after != before) {
        // A call may destroy this object at once: that waits until the event is through.
        GameObject::DeliveryScope scope(*gameObject());
        onValueChanged.Invoke(after);
    }
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled())
        return;
    Vector2 d = e.scrollDelta;
    d.y = -d.y; // wheel away from the user shows what is above
    if (vertical && !horizontal) {
        // The stronger input drives the only enabled axis: (3, -1) after the flip becomes (0, 3).
        if (std::fabs(d.x) > std::fabs(d.y))
            d.y = d.x;
        d.x = 0;
    } else if (horizontal && !vertical) {
        if (std::fabs(d.y) > std::fabs(d.x))
            d.x = d.y;
        d.y = 0;
    }
    MoveContent(d * scrollSensitivity);
    e.Use();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content)
        return;
    dragStartContent_ = content->anchoredPosition;
    dragStartPointer_ = e.position;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!content || !isActiveAndEnabled())
        return;
    // Aims from the drag's start instead of adding up steps, so after overshooting a clamped end
    // the content stays put until the pointer comes back to where the clamp set in.
    Vector2 wanted = dragStartContent_ + (e.position - dragStartPointer_);
    Vector2 delta = wanted - content->anchoredPosition;
    if (!horizontal)
        delta.x = 0;
    if (!vertical)
        delta.y = 0;
    MoveContent(delta);
}

void ScrollRect::OnEndDrag(PointerEventData&) {}

} // namespace engine
