#pragma once
// Marks an ability icon on the knitting screen; the controller highlight tests for it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class KnittingMachineAbilityImageState : public engine::Behaviour {
    ENGINE_COMPONENT(KnittingMachineAbilityImageState, engine::Behaviour)
public:

    static void Reflect(engine::TypeBuilder<KnittingMachineAbilityImageState>& t);
};

} // namespace brisal
