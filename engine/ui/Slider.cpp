/*
 * Turns code calls, pointer positions and navigation steps into one clamped value and moves the
 * fill and handle anchors to match. The setters, presses, drags and steps end in Set, which stores
 * the value, updates the rectangles and only then runs onValueChanged. The pointer path goes
 * through the normalized value, so it works for any range. Start brings a value loaded from scene
 * data into range without raising the event.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Slider)

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field("minValue", &Slider::minValue_);
    t.Field("maxValue", &Slider::maxValue_);
    t.Field("wholeNumbers", &Slider::wholeNumbers_);
    t.Field("value", &Slider::value_);
    ENGINE_FIELD(direction);
    ENGINE_FIELD(fillRect);
    ENGINE_FIELD(handleRect);
    ENGINE_FIELD(onValueChanged);
    ENGINE_HANDLER(SetValue);
}

// Limits given in the wrong order are swapped, so 10..0 clamps like 0..10. NaN becomes the lower
// limit, since it compares unequal to everything and would get past the change test in Set.
float Slider::ClampValue(float v) const {
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = v != v ? lo : Mathf::Clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    float clamped = ClampValue(v);
    // An equal value ends here, which also stops a listener that sets the same value again from
    // looping.
    if (clamped == value_)
        return;
    value_ = clamped;
    UpdateVisuals();
    if (notify) {
        // A call may destroy this object at once: that waits until the event is through.
        GameObject::DeliveryScope scope(*gameObject());
        onValueChanged.Invoke(value_);
    }
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    // Set returns early when the value stays the same, yet a new limit moves its place: 5 is
    // halfway in 0..10 but a quarter in 0..20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    return minValue_ == maxValue_ ? 0.0f : Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, v));
}

void Slider::UpdateVisuals() {
    int axis = horizontal() ? 0 : 1;
    float n = normalizedValue();
    if (fillRect) {
        Vector2 lo(0, 0), hi(1, 1);
        // At 0.25 a reversed fill spans 0.75 to 1 and a forward one 0 to 0.25; the other axis
        // keeps the full 0 to 1.
        if (reversed())
            lo[axis] = 1.0f - n;
        else
            hi[axis] = n;
        fillRect->SetAnchorMin(lo);
        fillRect->SetAnchorMax(hi);
    }
    if (handleRect) {
        Vector2 lo(0, 0), hi(1, 1);
        lo[axis] = hi[axis] = reversed() ? 1.0f - n : n;
        handleRect->SetAnchorMin(lo);
        handleRect->SetAnchorMax(hi);
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    // Measured along the handle's area when there is a handle, else along the slider itself.
    RectTransform* area = handleRect ? handleRect->parentRect() : nullptr;
    if (!area && fillRect)
        area = fillRect->parentRect();
    if (!area)
        area = GetComponent<RectTransform>();
    if (!area)
        return;
    auto c = area->GetWorldCorners();
    int axis = horizontal() ? 0 : 1;
    float start = c[0][axis], end = axis == 0 ? c[3].x : c[1].y;
    if (end == start)
        return;
    // With an area from 100 to 300, a pointer at 150 gives 0.25, or 0.75 when reversed; outside
    // the area it stays at the nearer end.
    float n = Mathf::Clamp01((e.position[axis] - start) / (end - start));
    SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerButton::Left && IsActive() && IsInteractable())
        SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == PointerButton::Left && IsActive() && IsInteractable())
        SetFromPointer(e);
}

void Slider::OnMove(AxisEventData& e) {
    if (!IsActive() || !IsInteractable()) {
        Selectable::OnMove(e);
        return;
    }
    // Along its own direction the slider takes the move, unless an explicit neighbour lies that way.
    float sign = 0.0f;
    Selectable* neighbour = nullptr;
    // In automatic mode no neighbour is looked up, so the slider keeps moves along its axis; other
    // modes give the move away when they find one.
    bool automatic = navigation.mode == NavigationMode::Automatic;
    if (horizontal() && (e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right)) {
        sign = e.moveDir == MoveDirection::Right ? 1.0f : -1.0f;
        neighbour = automatic ? nullptr : sign > 0 ? FindSelectableOnRight() : FindSelectableOnLeft();
    } else if (!horizontal() && (e.moveDir == MoveDirection::Up || e.moveDir == MoveDirection::Down)) {
        sign = e.moveDir == MoveDirection::Up ? 1.0f : -1.0f;
        neighbour = automatic ? nullptr : sign > 0 ? FindSelectableOnUp() : FindSelectableOnDown();
    }
    if (sign == 0.0f || neighbour) {
        Selectable::OnMove(e);
        return;
    }
    // On a right-to-left slider over 0..10, a move right lowers 5 to 4.
    SetValue(value_ + (reversed() ? -sign : sign) * StepSize());
}

void Slider::Start() {
    value_ = ClampValue(value_);
    UpdateVisuals();
}

} // namespace engine
