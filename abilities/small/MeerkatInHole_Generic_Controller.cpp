/*
 * Passes the group's events on to its meerkats as broadcast messages. The message names must match
 * the handlers registered in MeerkatInHole_Generic::Reflect; the sending does not go through
 * allMeerkats.
 */
#include "abilities/small/MeerkatInHole_Generic_Controller.h"

#include "abilities/small/MeerkatInHole_Generic.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MeerkatInHole_Generic_Controller)

void MeerkatInHole_Generic_Controller::Reflect(engine::TypeBuilder<MeerkatInHole_Generic_Controller>& t) {
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
    ENGINE_HANDLER(OnActivateAbility);
}

void MeerkatInHole_Generic_Controller::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    // Cleared first so that a repeated Start would not list a meerkat twice. Only direct children
    // are looked at, and those without the component are skipped.
    allMeerkats.clear();
    const engine::Transform* self = transform();
    for (int i = 0; i < self->childCount(); ++i)
        if (auto* meerkat = self->GetChild(i)->gameObject()->GetComponent<MeerkatInHole_Generic>())
            allMeerkats.push_back(meerkat);
}

void MeerkatInHole_Generic_Controller::TriggerEnter(engine::GameObject*) {
    BroadcastMessage("OnEntered", this);
}

void MeerkatInHole_Generic_Controller::TriggerExit() {
    BroadcastMessage("OnExited", this);
}

// The marker argument is ignored: every meerkat gets the same message, wherever the noise was
// made.
void MeerkatInHole_Generic_Controller::OnActivateAbility(engine::Component*) {
    BroadcastMessage("OnNoise", this);
}

} // namespace brisal
