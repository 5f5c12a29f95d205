#pragma once
// The magnet machine's screen: shown when the machine at the train's stop has power.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MagnetMachineUIController : public engine::Behaviour {
    ENGINE_COMPONENT(MagnetMachineUIController, engine::Behaviour)
public:
    /// Shown and interactable, its activate button selected, leaving allowed.
    void OnEnteredMagnetMachine();
    /// Hidden and not interactable.
    void OnReadyMagnetMachine();
    /// The exit button: works only once Reduze is in the machine and leaving is allowed.
    void OnExitMagnetMachine();

    static void Reflect(engine::TypeBuilder<MagnetMachineUIController>& t);
};

} // namespace brisal
