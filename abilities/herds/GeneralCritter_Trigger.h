#pragma once
// Reduze coming near a general herd animal: it stops and turns to face him while he stays and it
// is in view; when he leaves it walks on.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class GeneralCritter_Behaviour;

class GeneralCritter_Trigger : public engine::Behaviour {
    ENGINE_COMPONENT(GeneralCritter_Trigger, engine::Behaviour)
public:
    float RotateLerpSpeed = 3.0f;
    engine::Ref<GeneralCritter_Behaviour> thisBehaviour;
    engine::Ref<engine::Animator> ThisAnimator;
    engine::Ref<engine::NavMeshAgent> ThisAgent;

    static void Reflect(engine::TypeBuilder<GeneralCritter_Trigger>& t);

    void TriggerEnter();
    void TriggerExit();

protected:
    void Awake() override;
    void Update() override;
};

} // namespace brisal
