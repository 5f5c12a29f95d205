#pragma once
// The Desert's moon memory machine: like a memory machine, but it moves the camera itself.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MoonMemoryMachineController : public engine::Behaviour {
    ENGINE_COMPONENT(MoonMemoryMachineController, engine::Behaviour)
public:
    /// Rovuza's spot at the machine.
    engine::Ref<engine::GameObject> RovuzaEnterObject;

    /// Its collider off, its sound on at volume 0, the machine active; it leaves by itself at its end.
    void OnActivateMemoryMachine();

    static void Reflect(engine::TypeBuilder<MoonMemoryMachineController>& t);
};

} // namespace brisal
