#pragma once
// The magnet control stand that rides on the Desert train: the anchor Rovuza's activate ability
// finds (its object carries the Rovuza ability marker), and the way to the train.

#include "characters/fronts/Machines.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MagnetMachineController : public MagnetStand {
    ENGINE_COMPONENT(MagnetMachineController, MagnetStand)
public:
    // The marks in front of the stand (kept upright: only their heading counts), Rovuza's spot and
    // the train are the stand's (MagnetStand).
    static void Reflect(engine::TypeBuilder<MagnetMachineController>& t);

protected:
    void Start() override;
};

} // namespace brisal
