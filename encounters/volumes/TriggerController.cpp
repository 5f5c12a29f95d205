/*
 * Polls spheres around two anchors and turns the results into messages and lists. A repeating
 * SlowUpdate runs one phase per pulse, which spreads the queries over time. Proximity compares the
 * current overlap with the colliders remembered from its last run to tell entries, stays and exits
 * apart; the other phases just refill their lists through Collect.
 */
#include "encounters/volumes/TriggerController.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "characters/look/ReduzeLookAtComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <type_traits>

namespace brisal {

ENGINE_REGISTER_COMPONENT(TriggerController)

void TriggerController::Reflect(engine::TypeBuilder<TriggerController>& t) {
    ENGINE_FIELD(TriggerLocationReduze);
    ENGINE_FIELD(TriggerLocationRovuza);
    ENGINE_FIELD(pulseUpdateSpeed);
    ENGINE_FIELD(TriggerRadius);
    ENGINE_FIELD(LookAtRadius);
    ENGINE_FIELD(ReduzeAbilityRadius);
    ENGINE_FIELD(ScanRadius);
    ENGINE_FIELD(RovuzaAbilityRadius);
    ENGINE_FIELD(totalPulseAmount);
    ENGINE_HANDLER(SlowUpdate);
}

void TriggerController::Start() {
    InvokeRepeating("SlowUpdate", 0.0f, pulseUpdateSpeed);
}

void TriggerController::SlowUpdate() {
    switch (currentPulseAmount) {
    case 1:
        Proximity();
        break;
    case 2:
        Collect<ReduzeLookAtComponent>(TriggerLocationReduze.Get(), LookAtRadius, LookatObjects);
        break;
    case 3:
        Collect<ReduzeAbility_Object>(TriggerLocationReduze.Get(), ReduzeAbilityRadius, ReduzeAbilityObjects);
        break;
    case 4:
        Collect<void>(TriggerLocationRovuza.Get(), ScanRadius, ScanObjects);
        break;
    case 5:
        Collect<void>(TriggerLocationRovuza.Get(), RovuzaAbilityRadius, RovuzaAbilityObjects);
        break;
    default:
        break;
    }
    // Wraps after totalPulseAmount: with 5, phase 5 is followed by 1. At 0.5 s a pulse each phase
    // comes round every 2.5 s, so an entry can be noticed that much late. A total of 3 would leave
    // phases 4 and 5 unrun.
    currentPulseAmount = currentPulseAmount + 1 > totalPulseAmount ? 1 : currentPulseAmount + 1;
}

template <class T>
void TriggerController::Collect(const engine::GameObject* anchor, float radius,
                                std::vector<engine::Ref<engine::Collider>>& into) {
    // Cleared before the anchor test, so a missing anchor leaves an empty list and not the last
    // result.
    into.clear();
    if (!anchor)
        return;
    for (const engine::Ref<engine::Collider>& collider :
         engine::Physics::OverlapSphere(anchor->transform()->position(), radius, engine::Physics::AllLayers,
                                        engine::QueryTriggerInteraction::Collide)) {
        // Decided at compile time, so GetComponent is never instantiated for void.
        if constexpr (std::is_void_v<T>)
            into.push_back(collider);
        else if (collider && collider->gameObject()->GetComponent<T>())
            into.push_back(collider);
    }
}

void TriggerController::Proximity() {
    // Without the anchor the remembered colliders stay as they are and no exit is sent.
    if (!TriggerLocationReduze)
        return;
    engine::Physics::OverlapSphere(TriggerLocationReduze->transform()->position(), TriggerRadius,
                                   triggerObjects, engine::Physics::AllLayers,
                                   engine::QueryTriggerInteraction::Collide);
    for (const engine::Ref<engine::Collider>& collider : triggerObjects) {
        if (!collider)
            continue;
        // Tracking is per collider, so an object with two colliders in range gets each message
        // twice.
        const bool known = std::find(previousCollisionObjects.begin(), previousCollisionObjects.end(),
                                     collider) != previousCollisionObjects.end();
        if (known) {
            collider->gameObject()->SendMessage("Trigger");
        } else {
            previousCollisionObjects.push_back(collider);
            collider->gameObject()->SendMessage("TriggerEnter", engine::Value(gameObject()));
        }
    }
    // Every remembered collider that is no longer near leaves in this same phase; one that no
    // longer exists is forgotten without a message.
    size_t kept = 0;
    // Compacts in place and keeps the order: if B has left A, B, C, then A stays at 0, C moves to
    // 1 and the resize cuts the list to 2. The entry is copied because its slot may be
    // overwritten.
    for (size_t i = 0; i < previousCollisionObjects.size(); ++i) {
        const engine::Ref<engine::Collider> entry = previousCollisionObjects[i];
        const bool inside =
            entry && std::find(triggerObjects.begin(), triggerObjects.end(), entry) != triggerObjects.end();
        if (inside) {
            previousCollisionObjects[kept++] = entry;
            continue;
        }
        if (entry)
            entry->gameObject()->SendMessage("TriggerExit");
    }
    previousCollisionObjects.resize(kept);
}

} // namespace brisal
