#pragma once
// The blueprint machine in the world: the marks of a visit and the mini-game it runs. Rovuza's
// activate ability finds it; Reduze coming near has his place saved.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BluePrintMachine;

class BluePrintMachineController : public engine::Behaviour {
    ENGINE_COMPONENT(BluePrintMachineController, engine::Behaviour)
public:
    /// Where Reduze stands in the machine (position and heading).
    engine::Ref<engine::GameObject> ReduzeEnterObject;
    /// Where Reduze walks on leaving.
    engine::Ref<engine::GameObject> ReduzeExitObject;
    /// What the gameplay camera looks at during the visit.
    engine::Ref<engine::GameObject> CameraPosition;
    /// Rovuza's spot and heading at the machine.
    engine::Ref<engine::GameObject> RovuzaEnterObject;
    /// The mini-game.
    engine::Ref<BluePrintMachine> BluePrintMachineBehaviour;

    static void Reflect(engine::TypeBuilder<BluePrintMachineController>& t);

    /// Reduze came near: his place is saved.
    void TriggerEnter(engine::GameObject* _other);

protected:
    void Start() override;
};

} // namespace brisal
