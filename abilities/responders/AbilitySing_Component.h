#pragma once
// Listens for the three sung notes and notes which one reached it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AbilitySing_Component : public engine::Behaviour {
    ENGINE_COMPONENT(AbilitySing_Component, engine::Behaviour)
public:
    /// The marker that fired last.
    engine::Ref<engine::Component> source;

    static void Reflect(engine::TypeBuilder<AbilitySing_Component>& t);

    void OnActivateAbilitySing1(engine::Component* _marker);
    void OnActivateAbilitySing2(engine::Component* _marker);
    void OnActivateAbilitySing3(engine::Component* _marker);
};

} // namespace brisal
