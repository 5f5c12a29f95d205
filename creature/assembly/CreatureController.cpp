#include "creature/assembly/CreatureController.h"

#include "characters/hub/CharactersManager.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/options/GraphicsOptions.h"
#include "creature/parts/BodyPart.h"

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/MeshCollider.h"
#include "engine/solvers/SpringBone.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CreatureController)

void CreatureController::Reflect(engine::TypeBuilder<CreatureController>& t) {
    ENGINE_FIELD(CreatingReduze);
    ENGINE_FIELD(legs);
    ENGINE_FIELD(body);
    ENGINE_FIELD(armLeft);
    ENGINE_FIELD(armRight);
    ENGINE_FIELD(head);
}

namespace {

engine::Animator* FirstAnimator(const engine::Ref<engine::GameObject>& part) {
    engine::Animator* animator = part ? part->GetComponentInChildren<engine::Animator>(true) : nullptr;
    if (!animator)
        engine::Log::Info("can't find legs animator");
    return animator;
}

} // namespace

engine::Animator* CreatureController::GetLegsAnimator() const {
    return FirstAnimator(legs);
}

engine::Animator* CreatureController::GetLarmAnimator() const {
    return FirstAnimator(armLeft);
}

engine::Animator* CreatureController::GetRarmAnimator() const {
    return FirstAnimator(armRight);
}

BodyPart_Legs_I* CreatureController::GetLegsInfo() const {
    return legs ? legs->GetComponent<BodyPart_Legs_I>() : nullptr;
}

BodyPart* CreatureController::GetLeftArmInfo() const {
    return armLeft ? armLeft->GetComponent<BodyPart>() : nullptr;
}

BodyPart* CreatureController::GetRightArmInfo() const {
    return armRight ? armRight->GetComponent<BodyPart>() : nullptr;
}

void CreatureController::SetEmotion(E_ObjectEmotionTypes _emotion) {
    int value = static_cast<int>(_emotion);
    if (value == currentEmotionInt || !head)
        return;
    currentEmotionInt = value;
    if (auto* animator = head->GetComponentInChildren<engine::Animator>(true))
        animator->SetInteger("AnimationID", value);
}

void CreatureController::ForEachPart(const std::function<void(engine::GameObject&)>& visit) const {
    for (const engine::Ref<engine::GameObject>* part : {&legs, &body, &armLeft, &armRight, &head})
        if (engine::GameObject* object = part->Get())
            visit(*object);
}

// On the knitting screen the player points at the parts: their mesh colliders take the rays and the
// spring bones hold still.
void CreatureController::SetPointable(bool pointable, bool springBones) const {
    ForEachPart([&](engine::GameObject& part) {
        for (engine::SpringBone* bone : part.GetComponentsInChildren<engine::SpringBone>(true))
            bone->SetEnabled(springBones);
        for (engine::MeshCollider* collider : part.GetComponentsInChildren<engine::MeshCollider>(true))
            collider->SetEnabled(pointable);
    });
}

void CreatureController::OnEnterKnittingMachine() {
    SetPointable(true, false);
}

// The worn parts and the fabric of each channel are saved by the builder that records them; until it
// exists the location is what is saved here.
void CreatureController::OnExitKnittingMachine() {
    const bool springBones = !GraphicsOptions::Instance || GraphicsOptions::Instance->AllowSpringBones;
    SetPointable(false, springBones);
    if (auto* movement = GetComponent<PlayerMovementController>())
        movement->busyAnimating = false;
    if (CharactersManager::Instance)
        CharactersManager::Instance->OnSavePlayerLocation();
}

} // namespace brisal
