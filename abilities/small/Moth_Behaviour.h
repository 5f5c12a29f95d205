#pragma once
// A moth: while resting (not flying) it twitches ("Spasm") every 1 to MaxChangeFreq seconds; a
// flying moth is left to its animator.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Moth_Behaviour : public engine::Behaviour {
    ENGINE_COMPONENT(Moth_Behaviour, engine::Behaviour)
public:
    engine::Ref<engine::Animator> MothAnimator;
    /// The longest pause between two twitches.
    float MaxChangeFreq = 10.0f;
    bool Flying = true;
    /// The pause before the next twitch, and the time waited so far.
    float randomChangeFreq = 0.0f;
    float currentChangeFreq = 0.0f;

    static void Reflect(engine::TypeBuilder<Moth_Behaviour>& t);

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
