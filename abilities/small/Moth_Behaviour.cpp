/*
 * Makes a resting moth twitch at random intervals by setting animator triggers; a flying moth is
 * skipped.
 */
#include "abilities/small/Moth_Behaviour.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Moth_Behaviour)

void Moth_Behaviour::Reflect(engine::TypeBuilder<Moth_Behaviour>& t) {
    ENGINE_FIELD(MothAnimator);
    ENGINE_FIELD(MaxChangeFreq);
    ENGINE_FIELD(Flying);
}

void Moth_Behaviour::Start() {
    if (!Flying && MothAnimator)
        MothAnimator->SetTrigger("Idle");
}

void Moth_Behaviour::Update() {
    if (Flying)
        return;
    currentChangeFreq += engine::Time::deltaTime();
    // The first pause is 0, so a resting moth twitches as soon as any time has passed; random
    // pauses are drawn only from then on.
    if (currentChangeFreq <= randomChangeFreq)
        return;
    currentChangeFreq = 0.0f;
    randomChangeFreq = engine::Random::Global().Range(1.0f, MaxChangeFreq);
    if (MothAnimator)
        MothAnimator->SetTrigger("Spasm");
}

} // namespace brisal
