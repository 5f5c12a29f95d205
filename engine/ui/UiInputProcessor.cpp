/*
 * Turns axes, buttons, touches and the mouse into events on UI objects. Process handles navigation
 * first, then the touches, or the mouse when there are none. ProcessPointer finds the object under
 * the pointer and runs press, release, hover and drag in that order, sharing one PointerEventData
 * kept per pointer id between calls. Press records the objects that Release and Drag later send
 * to, and EnterExit keeps the hovered list in line with the object under the pointer.
 */
#include "engine/ui/UiInputProcessor.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kMoveDeadZone = 0.6f;
constexpr float kDoubleClickTime = 0.3f;

// Lengths under the dead zone of 0.6 give None, compared as squares to spare the root. Ties go to
// the vertical: (0.5, 0.5) has squared length 0.5 against 0.36 and gives Up.
MoveDirection DirectionOf(Vector2 v) {
    if (glm::dot(v, v) < kMoveDeadZone * kMoveDeadZone)
        return MoveDirection::None;
    if (std::fabs(v.x) > std::fabs(v.y))
        return v.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return v.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

GameObject* ParentOf(GameObject* g) {
    Transform* p = g ? g->transform()->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

// The nearest object that holds both, which may be a or b itself; null when either is null or they
// share no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = ParentOf(x))
        for (GameObject* y = b; y; y = ParentOf(y))
            if (x == y)
                return x;
    return nullptr;
}
} // namespace

void UiInputProcessor::Process(EventSystem& system, const UiInputSettings& settings) {
    if (system.sendNavigationEvents)
        Navigate(system, settings);

    const int count = Input::touchCount();
    if (count > 0) {
        for (int i = 0; i < count; ++i) {
            Touch t = Input::GetTouch(i);
            bool pressed = t.phase == TouchPhase::Began;
            bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            PointerState& p = pointers_[t.fingerId];
            p.data.pointerId = t.fingerId;
            ProcessPointer(system, p, t.position, pressed, released);
            if (released) {
                EnterExit(p.data, nullptr); // a lifted finger hovers nothing
                pointers_.erase(t.fingerId);
            }
        }
        return;
    }
    PointerState& mouse = pointers_[-1];
    mouse.data.pointerId = -1;
    mouse.data.scrollDelta = Input::mouseScrollDelta();
    Vector3 m = Input::mousePosition();
    ProcessPointer(system, mouse, Vector2(m.x, m.y), Input::GetMouseButtonDown(0),
                   Input::GetMouseButtonUp(0));
}

// Null for a finger that has lifted. The result points into the stored state, so do not keep it
// past a release or Clear.
const PointerEventData* UiInputProcessor::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

void UiInputProcessor::Clear() {
    // Exit events go out first, so widgets under a pointer do not stay highlighted.
    for (auto& [id, p] : pointers_)
        EnterExit(p.data, nullptr);
    pointers_.clear();
}

void UiInputProcessor::Navigate(EventSystem& system, const UiInputSettings& settings) {
    GameObject* selected = system.currentSelectedGameObject();
    if (!selected)
        return;
    bool used = false;
    Vector2 move(Input::GetAxisRaw(settings.horizontalAxis), Input::GetAxisRaw(settings.verticalAxis));
    float now = Time::unscaledTime();
    MoveDirection direction = DirectionOf(move);
    if (direction == MoveDirection::None) {
        consecutiveMoves_ = 0;
        moveHeld_ = false;
    } else {
        bool similar = glm::dot(move, lastMove_) > 0.0f;
        // A fresh press (the direction was released since) acts at once, however quick the taps;
        // a held one waits the repeat delay for its second step, then steps at the repeat rate.
        bool fresh = !moveHeld_;
        moveHeld_ = true;
        // With a delay of 0.5 and 10 repeats per second, a held direction steps at 0, just after
        // 0.5, then about every 0.1 seconds. A turn of 90 degrees or more without release needs
        // only 0.1 since the last step and starts the count again, so its second step waits the
        // full delay.
        bool wait = !fresh && (similar && consecutiveMoves_ == 1
                                   ? now <= prevActionTime_ + settings.repeatDelay
                                   : now <= prevActionTime_ + 1.0f / settings.inputActionsPerSecond);
        if (!wait) {
            AxisEventData e;
            e.moveVector = move;
            e.moveDir = direction;
            ExecuteEvents::Execute<IMoveHandler>(selected, [&](IMoveHandler& h) { h.OnMove(e); });
            if (!similar || fresh)
                consecutiveMoves_ = 0;
            ++consecutiveMoves_;
            prevActionTime_ = now;
            lastMove_ = move;
            // A handler asks for a new selection by filling in selectedObject; it is applied after
            // the handler has returned.
            if (e.selectedObject)
                system.SetSelectedGameObject(e.selectedObject.Get(), &e);
            used = e.used();
        }
    }
    // Read again because the move may have changed the selection. A move marked as used leaves out
    // submit and cancel in the same call.
    selected = system.currentSelectedGameObject();
    if (used || !selected)
        return;
    BaseEventData e;
    if (Input::GetButtonDown(settings.submitButton))
        ExecuteEvents::Execute<ISubmitHandler>(selected, [&](ISubmitHandler& h) { h.OnSubmit(e); });
    if (Input::GetButtonDown(settings.cancelButton))
        ExecuteEvents::Execute<ICancelHandler>(selected, [&](ICancelHandler& h) { h.OnCancel(e); });
}

