#pragma once
// A lamp that fades in while Reduze is near and fades out and switches off when he leaves.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Light;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class LightComponent : public engine::Behaviour {
    ENGINE_COMPONENT(LightComponent, engine::Behaviour)
public:
    /// The first light among the object and its children; taken at the first frame.
    engine::Ref<engine::Light> thisLight;
    /// That light's intensity as authored.
    float originalLightIntensity = 0.0f;
    /// The intensity the light moves towards.
    float charge = 0.0f;
    /// Reduze is near.
    bool isTriggered = false;

    static void Reflect(engine::TypeBuilder<LightComponent>& t);

    void TriggerEnter();
    void TriggerExit();

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
