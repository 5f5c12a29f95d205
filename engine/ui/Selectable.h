#pragma once
// Base of the widgets the player can select and press: interactable flag (also gated by canvas
// groups), navigation to up/down/left/right neighbours (explicit, or found automatically by
// direction), and the colour transition of its target graphic (normal, highlighted, pressed,
// selected, disabled), which is recorded on the graphic as its tint.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Types.h"
#include "engine/ui/EventHandlers.h"

#include <cstdint>
#include <vector>

namespace engine {

class Graphic;
class RectTransform;
class Selectable;
template <class S>
class StructBuilder;

ENGINE_ENUM(NavigationMode, None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4)
ENGINE_ENUM(SelectableTransition, None, ColorTint, SpriteSwap, Animation)
ENGINE_ENUM(SelectionState, Normal, Highlighted, Pressed, Selected, Disabled)

/// How a selectable finds its neighbours. Scene data: {"mode": "Explicit", "selectOnUp": "Menu/Play", ...}.
struct Navigation {
    /// How neighbours are found.
    NavigationMode mode = NavigationMode::Automatic;
    /// The neighbours of Explicit mode.
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;
    /// Field list for scene data.
    static void Reflect(StructBuilder<Navigation>& s);
};

/// The target graphic's tint per state.
struct ColorBlock {
    /// One tint per selection state.
    Color normalColor = Color::White;
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    /// Scales every tint.
    float colorMultiplier = 1.0f;
    /// Seconds a tint change takes (recorded).
    float fadeDuration = 0.1f;
    /// Field list for scene data.
    static void Reflect(StructBuilder<ColorBlock>& s);
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
    ENGINE_COMPONENT(Selectable, Component)
public:
    static void Reflect(TypeBuilder<Selectable>& t);

    /// How navigation leaves this widget.
    Navigation navigation;
    // The three fields below are written through their setters (or followed by UpdateVisual()):
    // the render step tints again only the widgets whose state or groups changed.
    /// How the state shows (only colour tints are recorded).
    SelectableTransition transition = SelectableTransition::ColorTint;
    /// The tints of the colour transition.
    ColorBlock colors;
    /// The graphic the colour transition tints (usually the widget's own image).
    Ref<Graphic> targetGraphic;
    void SetTransition(SelectableTransition value);
    void SetColors(const ColorBlock& value);
    void SetTargetGraphic(Graphic* value);

    /// The widget's own switch (canvas groups above can still forbid interaction).
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    /// Interactable, and every canvas group above allows interaction.
    bool IsInteractable() const;
    /// Enabled on an active object.
    bool IsActive() const { return isActiveAndEnabled(); }

    /// The neighbour in that direction, by the navigation mode; null when there is none.
    Selectable* FindSelectableOnLeft();
    Selectable* FindSelectableOnRight();
    Selectable* FindSelectableOnUp();
    Selectable* FindSelectableOnDown();
    /// The best interactable selectable in a screen direction from this one's edge.
    Selectable* FindSelectable(Vector2 direction);
    /// Makes this the event system's selected object.
    void Select();

    /// The state the transition shows now.
    SelectionState currentSelectionState() const;
    /// Every enabled selectable of the current engine, in the order they were enabled.
    static const std::vector<Selectable*>& allSelectables();

    /// Pointer and selection events update the state; a press selects the widget.
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    /// Navigation moves the selection to the neighbour in that direction.
    void OnMove(AxisEventData& e) override;

    /// Re-applies the transition for the current state. The render step refreshes every widget
    /// when a state may have turned or a tint was changed; otherwise only those whose state it
    /// cannot follow (see ShowsKeptState).
    void UpdateVisual();
    /// The state this widget shows was worked out from its rectangle's kept group effect as the
    /// layout has just checked it (inside a trust window): it stands while that effect does.
    bool ShowsKeptState() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return hasSelection_; }

private:
    void Navigate(AxisEventData& e, Selectable* target);
    /// This object's rectangle, asked for by every state check at the render step: kept until a
    /// rectangle is made or destroyed anywhere, or this one is on its way out.
    RectTransform* OwnRect() const;
    mutable RectTransform* rect_ = nullptr;
    mutable std::uint64_t rectSeen_ = 0;

    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

} // namespace engine
