#pragma once
// The magnet machine's screen: shown when the machine at the train's stop has power.
// Opening, closing and the fade are MachineOverlayFade's, shared with BluePrintMachineUIController;
// the two stay apart because this exit leaves only while Reduze is in the machine and once per
// entry (allowExit), while the blueprint screen's exit always leaves and clears the open flag the
// cancel button reads; the buttons differ too (left, press and right here, four lanes there).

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

class MagnetMachineUIController : public MagnetScreen {
    ENGINE_COMPONENT(MagnetMachineUIController, MagnetScreen)
public:
    /// The overlay and its exit button's panel (set in the scene).
    engine::Ref<engine::CanvasGroup> thisCanvasGroup;
    engine::Ref<engine::CanvasGroup> thisExitButton;
    /// The press button, selected on entry for controller navigation (set in the scene).
    engine::Ref<engine::GameObject> ActivateButton;
    /// The overlay should be visible; it fades at `speed` opacity per second.
    bool showUI = false;
    float speed = 2.0f;
    /// One exit is allowed per entry.
    bool allowExit = true;

    /// Shown and interactable, its activate button selected, leaving allowed.
    void OnEnteredMagnetMachine() override;
    /// Hidden and not interactable.
    void OnReadyMagnetMachine() override;
    /// The exit button: works only once Reduze is in the machine and leaving is allowed.
    void OnExitMagnetMachine() override;
    /// The left, press and right buttons (0, 1, 2).
    void OnButton(int _value);

    static void Reflect(engine::TypeBuilder<MagnetMachineUIController>& t);

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
