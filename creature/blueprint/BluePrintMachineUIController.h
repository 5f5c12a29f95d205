#pragma once
// The blueprint machine's overlay: four lane buttons and an exit, shown once the machine runs and
// faded out when it stops. With the mouse, the exit button fades back while the pointer is up in
// the play area and comes forward when it goes down towards the buttons.
// Opening, closing and the fade are MachineOverlayFade's, shared with MagnetMachineUIController;
// the two stay apart because this exit always leaves the machine and clears InBluePrintMachine,
// which the cancel button reads, while the magnet screen's exit leaves only once Reduze is in the
// machine and once per entry; the buttons differ too (four lanes here, left, press and right there).

#include "characters/fronts/MachineScreens.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BluePrintMachineUIController : public BluePrintScreen {
    ENGINE_COMPONENT(BluePrintMachineUIController, BluePrintScreen)
public:
    /// The overlay and its exit button's panel (set in the scene).
    engine::Ref<engine::CanvasGroup> thisCanvasGroup;
    engine::Ref<engine::CanvasGroup> thisExitButton;
    /// Selected first, for controller navigation (set in the scene).
    engine::Ref<engine::GameObject> FirstButton;
    /// The overlay should be visible; it fades at `speed` opacity per second.
    bool showUI = false;
    float speed = 2.0f;
    // InBluePrintMachine (the screen is open) is the screen's (BluePrintScreen).

    /// The screen is shown and interactable, its first button selected.
    void OnEnteredBluePrintMachine() override;
    /// The screen is hidden and not interactable.
    void OnReadyBluePrintMachine() override;
    /// The exit button: the screen closes and the machine is left.
    void OnExitBluePrintMachine() override;
    /// The four lane buttons (0 to 3).
    void OnButton(int _value);

    static void Reflect(engine::TypeBuilder<BluePrintMachineUIController>& t);

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
