/*
 * Two responders with the same three steps: walk Reduze to a place, have the hub play the action,
 * and spawn an effect on activation. The push uses its own transform as the standing place, while
 * the use takes a separate object and tells the movement controller before it tells the hub.
 */
#include "abilities/responders/AbilityPush_Component.h"

#include "abilities/responders/ResponderSteps.h"
#include "characters/hub/CharactersManager.h"
#include "characters/movement/PlayerMovementController.h"

#include "engine/assets/Prefab.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AbilityPush_Component)
ENGINE_REGISTER_COMPONENT(AbilityUse_Component)

void AbilityPush_Component::Reflect(engine::TypeBuilder<AbilityPush_Component>& t) {
    ENGINE_FIELD(Effect);
    ENGINE_FIELD(EffectSpawnLocation);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
}

void AbilityPush_Component::GoToLocation(engine::Component* _marker) {
    // Position and rotation are read at the moment of the call, so a component that has moved is
    // approached where it is now.
    ResponderSteps::WalkTo(*this, transform()->position(), transform()->rotation(), _marker);
}

void AbilityPush_Component::OnTriggerAbility() {
    if (CharactersManager* hub = ResponderSteps::Hub(*this))
        hub->OnPushByObject();
}

// Reads nothing that the other two handlers leave behind, so the effect does not depend on a walk
// or a push having run.
void AbilityPush_Component::OnActivateAbility(engine::Component*) {
    ResponderSteps::SpawnEffect(*this, Effect, EffectSpawnLocation.Get(), "EffectSpawnLocation");
}

void AbilityUse_Component::Reflect(engine::TypeBuilder<AbilityUse_Component>& t) {
    ENGINE_FIELD(Effect);
    ENGINE_FIELD(EffectSpawnLocation);
    ENGINE_FIELD(GoLocation);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
}

void AbilityUse_Component::GoToLocation(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, GoLocation.Get(), "GoLocation", _marker);
}

void AbilityUse_Component::OnTriggerAbility() {
    PlayerMovementController* movement = ResponderSteps::Movement(*this);
    // Without a movement controller the use is dropped as a whole, so the hub is not asked for a
    // use that the controller was never told about.
    if (!movement)
        return;
    movement->OnBusyAnimating(7);
    CharactersManager::Instance->OnUseByObject();
}

void AbilityUse_Component::OnActivateAbility(engine::Component*) {
    ResponderSteps::SpawnEffect(*this, Effect, EffectSpawnLocation.Get(), "EffectSpawnLocation");
}

} // namespace brisal
