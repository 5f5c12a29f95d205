#pragma once

namespace engine {
class CanvasGroup;
class GameObject;
} // namespace engine

namespace brisal {

/// The opening, closing and fade that the machines' HUD overlays share. The fade runs each frame: the overlay fades in while shown and out
/// otherwise; its exit button comes forward while the pointer is low on the screen and dims while
/// it is up in the play area, and stays forward with a controller, which has no pointer to bring
/// it up. Shared by the machines' overlays so they fade alike.
class MachineOverlayFade {
public:
    /// The pointer brings the exit button forward at or below this share of the screen's height.
    static constexpr float kExitPointerHeight = 0.3f;
    /// The exit button's opacity while the pointer is away from it.
    static constexpr float kExitDimmed = 0.2f;

    /// One frame's fade by `step` (opacity per frame). `exit` may be null.
    static void Step(engine::CanvasGroup& overlay, engine::CanvasGroup* exit, bool shown, float step);
    /// Opens the overlay: `selected` (when given) becomes the current selection, `shown` is set so
    /// that it fades in, and it takes clicks. `overlay` may be null.
    static void Open(engine::CanvasGroup* overlay, bool& shown, engine::GameObject* selected);
    /// Closes it: `shown` is cleared so that it fades out, and it takes no clicks.
    static void Close(engine::CanvasGroup* overlay, bool& shown);
};

} // namespace brisal
