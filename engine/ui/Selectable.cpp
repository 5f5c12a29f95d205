/*
 * Gives a widget its interaction state, its tint and its directional navigation. Pointer and
 * selection events set flags, currentSelectionState reduces these and the interactable check to
 * one state, and UpdateVisual fades the target graphic to that state's colour. Enabling hands the
 * widget to the current UiModule and disabling takes it out again; the module's list is what
 * FindSelectable searches for a neighbour. Moves only propose a new selection through the event,
 * while a press or Select asks the EventSystem directly.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Selectable)

void Navigation::Reflect(StructBuilder<Navigation>& s) {
    ENGINE_STRUCT_FIELD(mode);
    ENGINE_STRUCT_FIELD(selectOnUp);
    ENGINE_STRUCT_FIELD(selectOnDown);
    ENGINE_STRUCT_FIELD(selectOnLeft);
    ENGINE_STRUCT_FIELD(selectOnRight);
}

void ColorBlock::Reflect(StructBuilder<ColorBlock>& s) {
    ENGINE_STRUCT_FIELD(normalColor);
    ENGINE_STRUCT_FIELD(highlightedColor);
    ENGINE_STRUCT_FIELD(pressedColor);
    ENGINE_STRUCT_FIELD(selectedColor);
    ENGINE_STRUCT_FIELD(disabledColor);
    ENGINE_STRUCT_FIELD(colorMultiplier);
    ENGINE_STRUCT_FIELD(fadeDuration);
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    // Registered by hand so that the reflected name lacks the member's trailing underscore.
    t.Field("interactable", &Selectable::interactable_);
    ENGINE_FIELD(navigation);
    ENGINE_FIELD(transition);
    ENGINE_FIELD(colors);
    ENGINE_FIELD(targetGraphic);
    ENGINE_HANDLER(Select);
    ENGINE_HANDLER(SetInteractable);
}

const std::vector<Selectable*>& Selectable::allSelectables() {
    // Gives the returned reference something that outlives the call when there is no module, so
    // callers can loop without a null check.
    static const std::vector<Selectable*> none;
    UiModule* ui = UiModule::Current();
    return ui ? ui->Selectables() : none;
}

void Selectable::SetInteractable(bool value) {
    // Setting the same value again must not start another fade.
    if (interactable_ == value)
        return;
    interactable_ = value;
    UpdateVisual();
}

void Selectable::SetTransition(SelectableTransition value) {
    transition = value;
    UpdateVisual();
}

void Selectable::SetColors(const ColorBlock& value) {
    colors = value;
    UpdateVisual();
}

void Selectable::SetTargetGraphic(Graphic* value) {
    targetGraphic = value;
    UpdateVisual();
}

// A tinting widget answers true only while its own rectangle has a trusted placement, the same one
// IsInteractable reads the groups' effect from; without a RectTransform it answers false.
bool Selectable::ShowsKeptState() const {
    if (transition != SelectableTransition::ColorTint || !targetGraphic)
        return true; // shows nothing: only a setter can change that
    const auto* rt = OwnRect();
    return rt && rt->TrustedPlacement();
}

RectTransform* Selectable::OwnRect() const {
    // The cached lookup, even a null one, holds until the epoch changes or the rectangle is due
    // for destruction. The epoch is compared first, so a pointer kept from an older epoch is not
    // dereferenced.
    if (rectSeen_ != RectTransform::RectsEpoch() || (rect_ && rect_->IsDestroyRequested())) {
        rect_ = GetComponent<RectTransform>();
        rectSeen_ = RectTransform::RectsEpoch();
    }
    return rect_;
}

bool Selectable::IsInteractable() const {
    if (!interactable_)
        return false;
    // The render step refreshes every widget right after its layout pass: the groups' effect is
    // known there without walking up again.
    if (const auto* rt = OwnRect())
        if (const RectTransform::Placement* placed = rt->TrustedPlacement())
            return placed->effect.interactable;
    // Without a trusted placement the groups have to be resolved from the game object.
    return CanvasGroup::Resolve(gameObject()).interactable;
}

namespace {
/// The point on the rectangle's edge in a direction from its centre (local space).
Vector2 EdgePoint(const Rect& r, Vector2 dir) {
    // Scaling the larger component to 1 puts the point on the edge: for a 200 by 100 rectangle
    // centred on 0, (0.6, 0.8) becomes (0.75, 1) and gives (75, 50). A zero direction gives the
    // centre.
    float m = std::max(std::fabs(dir.x), std::fabs(dir.y));
    if (m > 0.0f)
        dir /= m;
    return r.center() + r.size() * dir * 0.5f;
}

Vector3 CentreOf(Selectable* s) {
    if (auto* rt = s->GetComponent<RectTransform>())
        return rt->WorldCenter();
    return s->transform()->position();
}
} // namespace

// The direction is in this widget's local space and is turned into world space by its rotation. A
// zero direction is refused first, as it cannot be normalised.
Selectable* Selectable::FindSelectable(Vector2 direction) {
    if (direction.x == 0.0f && direction.y == 0.0f)
        return nullptr;
    Vector2 local = glm::normalize(direction);
    Vector3 dir = transform()->rotation() * Vector3(local, 0.0f);
    Vector3 from = transform()->position();
    if (auto* rt = GetComponent<RectTransform>()) {
        rt->SyncLayout();
        // Measures from the edge facing the direction, not from the centre, so a wide widget's own
        // size does not count as distance.
        from = transform()->TransformPoint(Vector3(EdgePoint(rt->rect(), local), 0.0f));
    }
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* s : allSelectables()) {
        if (s == this || !s->IsInteractable() || s->navigation.mode == NavigationMode::None || !s->IsActive())
            continue;
        Vector3 v = CentreOf(s) - from;
        float along = glm::dot(dir, v);
        // Drops whatever lies behind or exactly sideways. It also ensures that v is not zero, so
        // the division below is sound.
        if (along <= 0.0f)
            continue;
        // Favour what is straight ahead and near: the projection over the squared distance.
        float score = along / glm::dot(v, v);
        // A centre 10 straight ahead scores 10/100 = 0.1; one 10 ahead and 10 aside scores 10/200
        // = 0.05, the same as one 20 straight ahead. On a tie the earlier in the list stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

// Explicit mode returns the assigned neighbour even if it is null, with no fallback to a search.
// Vertical and None give null here.
Selectable* Selectable::FindSelectableOnLeft() {
    if (navigation.mode == NavigationMode::Explicit)
        return navigation.selectOnLeft.Get();
    if (navigation.mode == NavigationMode::Horizontal || navigation.mode == NavigationMode::Automatic)
        return FindSelectable(Vector2(-1, 0));
    return nullptr;
}

Selectable* Selectable::FindSelectableOnRight() {
    if (navigation.mode == NavigationMode::Explicit)
        return navigation.selectOnRight.Get();
    if (navigation.mode == NavigationMode::Horizontal || navigation.mode == NavigationMode::Automatic)
        return FindSelectable(Vector2(1, 0));
    return nullptr;
}

// Mirrors the left and right lookups, with Horizontal as the mode that gives null.
Selectable* Selectable::FindSelectableOnUp() {
    if (navigation.mode == NavigationMode::Explicit)
        return navigation.selectOnUp.Get();
    if (navigation.mode == NavigationMode::Vertical || navigation.mode == NavigationMode::Automatic)
        return FindSelectable(Vector2(0, 1));
    return nullptr;
}

Selectable* Selectable::FindSelectableOnDown() {
    if (navigation.mode == NavigationMode::Explicit)
        return navigation.selectOnDown.Get();
    if (navigation.mode == NavigationMode::Vertical || navigation.mode == NavigationMode::Automatic)
        return FindSelectable(Vector2(0, -1));
    return nullptr;
}

void Selectable::Select() {
    EventSystem* system = EventSystem::current();
    // Does nothing while the system is already in the middle of a selection.
    if (system && !system->alreadySelecting())
        system->SetSelectedGameObject(gameObject());
}

// The order of the checks is the priority: a selected widget under the pointer reads Selected, not
// Highlighted. A press outlasts the pointer leaving, since OnPointerExit clears only
// pointerInside_.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (pointerDown_)
        return SelectionState::Pressed;
    if (hasSelection_)
        return SelectionState::Selected;
    if (pointerInside_)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisual() {
    if (transition != SelectableTransition::ColorTint || !targetGraphic)
        return;
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
    case SelectionState::Normal:
        c = colors.normalColor;
        break;
    case SelectionState::Highlighted:
        c = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        c = colors.pressedColor;
        break;
    case SelectionState::Selected:
        c = colors.selectedColor;
        break;
    case SelectionState::Disabled:
        c = colors.disabledColor;
        break;
    }
    targetGraphic->CrossFadeColor(c * colors.colorMultiplier, colors.fadeDuration, true, true);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateVisual();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateVisual();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left)
        return;
    EventSystem* system = EventSystem::current();
    // With navigation mode None the widget still shows the press but does not take the selection.
    if (IsInteractable() && navigation.mode != NavigationMode::None && system)
        system->SetSelectedGameObject(gameObject(), &e);
    // Set even when not interactable: Disabled is tested first and hides it, and the press shows
    // if the widget becomes interactable while still held.
    pointerDown_ = true;
    UpdateVisual();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // Same filter as in OnPointerDown, so releasing another button does not end a left press.
    if (e.button != PointerButton::Left)
        return;
    pointerDown_ = false;
    UpdateVisual();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    UpdateVisual();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    UpdateVisual();
}

// Only writes the target into the event. A null or inactive target leaves the event's selected
// object as it was.
void Selectable::Navigate(AxisEventData& e, Selectable* target) {
    if (target && target->IsActive())
        e.selectedObject = target->gameObject();
}

void Selectable::OnMove(AxisEventData& e) {
    switch (e.moveDir) {
    case MoveDirection::Left:
        Navigate(e, FindSelectableOnLeft());
        break;
    case MoveDirection::Right:
        Navigate(e, FindSelectableOnRight());
        break;
    case MoveDirection::Up:
        Navigate(e, FindSelectableOnUp());
        break;
    case MoveDirection::Down:
        Navigate(e, FindSelectableOnDown());
        break;
    case MoveDirection::None:
        break;
    }
}

void Selectable::Awake() {
    // A graphic that was already assigned wins over the one on this object.
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (auto* ui = UiModule::Current())
        ui->Add(this);
    EventSystem* system = EventSystem::current();
    // Read afresh from the EventSystem, because the selection may have changed while this widget
    // was disabled.
    hasSelection_ = system && system->currentSelectedGameObject() == gameObject();
    UpdateVisual();
}

void Selectable::OnDisable() {
    if (auto* ui = UiModule::Current())
        ui->Remove(this);
    // Cleared before the refresh, so the widget neither fades to nor comes back with a stale press
    // or highlight. The selection flag can stay, as OnEnable sets it again.
    pointerInside_ = pointerDown_ = false;
    UpdateVisual();
}

} // namespace engine
