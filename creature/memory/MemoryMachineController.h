#pragma once
// A memory machine: used where Reduze stands; it narrates a memory, then leaves by itself.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MemoryMachineController : public engine::Behaviour {
    ENGINE_COMPONENT(MemoryMachineController, engine::Behaviour)
public:
    /// Rovuza's spot and heading at the machine.
    engine::Ref<engine::GameObject> RovuzaEnterObject;

    /// Arms and light on, the narration starts; at its end the machine leaves by itself and grants
    /// the memory.
    void OnActivateMemoryMachine();

    static void Reflect(engine::TypeBuilder<MemoryMachineController>& t);
};

} // namespace brisal
