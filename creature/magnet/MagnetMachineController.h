#pragma once
// The magnet control stand that rides on the Desert train: the anchor Rovuza's activate ability
// finds (its object carries the Rovuza ability marker), and the way to the train.

#include "characters/fronts/MagnetTrain.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MagnetMachineController : public engine::Behaviour {
    ENGINE_COMPONENT(MagnetMachineController, engine::Behaviour)
public:
    /// The marks in front of the stand, kept upright (only their heading counts).
    engine::Ref<engine::GameObject> ReduzeEnterObject;
    engine::Ref<engine::GameObject> ReduzeExitObject;
    /// Rovuza's spot and heading at the stand.
    engine::Ref<engine::GameObject> RovuzaEnterObject;
    /// The train, whose current stop names the magnet machine in use.
    engine::Ref<MagnetTrain> MagnetMachineBehaviour;

    static void Reflect(engine::TypeBuilder<MagnetMachineController>& t);

protected:
    void Start() override;
};

} // namespace brisal
