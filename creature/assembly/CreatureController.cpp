#include "creature/assembly/CreatureController.h"

#include "creature/parts/BodyPart.h"

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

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

void CreatureController::OnEnterKnittingMachine() {}

void CreatureController::OnExitKnittingMachine() {}

} // namespace brisal
