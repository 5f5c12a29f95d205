/*
 * Starts the shot list held by the controller on the same object at the first accepted trigger,
 * then disables the collider.
 */
#include "encounters/shots/CinematicTriggerEnter.h"

#include "encounters/shots/CinematicController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerEnter)

void CinematicTriggerEnter::Reflect(engine::TypeBuilder<CinematicTriggerEnter>& t) {
    ENGINE_FIELD(ListenToEnter);
    ENGINE_HANDLER(TriggerEnter);
}

void CinematicTriggerEnter::TriggerEnter(engine::GameObject*) {
    // Two colliders reached in one pulse would start the list twice, skipping its first shot.
    if (!ListenToEnter || started_)
        return;
    // Set before the driver is looked up, so a missing one is reported once and not at every
    // pulse. A call refused because ListenToEnter is off does not set it, so a later call can
    // still start the list.
    started_ = true;
    if (auto* driver = GetComponent<CinematicController>())
        driver->ORunCinematic();
    else
        LogError("no 'CinematicController' on this object; there is no shot list to start");
    if (auto* collider = GetComponent<engine::Collider>())
        collider->SetEnabled(false);
}

} // namespace brisal
