/*
 * Levels the two Reduze marks at start while keeping their heading, and saves the player's
 * location through the hub when TriggerEnter is called.
 */
#include "creature/blueprint/BluePrintMachineController.h"

#include "characters/hub/Hub.h"
#include "creature/blueprint/BluePrintMachine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(BluePrintMachineController)

void BluePrintMachineController::Reflect(engine::TypeBuilder<BluePrintMachineController>& t) {
    ENGINE_FIELD(ReduzeEnterObject);
    ENGINE_FIELD(ReduzeExitObject);
    ENGINE_FIELD(CameraPosition);
    ENGINE_FIELD(RovuzaEnterObject);
    ENGINE_FIELD(BluePrintMachineBehaviour);
    ENGINE_HANDLER(TriggerEnter);
}

namespace {
// Reduze stands upright on the marks whatever tilt the scene gave them.
void KeepHeading(engine::GameObject* mark) {
    // A mark left unset is skipped, so the other one is still levelled.
    if (!mark)
        return;
    engine::Transform* t = mark->transform();
    // The angle about y is read back before the write: a mark at (10, 90, 5) ends at (0, 90, 0).
    t->SetEulerAngles(engine::Vector3(0.0f, t->eulerAngles().y, 0.0f));
}
} // namespace

void BluePrintMachineController::Start() {
    KeepHeading(ReduzeEnterObject);
    KeepHeading(ReduzeExitObject);
}

void BluePrintMachineController::TriggerEnter(engine::GameObject*) {
    hub::OnSavePlayerLocation();
}

} // namespace brisal
