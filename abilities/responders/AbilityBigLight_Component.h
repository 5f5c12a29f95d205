#pragma once
// A lamp lit by Rovuza's big light: each firing of its marker brightens it for 2 s; after that it
// holds for 5 s, then fades out and switches off.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Light;
class Prefab;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AbilityBigLight_Component : public engine::Behaviour {
    ENGINE_COMPONENT(AbilityBigLight_Component, engine::Behaviour)
public:
    std::shared_ptr<engine::Prefab> Effect;
    engine::Ref<engine::Light> ObjectLight;
    /// The intensity the lamp brightens towards.
    float lightIntensity = 7.0f;
    bool active = false;
    /// Seconds of brightening after a firing.
    float activeTime = 2.0f;
    float currentActiveTime = 0.0f;
    /// Seconds the lamp holds before it fades.
    float delayDeactivation = 5.0f;
    float currentDelay = 0.0f;

    static void Reflect(engine::TypeBuilder<AbilityBigLight_Component>& t);

    void OnActivateAbility(engine::Component* _marker);

protected:
    void Update() override;
};

} // namespace brisal
