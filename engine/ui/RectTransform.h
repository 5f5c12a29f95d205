#pragma once
// The layout rectangle of a UI object, kept beside its Transform. Anchors (fractions of the
// parent's rectangle), pivot, anchored position and size delta give the rectangle; the object's
// Transform follows it (its local x and y are written when the layout is read or at the render
// step), so transform().position() of a UI object reads in canvas space. On a screen-space
// canvas that space is the screen in pixels, origin bottom-left; on a world-space canvas it is
// the world. Moving the Transform directly moves the anchored position by the same amount.

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/ui/Rect.h"

#include <array>

namespace engine {

class Canvas;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform, Component)
public:
    /// Editor fields: anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta.
    static void Reflect(TypeBuilder<RectTransform>& t);

    /// Lower-left anchor as a fraction of the parent's rectangle.
    Vector2 anchorMin{0.5f, 0.5f};
    /// Upper-right anchor.
    Vector2 anchorMax{0.5f, 0.5f};
    /// The point the rectangle is placed and rotated by, as a fraction of its size.
    Vector2 pivot{0.5f, 0.5f};
    /// The pivot's offset from the anchor reference point.
    Vector2 anchoredPosition{0.0f, 0.0f};
    /// The size beyond the distance between the anchors.
    Vector2 sizeDelta{100.0f, 100.0f};

    /// The rectangle in its own space (origin at the pivot).
    Rect rect() const;
    /// Lower-left corner's offset from the lower-left anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    /// Upper-right corner's offset from the upper-right anchor.
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);
    /// Makes the rectangle `size` long along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    /// Corners in canvas space (pixels on screen-space canvases): bottom-left, top-left,
    /// top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners();
    /// The rectangle's centre in canvas space.
    Vector3 WorldCenter();
    /// The parent object's rectangle; null at the top of a UI tree.
    RectTransform* parentRect() const;
    /// The root canvas when this is its rectangle (it covers the screen); null otherwise.
    Canvas* coveringCanvas() const;

    /// Brings the Transforms from the top of this UI tree down to this one up to date.
    void SyncLayout();
    /// Brings this rectangle's whole subtree up to date (the render step calls it per canvas).
    void SyncTree();

private:
    void SyncSelf();
    Vector2 size() const;
    Vector2 lastWritten_{0.0f, 0.0f};
    bool written_ = false;
};

} // namespace engine
