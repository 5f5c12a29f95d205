#pragma once
// Responders that make something scannable for a while when Reduze makes a noise or sings near it,
// and the one that also lures an object towards Reduze and lets it ease back afterwards.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility_Object;
class ScanableObject;

class AbilityNoise_Component : public engine::Behaviour {
    ENGINE_COMPONENT(AbilityNoise_Component, engine::Behaviour)
public:
    /// Switched on while the marker is spent; may be empty.
    engine::Ref<brisal::ScanableObject> ScanableObject;
    engine::Ref<engine::GameObject> GoToLocationGameObject;
    engine::Ref<ReduzeAbility_Object> source;
    engine::Ref<engine::GameObject> ObjectThatsLured;

    static void Reflect(engine::TypeBuilder<AbilityNoise_Component>& t);

    void GoToLocation(engine::Component* _marker);
    /// By the marker's ability, the hub plays the use or the push.
    void OnTriggerAbility(ReduzeAbility_Object* _marker);
    void OnActivateAbility(ReduzeAbility_Object* _marker);
    void OnActivateAbilitySing1(ReduzeAbility_Object* _marker);
    void OnActivateAbilitySing2(ReduzeAbility_Object* _marker);
    void OnActivateAbilitySing3(ReduzeAbility_Object* _marker);
    void OnDeactivateAbility();

protected:
    void Start() override;
};

class AbilityResult_LureToReduze_Component : public engine::Behaviour {
    ENGINE_COMPONENT(AbilityResult_LureToReduze_Component, engine::Behaviour)
public:
    engine::Ref<brisal::ScanableObject> ScanableObject;
    engine::Ref<engine::GameObject> GoToLocationGameObject;
    /// The object that eases towards ObjectsGotoPosition while lured, else to ObjectsStartPosition.
    engine::Ref<engine::GameObject> ObjectThatsLured;
    engine::Ref<engine::Transform> ObjectsStartPosition;
    engine::Ref<engine::Transform> ObjectsGotoPosition;
    bool isLured = false;
    float MaxLureDuration = 2.0f;
    float currentLureDuration = 0.0f;
    engine::Ref<ReduzeAbility_Object> source;

    static void Reflect(engine::TypeBuilder<AbilityResult_LureToReduze_Component>& t);

    void GoToLocation(engine::Component* _marker);
    void OnTriggerAbility(ReduzeAbility_Object* _marker);
    /// Scannable, and the lure starts (again) for MaxLureDuration.
    void OnActivateAbility(ReduzeAbility_Object* _marker);
    /// Scannable, without a lure.
    void OnActivateAbilitySing1(ReduzeAbility_Object* _marker);
    void OnActivateAbilitySing2(ReduzeAbility_Object* _marker);
    void OnActivateAbilitySing3(ReduzeAbility_Object* _marker);
    void OnDeactivateAbility();

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
