#pragma once
// The blueprint machine in the world: the marks of a visit and the mini-game it runs. Rovuza's
// activate ability finds it; Reduze coming near has his place saved.

#include "characters/fronts/Machines.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BluePrintMachine;

class BluePrintMachineController : public BluePrintStand {
    ENGINE_COMPONENT(BluePrintMachineController, BluePrintStand)
public:
    // The marks, the camera target and the mini-game are the stand's (BluePrintStand).
    static void Reflect(engine::TypeBuilder<BluePrintMachineController>& t);

    /// Reduze came near: his place is saved.
    void TriggerEnter(engine::GameObject* _other);

protected:
    void Start() override;
};

} // namespace brisal
