#pragma once
// The in-game HUD: the ability bar (mouse and keyboard schemes), the two radial menus (controller
// scheme: Reduze's wheel on the right trigger or bumper, Rovuza's on the left), the carried item's
// icon, and the three visibility modes (force-hidden, force-shown, normal) that every subsystem
// asks for through UIManager.

#include "core/common/PickupInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"

#include <cstdint>
#include <memory>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class GameUIController : public engine::Behaviour {
    ENGINE_COMPONENT(GameUIController, engine::Behaviour)
public:
    /// The on-screen menu button, the ability bar, and the two radial menus.
    engine::Ref<engine::CanvasGroup> MainMenuButton;
    engine::Ref<engine::CanvasGroup> AbilitiesCanvasGroup;
    engine::Ref<engine::CanvasGroup> AbilitiesControllerCanvasGroup;

    /// The bar's Reduze and Rovuza button groups, and the two wheels.
    engine::Ref<engine::GameObject> ReduzeAbilityButtons;
    engine::Ref<engine::GameObject> RovuzaAbilityButtons;
    engine::Ref<engine::GameObject> ReduzeAbilityRadialButtons;
    engine::Ref<engine::GameObject> RovuzaAbilityRadialButtons;
    /// Each wheel's pointer, turned about its own axis toward the chosen button.
    engine::Ref<engine::GameObject> ReduzeAbilitySelector;
    engine::Ref<engine::GameObject> RovuzaAbilitySelector;

    /// Reduze's bar buttons. The sing button only opens the three notes.
    engine::Ref<engine::GameObject> RunButton;
    engine::Ref<engine::GameObject> UseButton;
    engine::Ref<engine::GameObject> PushButton;
    engine::Ref<engine::GameObject> FlyButton;
    engine::Ref<engine::GameObject> JumpButton;
    engine::Ref<engine::GameObject> StampButton;
    engine::Ref<engine::GameObject> PickupButton;
    engine::Ref<engine::GameObject> NoiseButton;
    engine::Ref<engine::GameObject> SingButton;
    engine::Ref<engine::GameObject> Sing1Button;
    engine::Ref<engine::GameObject> Sing2Button;
    engine::Ref<engine::GameObject> Sing3Button;
    /// Reduze's wheel buttons.
    engine::Ref<engine::GameObject> UseButtonRadial;
    engine::Ref<engine::GameObject> PushButtonRadial;
    engine::Ref<engine::GameObject> FlyButtonRadial;
    engine::Ref<engine::GameObject> JumpButtonRadial;
    engine::Ref<engine::GameObject> StampButtonRadial;
    engine::Ref<engine::GameObject> PickupButtonRadial;
    engine::Ref<engine::GameObject> NoiseButtonRadial;
    engine::Ref<engine::GameObject> Sing1ButtonRadial;
    engine::Ref<engine::GameObject> Sing2ButtonRadial;
    engine::Ref<engine::GameObject> Sing3ButtonRadial;
    /// Rovuza's wheel buttons.
    engine::Ref<engine::GameObject> ActivateButtonRadial;
    engine::Ref<engine::GameObject> BiglightButtonRadial;
    engine::Ref<engine::GameObject> ScanButtonRadial;

    /// The carried item's icon on the bar and on the wheel.
    engine::Ref<engine::Image> PickUpImage;
    engine::Ref<engine::Image> PickUpImageRadial;
    /// The pick-up button's own symbol on the bar and on the wheel.
    engine::Ref<engine::Image> PickUpIconImage;
    engine::Ref<engine::Image> PickUpIconImageRadial;

    /// The HUD is hidden whatever the game state (cinematics, loads).
    bool ForceHideUI = false;
    /// The HUD is shown whatever the game state.
    bool ForceShowUI = false;

    /// Seconds a wheel stays up after a button was pressed through it.
    float cancelRadialDelay = 0.5f;
    /// A button was pressed through a wheel since it last closed.
    bool pressedButton = false;

    /// Shape of the item icon's grow and shrink.
    engine::AnimationCurve PickupImageCurve;
    /// The pick-up button's symbols: pick up, or drop. The hub's hint icons show DropIcon at drop places.
    std::shared_ptr<engine::Sprite> PickupIcon;
    std::shared_ptr<engine::Sprite> DropIcon;
    /// Progress of the item icon's animation, its length in seconds, whether it runs, and whether it
    /// shows a pick-up (true) or a drop.
    float t = 0.0f;
    float duration = 1.0f;
    bool pickupAnimationRunning = false;
    bool isPickup = false;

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
    /// Shows only the buttons of the abilities Reduze's current body parts bring (and always sing).
    void OnUpdateReduzeAbilityButtons();
    /// A record with an icon: an item was picked up (the HUD shows for 2 s, the icon grows); without:
    /// the item is gone (the icon shrinks away).
    void OnUpdatePickupIcon(PickupInfo _pickupInfo);
    /// Closes the wheels: nothing pressed, state closed, the wheel group not interactable.
    void CloseRadial();
    /// The HUD back to normal after a pick-up, unless another mode was asked for since.
    void UpdatePickupDelay();

protected:
    void Start() override;
    void Update() override;

private:
    /// Hands every registered button to the hub, skipping the missing ones.
    void RegisterButtons();
    void UpdatePickupAnimation();
    void UpdateRadialMenus();
    void UpdateVisibility();
    /// The wheels' trigger value after the gates (cinematics, hidden HUD, menus, fixed shots).
    float GatedTriggers() const;
    /// Bar and menu button interactable and catching pointer rays, or not.
    void SetHudInteractive(bool value);

    /// Grows with every mode change, so the pick-up's delayed return can tell whether the mode it
    /// set is still the one in force.
    std::uint64_t modeChanges_ = 0;
    std::uint64_t pickupShowMode_ = 0;
};

} // namespace brisal
