#pragma once
// What UI events carry: the base (who is selected, whether a handler used the event), pointer
// events (position, what is under and what was pressed) and navigation moves.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <vector>

namespace engine {

class Graphic;

/// One UI graphic under a screen point.
struct RaycastResult {
    /// The object of the graphic hit.
    Ref<GameObject> gameObject;
    /// The graphic hit.
    Graphic* graphic = nullptr;
    /// Distance from the event camera (0 on overlay canvases).
    float distance = 0.0f;
    /// The canvas order it was sorted by.
    int sortingOrder = 0;
    /// Drawing position inside its canvas (higher is drawn later, on top).
    int depth = 0;
    /// The point tested, in pixels.
    Vector2 screenPosition{0, 0};
    bool isValid() const { return static_cast<bool>(gameObject); }
};

/// One pointer's last ray cast: where, against which UI revision, and the topmost hit.
struct RaycastMemo {
    Vector2 position{0, 0};
    std::uint64_t revision = 0;
    /// Which of the event system's casts it came from (its cameras are the last cast's while equal).
    std::uint64_t cast = 0;
    /// The cast read nothing the UI revision and its cameras miss (no rectangle outside the pass).
    bool valid = false;
    RaycastResult top;
};

class BaseEventData {
public:
    /// Event data is passed by base reference.
    virtual ~BaseEventData() = default;
    /// A handler took the event.
    bool used() const { return used_; }
    /// Marks the event as taken.
    void Use() { used_ = true; }
    /// Clears the taken mark for reuse.
    void Reset() { used_ = false; }
    /// The object to select after this event (set by navigation; read by the event system).
    Ref<GameObject> selectedObject;

private:
    bool used_ = false;
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData : public BaseEventData {
public:
    /// -1 the mouse, otherwise a finger id.
    int pointerId = -1;
    /// Pixels, origin bottom-left.
    Vector2 position{0, 0};
    /// Movement since the last frame.
    Vector2 delta{0, 0};
    /// Where the current press began.
    Vector2 pressPosition{0, 0};
    /// Wheel movement this frame.
    Vector2 scrollDelta{0, 0};
    /// The button of this event (presses are sent for the left one).
    PointerButton button = PointerButton::Left;
    /// The object the pointer is over (its enter handler, or the hit itself).
    Ref<GameObject> pointerEnter;
    /// The object that took the press (down or click handler).
    Ref<GameObject> pointerPress;
    /// The object hit when the press began.
    Ref<GameObject> rawPointerPress;
    /// The object taking drag events.
    Ref<GameObject> pointerDrag;
    /// The topmost hit this frame.
    RaycastResult pointerCurrentRaycast;
    /// The topmost hit when the press began.
    RaycastResult pointerPressRaycast;
    /// Objects the pointer is inside (the hit and its parents that answered enter).
    std::vector<Ref<GameObject>> hovered;
    /// A release now would count as a click.
    bool eligibleForClick = false;
    /// The press has become a drag.
    bool dragging = false;
    /// Presses in quick succession (2 for a double click).
    int clickCount = 0;
    /// Unscaled time of the last press.
    float clickTime = 0.0f;
};

enum class MoveDirection { Left, Up, Right, Down, None };

class AxisEventData : public BaseEventData {
public:
    /// The raw navigation axes.
    Vector2 moveVector{0, 0};
    /// The direction they point most.
    MoveDirection moveDir = MoveDirection::None;
};

} // namespace engine
