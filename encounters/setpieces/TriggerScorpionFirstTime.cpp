/*
 * Keeps a scorpion in the way until it is released once. Until then Update measures Reduze's
 * distance to the button each frame and passes the result to Block, which sets both animators and
 * the obstacle. A saved flag in Start or a call to FirstTimeEver leads to Complete, which opens
 * the way and ends the measuring.
 */
#include "encounters/setpieces/TriggerScorpionFirstTime.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(TriggerScorpionFirstTime)

void TriggerScorpionFirstTime::Reflect(engine::TypeBuilder<TriggerScorpionFirstTime>& t) {
    ENGINE_FIELD(Claws);
    ENGINE_FIELD(Tail);
    ENGINE_FIELD(NavmeshObstacle);
    ENGINE_FIELD(DriveButton);
    ENGINE_HANDLER(FirstTimeEver);
}

void TriggerScorpionFirstTime::Start() {
    if (!DriveButton)
        LogError("field 'DriveButton' is not set; the scorpion never blocks");
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    if (isComplete) {
        LogInfo("loaded awake");
        Complete();
    }
}

void TriggerScorpionFirstTime::FirstTimeEver() {
    if (isComplete)
        return;
    LogInfo("the scorpion lets Reduze pass");
    // Set before saving, so repeated calls neither save nor log again.
    isComplete = true;
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    Complete();
}

void TriggerScorpionFirstTime::Complete() {
    // Must be set, or the next Update near the button would block the way again.
    completedFirstTime = true;
    Block(false);
}

// The two animators count in opposite senses: blocking means Driving 0 and Block 1. Update calls
// this each frame, so the obstacle is switched and logged only on a change.
void TriggerScorpionFirstTime::Block(bool block) {
    if (Claws)
        Claws->SetInteger("Driving", block ? 0 : 1);
    if (Tail)
        Tail->SetInteger("Block", block ? 1 : 0);
    if (NavmeshObstacle && NavmeshObstacle->activeSelf() != block) {
        NavmeshObstacle->SetActive(block);
        LogInfo("{}", block ? "the scorpion blocks the drive button" : "the scorpion stands aside");
    }
}

void TriggerScorpionFirstTime::Update() {
    if (completedFirstTime || !DriveButton)
        return;
    CharactersManager* hub = CharactersManager::Instance.Get();
    if (!hub || !hub->ReduzeLocation || !hub->ReduzeLocation->Root)
        return;
    const float d = engine::VectorMath::Distance(hub->ReduzeLocation->Root->transform()->position(),
                                                 DriveButton->transform()->position());
    // At 14.9 units the scorpion blocks; at exactly 15 it stands aside.
    Block(d < kBlockRange);
}

} // namespace brisal
