/*
 * Moves one shared block from several sides, each with its own MoveObject_Push. OnActivateAbility
 * marks a push as pending, and Update carries it along the curve while canPush holds. At the end
 * the resting place goes to the controller, which broadcasts it back as OnUpdatePosition_B, so
 * each side that receives it tests its destination again and a waiting push can start.
 */
#include "abilities/push/MoveObject_Push.h"

#include "abilities/responders/ResponderSteps.h"
#include "characters/hub/CharactersManager.h"
#include "core/sound/AudioManager.h"

#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MoveObject_Push)
ENGINE_REGISTER_COMPONENT(MoveObject_PushController)
ENGINE_REGISTER_COMPONENT(MoveObjectObstacle)

void MoveObject_Push::Reflect(engine::TypeBuilder<MoveObject_Push>& t) {
    ENGINE_FIELD(PushCurve);
    ENGINE_FIELD(PushObject);
    ENGINE_FIELD(PushToLocation);
    ENGINE_FIELD(PushEffect);
    ENGINE_FIELD(Push_Audio);
    ENGINE_FIELD(PushTweenTime);
    ENGINE_FIELD(PushDistance);
    ENGINE_FIELD(PushDirection);
    ENGINE_FIELD(MyPushController);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(OnUpdatePosition_B);
}

void MoveObject_Push::Start() {
    if (!PushObject) {
        LogError("field 'PushObject' is not set; this side pushes nothing");
        return;
    }
    if (!MyPushController)
        LogError("field 'MyPushController' is not set; the other sides are not told where the block rests");
    // The block is put where it already stands; the call is made for its other effect, the first
    // value of canPush.
    OnUpdatePosition_B(PushObject->transform()->position());
}

// Turns a distance into a world offset with the sign of the direction: 2 along ZNegative gives (0,
// 0, -2). The block's own rotation plays no part.
engine::Vector3 MoveObject_Push::Along(float distance) const {
    switch (PushDirection) {
    case E_Direction::XPositive:
        return {distance, 0, 0};
    case E_Direction::XNegative:
        return {-distance, 0, 0};
    case E_Direction::ZPositive:
        return {0, 0, distance};
    case E_Direction::ZNegative:
        return {0, 0, -distance};
    }
    return {0, 0, 0};
}

void MoveObject_Push::GoToLocation(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, transform()->position(), transform()->rotation(), _marker);
}

void MoveObject_Push::OnTriggerAbility() {
    if (CharactersManager* hub = ResponderSteps::Hub(*this))
        hub->OnPushByObject();
}

void MoveObject_Push::OnActivateAbility(engine::Component*) {
    if (!PushObject)
        return;
    lastPosition = PushObject->transform()->position();
    pushing = true;
    currentPushTween = 0.0f;
    // Tests the destination afresh, since canPush may date from an earlier update. The block
    // itself stays where it is.
    OnUpdatePosition_B(lastPosition);
    if (!canPush)
        LogInfo("the way is blocked; the push waits");
}

void MoveObject_Push::OnUpdatePosition_B(engine::Vector3 _position) {
    if (!PushObject)
        return;
    PushObject->transform()->SetPosition(_position);
    // A push still waiting for the way starts from where the block rests now: another side may
    // have moved it since this push was asked for.
    if (pushing && currentPushTween == 0.0f)
        lastPosition = _position;
    if (!PushToLocation) {
        LogError("field 'PushToLocation' is not set; the way counts as free");
        canPush = true;
        return;
    }
    // Colliders are counted, not blocks: 0 or 1 with a push side leaves the way free, 2 or more
    // close it. Other colliders, such as walls without a MoveObject_Push, do not count.
    int sides = 0;
    for (const engine::Ref<engine::Collider>& collider :
         engine::Physics::OverlapSphere(PushToLocation->transform()->position(), kDestinationRadius))
        if (collider && collider->GetComponent<MoveObject_Push>())
            ++sides;
    canPush = sides < 2;
}

void MoveObject_Push::Update() {
    if (!pushing || !canPush || !PushObject)
        return;
    // Progress is a fraction of the push: with PushTweenTime 2, a frame of 0.02 seconds adds 0.01,
    // so the push takes about 100 frames.
    currentPushTween += engine::Time::deltaTime() / PushTweenTime;
    if (currentPushTween < 1.0f) {
        // The effect and sound wait for the first tenth of the push, 0.1 seconds in a push of one
        // second. pushOnce keeps later frames from repeating them.
        if (currentPushTween > 0.1f && !pushOnce) {
            pushOnce = true;
            if (PushEffect)
                engine::Instantiate(*PushEffect, transform()->position(), engine::QuaternionMath::Identity());
            if (Push_Audio && AudioManager::Instance)
                AudioManager::Instance->OnPlaySFX(Push_Audio, 1.0f);
        }
        // Each frame starts from the fixed lastPosition, so the curve gives the whole distance so
        // far and frame steps do not add up.
        PushObject->transform()->SetPosition(lastPosition + Along(PushCurve.Evaluate(currentPushTween)));
        return;
    }
    // The push is closed before the position is sent out, because OnUpdatePosition_B reads pushing
    // with a zero tween as a push still waiting.
    currentPushTween = 0.0f;
    pushing = false;
    pushOnce = false;
    // The end uses PushDistance, not the curve's last value, so the block lands on the grid even
    // if the curve ends slightly off: from x = 4, XNegative with 2 rests at x = 2.
    lastPosition += Along(PushDistance);
    LogInfo("'{}' rests at ({:.1f}, {:.1f})", PushObject->name(), lastPosition.x, lastPosition.z);
    if (MyPushController)
        MyPushController->OnUpdatePosition(lastPosition);
    else
        OnUpdatePosition_B(lastPosition);
}

void MoveObject_PushController::Reflect(engine::TypeBuilder<MoveObject_PushController>& t) {
    ENGINE_HANDLER(OnUpdatePosition);
}

void MoveObject_PushController::OnUpdatePosition(engine::Vector3 _position) {
    // The message name must match the handler that MoveObject_Push registers, or the sides keep an
    // old canPush.
    BroadcastMessage("OnUpdatePosition_B", _position, engine::SendMessageOptions::RequireReceiver);
}

void MoveObjectObstacle::Reflect(engine::TypeBuilder<MoveObjectObstacle>&) {}

} // namespace brisal
