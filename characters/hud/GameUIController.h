#pragma once
// The in-game HUD. So far its three visibility modes (force-hidden, force-shown, normal) and the
// switches of Reduze's and Rovuza's button groups; the ability bar's behaviour, radial menus and
// icons come later.

#include "abilities/registry/PickupInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class GameObject;
class Sprite;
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

    /// The bar's Reduze and Rovuza button groups, and the two wheels.
    engine::Ref<engine::GameObject> ReduzeAbilityButtons;
    engine::Ref<engine::GameObject> RovuzaAbilityButtons;
    engine::Ref<engine::GameObject> ReduzeAbilityRadialButtons;
    engine::Ref<engine::GameObject> RovuzaAbilityRadialButtons;

    static void Reflect(engine::TypeBuilder<GameUIController>& t);

    /// Hides the HUD until another mode is asked for.
    void OnForceHideUI();
    /// Shows the HUD until another mode is asked for.
    void OnForceShowUI();
    /// Back to normal: shown in play, hidden in menus.
    void OnNormalUI();
    /// Rovuza's bar group and wheel off, or on again.
    void OnForceHideRovuzaUI();
    void OnForceNormalRovuzaUI();
    /// Reduze's bar group and wheel off, or on again.
    void OnForceHideReduzeUI();
    void OnForceNormalReduzeUI();

    // Used by the characters hub's carrying and hint icons; the pick-up icon comes with the ability HUD.
    /// The hint icon of a drop place.
    std::shared_ptr<engine::Sprite> DropIcon;
    /// A record with an icon: an item was picked up; without: the item is gone.
    void OnUpdatePickupIcon(PickupInfo _pickupInfo);
};

} // namespace brisal
