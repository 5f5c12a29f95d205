#pragma once
// The ability definitions: one child object of the ability registry each, set in the scene. The
// registry copies them into its records at creation and switches the children off.

#include "core/common/E_ReduzeAbility.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Sprite;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility : public engine::Behaviour {
    ENGINE_COMPONENT(ReduzeAbility, engine::Behaviour)
public:
    E_ReduzeAbility Name = E_ReduzeAbility::Push;
    std::shared_ptr<engine::Sprite> Icon;

    static void Reflect(engine::TypeBuilder<ReduzeAbility>& t);
};

class RovuzaAbility : public engine::Behaviour {
    ENGINE_COMPONENT(RovuzaAbility, engine::Behaviour)
public:
    E_RovuzaAbility Name = E_RovuzaAbility::Scan;
    std::shared_ptr<engine::Sprite> Icon;

    static void Reflect(engine::TypeBuilder<RovuzaAbility>& t);
};

} // namespace brisal
