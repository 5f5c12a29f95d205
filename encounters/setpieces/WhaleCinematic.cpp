/*
 * Plays a single jump per load. Both trigger handlers lead to Breach, which latches oneTimeOnly,
 * asks the characters manager to save the player's location, fires the two animator triggers and
 * starts a timer. Update advances that timer while jumping is set and, at the end, returns the
 * whale to its local origin.
 */
#include "encounters/setpieces/WhaleCinematic.h"

#include "characters/hub/CharactersManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(WhaleCinematic)

void WhaleCinematic::Reflect(engine::TypeBuilder<WhaleCinematic>& t) {
    ENGINE_FIELD(Whale);
    ENGINE_FIELD(WhaleAnimation);
    ENGINE_FIELD(WhaleAnimation2);
    ENGINE_FIELD(JumpTweenTime);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(OnTriggerEnter);
}

void WhaleCinematic::TriggerEnter(engine::GameObject*) {
    Breach();
}

void WhaleCinematic::OnTriggerEnter(engine::Collider*) {
    Breach();
}

void WhaleCinematic::Breach() {
    if (oneTimeOnly)
        return;
    oneTimeOnly = true;
    LogInfo("the whale breaches");
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->OnSavePlayerLocation();
    if (WhaleAnimation)
        WhaleAnimation->SetTrigger("Water");
    if (WhaleAnimation2)
        WhaleAnimation2->SetTrigger("Tail");
    currentJumpTween = 0.0f;
    jumping = true;
}

void WhaleCinematic::Update() {
    if (!jumping)
        return;
    // The timer holds a fraction of the jump, not seconds: with JumpTweenTime 2, a 0.5 s frame
    // adds 0.25. A zero or negative time adds 1, ending the jump on this update without a division
    // by zero.
    currentJumpTween += JumpTweenTime > 0.0f ? engine::Time::deltaTime() / JumpTweenTime : 1.0f;
    if (currentJumpTween < 1.0f)
        return;
    jumping = false;
    if (Whale)
        Whale->transform()->SetLocalPosition({0, 0, 0});
}

} // namespace brisal
