#pragma once
// Stamp responders: a body kicked upwards when Reduze stamps, and an object that plays its
// animation and becomes scannable.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Rigidbody;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility_Object;
class ScanableObject;

class AbilityStamp_Component : public engine::Behaviour {
    ENGINE_COMPONENT(AbilityStamp_Component, engine::Behaviour)
public:
    /// The body on this object, found at the first frame.
    engine::Ref<engine::Rigidbody> rb;
    /// The marker that fired last.
    engine::Ref<engine::Component> source;

    static void Reflect(engine::TypeBuilder<AbilityStamp_Component>& t);

    /// A kick of 200 along the object's own up direction.
    void OnActivateAbility(engine::Component* _marker);

protected:
    void Start() override;
};

class AbilityStamp_AnimateAndScan_Component : public engine::Behaviour {
    ENGINE_COMPONENT(AbilityStamp_AnimateAndScan_Component, engine::Behaviour)
public:
    engine::Ref<engine::Animator> MyAnimator;
    engine::Ref<brisal::ScanableObject> ScanableObject;
    engine::Ref<ReduzeAbility_Object> source;

    static void Reflect(engine::TypeBuilder<AbilityStamp_AnimateAndScan_Component>& t);

    void OnActivateAbility(ReduzeAbility_Object* _marker);
};

} // namespace brisal
