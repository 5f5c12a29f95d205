#pragma once
// Marks an animal blueprint icon on the knitting screen; the controller highlight tests for it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class KnittingMachineAnimalBlueprint : public engine::Behaviour {
    ENGINE_COMPONENT(KnittingMachineAnimalBlueprint, engine::Behaviour)
public:

    static void Reflect(engine::TypeBuilder<KnittingMachineAnimalBlueprint>& t);
};

} // namespace brisal
