#pragma once
// The knitting machine's proximity volume: coming near keeps Reduze's location for the next start.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class KnittingMachineController;

class KnittingMachineTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(KnittingMachineTrigger, engine::Behaviour)
public:
    /// The machine this volume surrounds (set in the scene).
    engine::Ref<KnittingMachineController> ThisKnittingMachine;

    void TriggerEnter(engine::GameObject* _other);
    void TriggerExit(engine::GameObject* _other);

    static void Reflect(engine::TypeBuilder<KnittingMachineTrigger>& t);
};

} // namespace brisal
