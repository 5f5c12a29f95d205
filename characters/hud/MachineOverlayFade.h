#pragma once

namespace engine {
class CanvasGroup;
}

namespace brisal {

/// The fade a machine's HUD overlay runs each frame: the overlay fades in while shown and out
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
};

} // namespace brisal
