#pragma once
// The blueprint machine's screen: shown once the machine has started, left by its exit button.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BluePrintMachineUIController : public engine::Behaviour {
    ENGINE_COMPONENT(BluePrintMachineUIController, engine::Behaviour)
public:
    /// The screen is open.
    bool InBluePrintMachine = false;

    /// The screen is shown and interactable, its first button selected.
    void OnEnteredBluePrintMachine();
    /// The screen is hidden and not interactable.
    void OnReadyBluePrintMachine();
    /// The exit button: the screen closes and the machine is left.
    void OnExitBluePrintMachine();

    static void Reflect(engine::TypeBuilder<BluePrintMachineUIController>& t);
};

} // namespace brisal
