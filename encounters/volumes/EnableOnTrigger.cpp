/*
 * Switches two lists of objects once, either Delay seconds after the first entry or directly in
 * Start when the flag was saved. Both paths set started, which turns later entries away, and both
 * end in EnableObjects.
 */
#include "encounters/volumes/EnableOnTrigger.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(EnableOnTrigger)

void EnableOnTrigger::Reflect(engine::TypeBuilder<EnableOnTrigger>& t) {
    ENGINE_FIELD(ObjectsToEnable);
    ENGINE_FIELD(ObjectsToDisable);
    ENGINE_FIELD(Delay);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(EnableObjects);
    ENGINE_HANDLER(OnSave);
}

void EnableOnTrigger::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    thisCollider = GetComponent<engine::Collider>();
    isComplete = flag.Load(*this);
    if (!isComplete)
        return;
    started = true;
    EnableObjects();
    engine::Destroy(gameObject());
}

void EnableOnTrigger::TriggerEnter(engine::GameObject*) {
    if (started)
        return;
    started = true;
    CinematicSteps::SwitchOff(thisCollider.Get());
    Invoke("EnableObjects", Delay);
    // Saved at the entry, not after Delay, so a load in between still finds the switch done. In a
    // chain nothing is saved here; OnSave stays callable as a handler.
    if (!CinematicSteps::ChainOf(*this))
        OnSave();
}

void EnableOnTrigger::EnableObjects() {
    CinematicSteps::SetActive(ObjectsToEnable, true);
    CinematicSteps::SetActive(ObjectsToDisable, false);
}

void EnableOnTrigger::OnSave() {
    flag.Save(*this);
}

} // namespace brisal
