/*
 * Runs a one-time event in two steps. TriggerEnter switches the object's collider off and
 * schedules ToggleObjects, which sends the noise through the hub, sets the body's active state and
 * moves the body's parent. Both steps rest on Awake having found the collider, because
 * TriggerEnter does nothing without one.
 */
#include "abilities/props/ToggleRovuza.h"

#include "abilities/markers/RovuzaLocations.h"
#include "characters/hub/CharactersManager.h"
#include "core/common/E_ReduzeAbility.h"

#include "core/common/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ToggleRovuza)

void ToggleRovuza::Reflect(engine::TypeBuilder<ToggleRovuza>& t) {
    ENGINE_FIELD(ToggleOn);
    ENGINE_FIELD(Delay);
    ENGINE_FIELD(startLocation).Required();
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(ToggleObjects);
}

void ToggleRovuza::Awake() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    thisCollider = GetComponent<engine::Collider>();
    if (!thisCollider)
        LogError("the object has no collider; Reduze's nearness never reaches it");
}

void ToggleRovuza::TriggerEnter() {
    // Once the collider is off the proximity pulse no longer finds the object: the event is
    // a one-off. A second entry reported before the pulse notices changes nothing.
    if (!thisCollider || !thisCollider->enabled())
        return;
    thisCollider->SetEnabled(false);
    // The handler is named by a string, so renaming ToggleObjects means changing this text too.
    Invoke("ToggleObjects", Delay);
}

void ToggleRovuza::ToggleObjects() {
    CharactersManager* hub = CharactersManager::Instance;
    if (!hub) {
        LogError("no characters hub; Rovuza is not placed");
        return;
    }
    // The noise goes out before the body is looked up, so it is sent even when Rovuza cannot be
    // placed.
    hub->OnUseAbility(E_ReduzeAbility::Noise, 0);
    engine::GameObject* body = hub->RovuzaLocation ? hub->RovuzaLocation->Rotator.Get() : nullptr;
    if (!body) {
        LogError("the hub has no Rovuza body (RovuzaLocation.Rotator); Rovuza is not placed");
        return;
    }
    body->SetActive(ToggleOn);
    if (!startLocation) {
        LogError("'startLocation' is not set; Rovuza stays where it is");
        return;
    }
    // The parent is moved, not the body, so the body keeps its offset within the rig. Only the
    // position is taken over, not the rotation.
    if (engine::Transform* rig = body->transform()->parent())
        rig->SetPosition(startLocation->transform()->position());
    startLocation->SetActive(false);
}

} // namespace brisal
