#pragma once
// The plain push and use responders: walk Reduze to the spot, start his push or use there, and
// show an effect when the marker fires.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Prefab;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AbilityPush_Component : public engine::Behaviour {
    ENGINE_COMPONENT(AbilityPush_Component, engine::Behaviour)
public:
    std::shared_ptr<engine::Prefab> Effect;
    engine::Ref<engine::GameObject> EffectSpawnLocation;

    static void Reflect(engine::TypeBuilder<AbilityPush_Component>& t);

    /// Reduze walks to this object's own position and heading.
    void GoToLocation(engine::Component* _marker);
    /// Reduze is there: the hub plays the push.
    void OnTriggerAbility();
    void OnActivateAbility(engine::Component* _marker);
};

class AbilityUse_Component : public engine::Behaviour {
    ENGINE_COMPONENT(AbilityUse_Component, engine::Behaviour)
public:
    std::shared_ptr<engine::Prefab> Effect;
    engine::Ref<engine::GameObject> EffectSpawnLocation;
    /// Where Reduze stands to use the object.
    engine::Ref<engine::GameObject> GoLocation;

    static void Reflect(engine::TypeBuilder<AbilityUse_Component>& t);

    void GoToLocation(engine::Component* _marker);
    /// Reduze is there: he holds still and the hub plays the use.
    void OnTriggerAbility();
    void OnActivateAbility(engine::Component* _marker);
};

} // namespace brisal
