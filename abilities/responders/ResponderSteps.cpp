/*
 * Shared steps that responders call with themselves as self, so that errors name the right object.
 * Hub and Movement do the lookups and log what is missing; the walking and waiting steps build on
 * them and give up quietly on null, as the error is already logged. A walk sets the destination
 * and then goes through Await, which records the marker and puts the character state to
 * UsingAbility.
 */
#include "abilities/responders/ResponderSteps.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/scan/ScanableObject.h"
#include "characters/hub/CharactersManager.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/common/E_CharacterStates.h"

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"

namespace brisal {

CharactersManager* ResponderSteps::Hub(const engine::Component& self) {
    CharactersManager* hub = CharactersManager::Instance.Get();
    if (!hub)
        self.LogError("no characters hub; the ability step is skipped");
    return hub;
}

PlayerMovementController* ResponderSteps::Movement(const engine::Component& self) {
    // One gap gives one error: without a hub, Hub has logged it and this returns before its own
    // message.
    CharactersManager* hub = Hub(self);
    if (!hub)
        return nullptr;
    PlayerMovementController* movement = hub->ReduzeMovement();
    if (!movement)
        self.LogError("Reduze has no movement controller; the ability step is skipped");
    return movement;
}

void ResponderSteps::WalkTo(const engine::Component& self, const engine::GameObject* mark, const char* field,
                            engine::Component* marker) {
    if (!mark) {
        self.LogError("field '{}' is not set; Reduze is not sent", field);
        return;
    }
    WalkTo(self, mark->transform()->position(), mark->transform()->rotation(), marker);
}

void ResponderSteps::WalkTo(const engine::Component& self, const engine::Vector3& position,
                            const engine::Quaternion& rotation, engine::Component* marker) {
    // Checked before anything changes, so without a controller there is neither a destination nor
    // a pending marker.
    PlayerMovementController* movement = Movement(self);
    if (!movement)
        return;
    movement->SetGroundDestination(position, rotation, false);
    Await(self, marker);
}

void ResponderSteps::Await(const engine::Component& self, engine::Component* marker) {
    PlayerMovementController* movement = Movement(self);
    if (!movement)
        return;
    // The marker is stored unchecked; a null one replaces whatever was pending, and the state
    // still changes.
    movement->abilityObject = marker;
    // Instance is set here, because Movement has just reached the controller through it.
    CharactersManager::Instance->CurrentCharacterState = E_CharacterStates::UsingAbility;
}

void ResponderSteps::SpawnEffect(const engine::Component& self, const std::shared_ptr<engine::Prefab>& effect,
                                 const engine::GameObject* place, const char* placeField) {
    // The template is tested first, so a responder with neither effect nor place gives one warning
    // and no error.
    if (!effect) {
        self.LogWarning("field 'Effect' is not set; no effect is shown");
        return;
    }
    if (!place) {
        self.LogError("field '{}' is not set; the effect is not shown", placeField);
        return;
    }
    SpawnEffect(self, effect, place->transform()->position());
}

void ResponderSteps::SpawnEffect(const engine::Component& self, const std::shared_ptr<engine::Prefab>& effect,
                                 const engine::Vector3& position) {
    // Repeated for callers that come straight here with a position.
    if (!effect) {
        self.LogWarning("field 'Effect' is not set; no effect is shown");
        return;
    }
    // The copy is unrotated: turning the place object moves nothing but its own heading.
    engine::Instantiate(*effect, position, engine::QuaternionMath::Identity());
}

void ResponderSteps::PlayByMarkerAbility(const engine::Component& self, const ReduzeAbility_Object* marker) {
    // Tested before the hub lookup, so a missing marker logs nothing.
    if (!marker)
        return;
    CharactersManager* hub = Hub(self);
    if (!hub)
        return;
    if (marker->AbilityNeeded == E_ReduzeAbility::Use)
        hub->OnUseByObject();
    else if (marker->AbilityNeeded == E_ReduzeAbility::Push)
        hub->OnPushByObject();
}

void ResponderSteps::SetScanTarget(ScanableObject* target, bool enabled) {
    if (target)
        target->SetEnabled(enabled);
}

} // namespace brisal
