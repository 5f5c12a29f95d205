/*
 * Two volumes that switch a list of objects at an entry, one on and one off. The first holds no
 * state. The second consults its flag only with SaveWhenHit: Start loads it and repeats the
 * switch, and the first entry sets and saves it.
 */
#include "encounters/volumes/Trigger_ActivateObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Trigger_ActivateObjects)
ENGINE_REGISTER_COMPONENT(Trigger_DeactivateObjects)

void Trigger_ActivateObjects::Reflect(engine::TypeBuilder<Trigger_ActivateObjects>& t) {
    ENGINE_FIELD(ObjectsToActivate);
    ENGINE_HANDLER(TriggerEnter);
}

void Trigger_ActivateObjects::TriggerEnter(engine::GameObject*) {
    CinematicSteps::SetActive(ObjectsToActivate, true);
}

void Trigger_DeactivateObjects::Reflect(engine::TypeBuilder<Trigger_DeactivateObjects>& t) {
    ENGINE_FIELD(ObjectsToDeactivate);
    ENGINE_FIELD(SaveWhenHit);
    ENGINE_HANDLER(TriggerEnter);
}

void Trigger_DeactivateObjects::Start() {
    if (!SaveWhenHit)
        return;
    isComplete = flag.Load(*this);
    if (isComplete)
        CinematicSteps::SetActive(ObjectsToDeactivate, false);
}

void Trigger_DeactivateObjects::TriggerEnter(engine::GameObject*) {
    if (!SaveWhenHit) {
        CinematicSteps::SetActive(ObjectsToDeactivate, false);
        return;
    }
    // Once done, further entries change nothing, so objects switched on again later by other code
    // stay on until the next load.
    if (isComplete)
        return;
    CinematicSteps::SetActive(ObjectsToDeactivate, false);
    isComplete = true;
    flag.Save(*this);
}

} // namespace brisal
