#pragma once
// The credits' pointer images and their skip button.

#include "engine/core/Component.h"
#include "engine/input/Cursor.h"

#include <memory>

namespace engine {
class Texture2D;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class SkipCredits : public engine::Behaviour {
    ENGINE_COMPONENT(SkipCredits, engine::Behaviour)
public:
    /// How the pointer image is drawn.
    engine::CursorMode CursorSetting = engine::CursorMode::Auto;
    /// The pointer away from buttons.
    std::shared_ptr<engine::Texture2D> MouseCursorNeutral;
    /// The pointer over buttons.
    std::shared_ptr<engine::Texture2D> MouseCursorUI;

    /// Fields as above; handlers "SkipCreditsButton", "SetMouseNeutral", "SetMouseUI".
    static void Reflect(engine::TypeBuilder<SkipCredits>& t);

    /// Leaves the credits for the main menu through the game flow.
    void SkipCreditsButton();
    /// The neutral pointer, hot spot (0, 0).
    void SetMouseNeutral();
    /// The button pointer, hot spot (0, 0).
    void SetMouseUI();

protected:
    void Start() override;
};

} // namespace brisal
