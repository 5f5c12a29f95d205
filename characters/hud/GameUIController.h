#pragma once
// The in-game HUD. So far only its three visibility modes (force-hidden, force-shown, normal);
// the ability bar, radial menus and icons come later.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class GameUIController : public engine::Behaviour {
    ENGINE_COMPONENT(GameUIController, engine::Behaviour)
public:
    /// The HUD is hidden whatever the game state (cinematics, loads).
    bool ForceHideUI = false;
    /// The HUD is shown whatever the game state.
    bool ForceShowUI = false;

    /// Handlers "OnForceHideUI", "OnForceShowUI", "OnNormalUI".
    static void Reflect(engine::TypeBuilder<GameUIController>& t);

    /// Hides the HUD until another mode is asked for.
    void OnForceHideUI();
    /// Shows the HUD until another mode is asked for.
    void OnForceShowUI();
    /// Back to normal: shown in play, hidden in menus.
    void OnNormalUI();
};

} // namespace brisal
