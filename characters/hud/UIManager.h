#pragma once
// The HUD mediator on the persistent root. So far only the controller highlight that the controls
// option hides; the HUD modes and the machine protocol come later.

#include "characters/hud/E_RadialMenuState.h"
#include "engine/core/SingletonRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class RawImage;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CamouflageUIController;
class GameUIController;
class KnittingMachineController;
class KnittingMachineUIController;

class UIManager : public engine::Behaviour {
    ENGINE_COMPONENT(UIManager, engine::Behaviour)
public:
    /// The registered mediator: the first one created.
    static engine::SingletonRef<UIManager> Instance;

    /// The controller highlight placed at the selected button while a controller navigates.
    engine::Ref<engine::RawImage> ControllerFeedbackImage;
    /// The in-game HUD; the subtitle bars and the videos call it directly.
    engine::Ref<::brisal::GameUIController> GameUIController;

    static void Reflect(engine::TypeBuilder<UIManager>& t);

    // Used by the game flow and the menus.
    /// The HUD is hidden whatever the game state.
    void OnForceHideGameUI();
    /// The HUD is back to normal: shown in play, hidden in menus.
    void OnForceNormalGameUI();
    /// Shows the controller highlight (the pause menu opened with a controller).
    void ShowConsoleCursor();

    // Used by the characters hub, movement and controller buttons. The machine completions do
    // nothing so far; the machine protocol completes them.
    /// The pointer is over a HUD button: no ground click then.
    bool onMouseHover = false;
    /// State of the controller radial menus.
    E_RadialMenuState CurrentRadialMenuState = E_RadialMenuState::closed;
    /// Rovuza's and Reduze's button groups (bar and wheel) hidden or back to normal, through the
    /// HUD. The lower-case f of OnforceNormalReduzeUI is the operation's name.
    void OnForceHideRovuzaUI();
    void OnForceNormalRovuzaUI();
    void OnForceHideReduzeUI();
    void OnforceNormalReduzeUI();
    /// Reduze has reached the machine's mark (or the ability watchdog ran out).
    void OnEnteredKnittingMachineComplete();
    void OnEnteredBluePrintMachineComplete();
    void OnEnteredMagnetMachineComplete();
    /// Enters the knitting machine, or leaves it when called with none.
    void OnToggleKnittingMachine(KnittingMachineController* _machine);
    /// The HUD click sound.
    void OnPlayMouseClickFX();
    /// The last button selected by controller navigation, or none.
    engine::Ref<engine::GameObject> prevSelected;
    /// The camouflage badge.
    engine::Ref<::brisal::CamouflageUIController> CamouflageUIController;

    /// The HUD is shown whatever the game state.
    void OnForceShowGameUI();
    /// The knitting machine's screen.
    engine::Ref<::brisal::KnittingMachineUIController> KnittingMachineUIController;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace brisal
