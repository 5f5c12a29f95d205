#pragma once
// A body-part object's part: the abilities it brings. The legs carry the legs' variant.

#include "abilities/registry/E_ReduzeAbility.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BodyPart : public engine::Behaviour {
    ENGINE_COMPONENT(BodyPart, engine::Behaviour)
public:
    /// The abilities this part brings.
    std::vector<E_ReduzeAbility> ReduzeAbilityList;

    static void Reflect(engine::TypeBuilder<BodyPart>& t);
};

class BodyPart_Legs_I : public BodyPart {
    ENGINE_COMPONENT(BodyPart_Legs_I, BodyPart)
public:
    static void Reflect(engine::TypeBuilder<BodyPart_Legs_I>& t);
};

} // namespace brisal