void UiInputProcessor::ProcessPointer(EventSystem& system, PointerState& p, Vector2 position, bool pressed,
                                      bool released) {
    PointerEventData& e = p.data;
    // Taken before the old position is overwritten. A press has no movement, or a finger landing
    // far from the last position would count as a jump.
    e.delta = pressed ? Vector2(0, 0) : position - e.position;
    e.position = position;
    e.pointerCurrentRaycast = system.PointerRaycast(position, pressed || released, p.raycast);
    GameObject* hit = e.pointerCurrentRaycast.gameObject.Get();
    e.Reset();

    // Press and release in one call both run, so a quick tap can still click. Release clears held
    // before the drag step, so no drag is sent on the releasing call.
    if (pressed)
        Press(system, p, hit);
    if (released)
        Release(p, hit);
    EnterExit(e, hit);
    if (p.held)
        Drag(system, p);
    if (e.scrollDelta.x != 0.0f || e.scrollDelta.y != 0.0f)
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(e); });
}

void UiInputProcessor::Press(EventSystem& system, PointerState& p, GameObject* hit) {
    PointerEventData& e = p.data;
    p.held = true;
    e.eligibleForClick = true;
    e.dragging = false;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    // Pressing anything that does not take selection clears the selection.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != system.currentSelectedGameObject())
        system.SetSelectedGameObject(nullptr, &e);
    if (e.pointerEnter.Get() != hit)
        EnterExit(e, hit); // a finger lands without hovering first
    GameObject* pressedObject = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // An object with a click handler but no press handler still has to be remembered, or Release
    // would find nothing to click.
    if (!pressedObject)
        pressedObject = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    float now = Time::unscaledTime();
    if (pressedObject && pressedObject == e.pointerPress.Get() && now - e.clickTime < kDoubleClickTime)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = pressedObject;
    e.rawPointerPress = hit;
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
}

void UiInputProcessor::Release(PointerState& p, GameObject* hit) {
    PointerEventData& e = p.data;
    if (!p.held)
        return;
    p.held = false;
    GameObject* pressed = e.pointerPress.Get();
    // The pressed object gets its release wherever the pointer now is; a click needs the release
    // to land on the same handler. Pressing one button and letting go over another gives an up and
    // no click.
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    if (pressed && pressed == clickHandler && e.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pressed,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.pointerDrag && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(e.pointerDrag.Get(),
                                                [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // Cleared last, so the handlers above can still read what was pressed and dragged.
    e.eligibleForClick = false;
    e.dragging = false;
    e.pointerPress.Reset();
    e.rawPointerPress.Reset();
    e.pointerDrag.Reset();
}

void UiInputProcessor::Drag(EventSystem& system, PointerState& p) {
    PointerEventData& e = p.data;
    GameObject* target = e.pointerDrag.Get();
    if (!target)
        return;
    if (!e.dragging) {
        Vector2 moved = e.position - e.pressPosition;
        float threshold = static_cast<float>(system.pixelDragThreshold);
        // Compared as squares: with a threshold of 10, a move of (6, 7) gives 85 against 100 and
        // waits, while (6, 8) reaches 100 and starts the drag.
        if (glm::dot(moved, moved) < threshold * threshold)
            return;
        ExecuteEvents::Execute<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
        // A drag is not a click: the pressed object lets go.
        if (e.pointerPress && e.pointerPress.Get() != target) {
            ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.Get(),
                                                      [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.pointerPress.Reset();
        }
        // An object that takes both press and drag, such as a Slider, stays pressed until the
        // release and only loses its click here.
        e.eligibleForClick = false;
    }
    if (e.delta.x != 0.0f || e.delta.y != 0.0f)
        ExecuteEvents::Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(e); });
}

void UiInputProcessor::EnterExit(PointerEventData& e, GameObject* newEnter) {
    // With no previous object, exits go to whatever is still listed as hovered, so entering starts
    // from an empty list.
    if (!newEnter || !e.pointerEnter) {
        auto hovered = e.hovered;
        for (auto& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(h.Get(),
                                                        [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
        e.hovered.clear();
        if (!newEnter) {
            e.pointerEnter.Reset();
            return;
        }
    }
    if (e.pointerEnter.Get() == newEnter)
        return;
    // The shared ancestor and the objects above it stay hovered and get no event: going from a
    // button's label to its icon exits the label and enters the icon only.
    GameObject* root = CommonRoot(e.pointerEnter.Get(), newEnter);
    for (GameObject* g = e.pointerEnter.Get(); g && g != root; g = ParentOf(g)) {
        ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
        std::erase_if(e.hovered, [g](const Ref<GameObject>& r) { return r.Get() == g || !r; });
    }
    e.pointerEnter = newEnter;
    for (GameObject* g = newEnter; g && g != root; g = ParentOf(g)) {
        ExecuteEvents::Execute<IPointerEnterHandler>(g,
                                                     [&](IPointerEnterHandler& x) { x.OnPointerEnter(e); });
        e.hovered.emplace_back(g);
    }
}

} // namespace engine
