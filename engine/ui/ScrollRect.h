#pragma once
// A viewport over larger content: the normalised position (0..1 on each axis; vertical 1 is the
// top) moves the content; the wheel and pointer drags scroll it. Content is kept within the
// viewport unless the movement is unrestricted.

#include "engine/core/Enum.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PersistentEvent.h"

namespace engine {

class RectTransform;

ENGINE_ENUM(ScrollMovementType, Unrestricted, Elastic, Clamped)

class ScrollRect : public Component,
                   public IScrollHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    ENGINE_COMPONENT(ScrollRect, Component)
public:
    static void Reflect(TypeBuilder<ScrollRect>& t);

    /// The moving rectangle (a child of the viewport).
    Ref<RectTransform> content;
    /// The visible window; this object's rectangle when unset.
    Ref<RectTransform> viewport;
    /// Which axes scroll.
    bool horizontal = true;
    bool vertical = true;
    /// Whether the content is kept over the viewport (Elastic and Clamped both clamp headless).
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    /// Content units per wheel step.
    float scrollSensitivity = 1.0f;
    /// Runs with the normalised position (x, y, 0) whenever the content moves.
    PersistentEventT<Vector2> onValueChanged;

    /// (horizontal, vertical), each 0..1; 0 when the content fits the viewport.
    Vector2 normalizedPosition();
    /// Moves the content so the position reads `value`.
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    /// Stops any movement (headless scrolling has no inertia; kept for game code).
    void StopMovement() {}

    /// The wheel over the view scrolls the content.
    void OnScroll(PointerEventData& e) override;
    /// Dragging the view moves the content with the pointer.
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    RectTransform* View();
    /// Content and viewport edges along an axis in the viewport's space.
    bool Extents(int axis, float& contentMin, float& contentSize, float& viewMin, float& viewSize);
    void SetAxis(int axis, float value);
    void MoveContent(Vector2 delta);
    Vector2 dragStartContent_{0, 0};
    Vector2 dragStartPointer_{0, 0};
};

} // namespace engine
