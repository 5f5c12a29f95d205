#pragma once
// A flower that opens when Reduze uses his ability on it (or sings to it) and stays open across
// reloads: it saves its opening under its own key. Its animators run only while it is seen.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Animator;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility_Object;
class ScanableObject;

class Flower_Component : public engine::Behaviour {
    ENGINE_COMPONENT(Flower_Component, engine::Behaviour)
public:
    /// The marker on the same object, found at the first frame.
    engine::Ref<ReduzeAbility_Object> source;
    engine::Ref<engine::Animator> MyAnimator;
    /// Scannable while the flower is open; may be empty.
    engine::Ref<brisal::ScanableObject> ScanableObject;
    /// The first renderer of the object and its children; its visibility switches the animators.
    engine::Ref<engine::Renderer> thisRenderer;
    std::vector<engine::Ref<engine::Animator>> MyAnimators;
    /// Opened once; saved.
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<Flower_Component>& t);

    /// No walk: Reduze answers where he stands.
    void GoToLocation(engine::Component* _marker);
    void OnTriggerAbility(ReduzeAbility_Object* _marker);
    void OnActivateAbility(ReduzeAbility_Object* _marker);
    void OnActivateAbilitySing1(ReduzeAbility_Object* _marker);
    void OnActivateAbilitySing2(ReduzeAbility_Object* _marker);
    void OnActivateAbilitySing3(ReduzeAbility_Object* _marker);
    /// The marker re-armed: the flower closes for now (it opens again at the next load).
    void OnDeactivateAbility();

protected:
    void Start() override;
    void Update() override;

private:
    void Open(ReduzeAbility_Object* marker, bool wakeAnimators);
    void SetAnimatorsEnabled(bool value);
    void SetScanable(bool value);
};

} // namespace brisal
