/*
 * Looks for colliders around Reduze's head in numbered steps, one step per Tick, so the overlap
 * queries are spread over several ticks. The step counter and the result lists live in the
 * CharactersManager, which other code reads; a list can therefore be almost a full cycle old. Step
 * 1 turns its query into enter, stay and exit messages by comparing it with the previous one,
 * while the later steps filter theirs into lists of transforms. When the counter wraps, the music
 * manager learns whether ability objects were met during the cycle. The Reduze ability list can
 * also be rebuilt between ticks.
 */
#include "characters/hub/ProximityPulse.h"

#include "characters/fronts/AbilityMarkers.h"
#include "characters/fronts/Fabrics.h"
#include "characters/fronts/ScanFronts.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/look/ReduzeLookAtComponent.h"
#include "core/flow/GameManager.h"
#include "core/fronts/Front.h"
#include "core/sound/MusicManager.h"

#include "engine/base/Log.h"
#include "engine/core/Enum.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <algorithm>

namespace brisal {

namespace {

// A missing GameManager counts as not in game, so the pulse stands still without one.
bool InGame() {
    return GameManager::Instance && GameManager::Instance->CurrentGameState == GameState::IsGame;
}

// Every collider of every layer around the head, trigger volumes included whatever the global
// setting says.
std::vector<engine::Ref<engine::Collider>> Query(const engine::Vector3& centre, float radius) {
    return engine::Physics::OverlapSphere(centre, radius, engine::Physics::AllLayers,
                                          engine::QueryTriggerInteraction::Collide);
}

// Looks only at the collider's own object, not its parents or children. An empty or destroyed
// reference gives false.
template <class T>
bool Carries(const engine::Ref<engine::Collider>& collider) {
    return collider && collider->gameObject()->GetComponent<T>() != nullptr;
}

} // namespace

// Both early returns leave before the counter moves, so after a pause, or once the head anchor is
// back, the pulse goes on with the step it had reached.
void ProximityPulse::Tick() {
    if (!InGame())
        return;
    CharactersManager& hub = hub_;
    engine::GameObject* head = hub.ReduzeLocation ? hub.ReduzeLocation->Head.Get() : nullptr;
    if (!head) {
        hub.LogError("no head anchor on ReduzeLocation; the pulse skips this tick");
        return;
    }
    const engine::Vector3 centre = head->transform()->position();
    switch (hub.currentPulseAmount) {
    case 1:
        // Must be filled before SendTriggers, which takes this list as what is inside now.
        hub.triggerObjects = Query(centre, hub.TriggerRadius);
        SendTriggers();
        break;
    case 2:
        // One entry is added per collider, so an object with two colliders in range appears twice.
        // The other lists of transforms are built the same way.
        hub.LookatObjects.clear();
        hub._lookatObjects = Query(centre, hub.LookAtRadius);
        for (const auto& collider : hub._lookatObjects)
            if (Carries<ReduzeLookAtComponent>(collider))
                hub.LookatObjects.emplace_back(collider->transform());
        break;
    case 3:
        GatherReduzeAbilityObjects(*head);
        break;
    case 4: {
        hub.ScanObjects.clear();
        hub._scanObjects = Query(centre, hub.ScanRadius);
        const FabricCatalogue* fabrics = Front<FabricCatalogue>::Get();
        for (const auto& collider : hub._scanObjects) {
            if (!collider)
                continue;
            const auto* target = collider->gameObject()->GetComponent<ScanTarget>();
            if (!target || !target->Scanable)
                continue;
            // Fabrics already known are left out, looked up by the enum value's name. Without a
            // catalogue nothing counts as known and all scannable targets in range are listed.
            if (fabrics && fabrics->OnCheckKnown(engine::EnumName(target->FabricReward)))
                continue;
            hub.ScanObjects.emplace_back(collider->transform());
        }
        break;
    }
    case 5:
        hub.RovuzaAbilityObjects.clear();
        hub._rovuzaAbilityObjects = Query(centre, hub.RovuzaAbilityRadius);
        for (const auto& collider : hub._rovuzaAbilityObjects)
            if (Carries<RovuzaAbilityMarker>(collider)) {
                // Shared with the Reduze ability gathering: either kind of marker sets it, and it
                // stays set until the counter wraps.
                hub._interactionObjects = true;
                hub.RovuzaAbilityObjects.emplace_back(collider->transform());
            }
        break;
    case 6:
        // Outside the big light no query is made and the list is left untouched, but the break
        // still reaches the counter below, so the step is used up.
        if (hub.CurrentRovuzaCharacterState != E_RovuzaCharacterStates::BigLight)
            break;
        hub.RovuzaBigLightObjects.clear();
        hub._rovuzaBigLightObjects = Query(centre, hub.RovuzaAbilityRadius);
        for (const auto& collider : hub._rovuzaBigLightObjects) {
            if (!collider)
                continue;
            const auto* marker = collider->gameObject()->GetComponent<RovuzaAbilityMarker>();
            if (marker && marker->AbilityNeeded == E_RovuzaAbility::BigLight)
                hub.RovuzaBigLightObjects.emplace_back(collider->transform());
        }
        break;
    default:
        break;
    }
    // Raised first, then compared: with a total of 6, step 6 makes it 7, which exceeds 6, so the
    // next tick runs step 1.
    if (++hub.currentPulseAmount > hub.totalPulseAmount) {
        hub.currentPulseAmount = 1;
        if (MusicManager::Instance)
            MusicManager::Instance->OnInteractionMusic(hub._interactionObjects);
        // Cleared after the music call, with or without a manager, so each cycle reports only its
        // own finds.
        hub._interactionObjects = false;
    }
}

// Runs the gathering outside the cycle: it does not test the game state or move the counter. What
// it finds still sets the flag for the cycle under way.
void ProximityPulse::GatherReduzeAbilityObjects() {
    CharactersManager& hub = hub_;
    engine::GameObject* head = hub.ReduzeLocation ? hub.ReduzeLocation->Head.Get() : nullptr;
    if (!head) {
        hub.LogError("no head anchor on ReduzeLocation; the ability objects nearby stay as they were");
        return;
    }
    GatherReduzeAbilityObjects(*head);
}

// Relies on ReduzeLocation being set; both callers have just taken the head from it.
void ProximityPulse::GatherReduzeAbilityObjects(const engine::GameObject& head) {
    CharactersManager& hub = hub_;
    const engine::Vector3 centre = head.transform()->position();
    hub.ReduzeAbilityObjects.clear();
    hub._reduzeAbilityObjects = Query(centre, hub.ReduzeAbilityRadius);
    for (const auto& collider : hub._reduzeAbilityObjects)
        if (Carries<ReduzeAbilityMarker>(collider)) {
            hub._interactionObjects = true;
            hub.ReduzeAbilityObjects.emplace_back(collider->transform());
        }
    engine::GameObject* front = hub.ReduzeLocation->Front.Get();
    // The search is centred on the head, but nearness is measured from the front anchor, so
    // objects ahead of him tend to come first. Without that anchor the head serves for both.
    const engine::Vector3 from = front ? front->transform()->position() : centre;
    // Nearest first; the stable sort keeps equally distant objects in query order. Distances 3, 1,
    // 1 become 1, 1, 3 with the two 1s in their earlier order.
    std::stable_sort(
        hub.ReduzeAbilityObjects.begin(), hub.ReduzeAbilityObjects.end(),
        [&from](const engine::Ref<engine::Transform>& a, const engine::Ref<engine::Transform>& b) {
            return glm::distance(from, a->position()) < glm::distance(from, b->position());
        });
}

// With A and B known from before and B and C inside now, B gets Trigger, C gets TriggerEnter and
// joins the known ones, then A is removed and gets TriggerExit, leaving B and C.
void ProximityPulse::SendTriggers() {
    std::vector<engine::Ref<engine::Collider>>& inside = hub_.triggerObjects;
    std::vector<engine::Ref<engine::Collider>>& previous = hub_.previousCollisionObjects;
    engine::GameObject* reduze = hub_.ReduzeBody();
    // By index, and each entry tested again: a receiver may destroy colliders while it answers.
    for (size_t i = 0; i < inside.size(); ++i) {
        engine::Collider* collider = inside[i].Get();
        if (!collider)
            continue;
        const bool known = std::find(previous.begin(), previous.end(), inside[i]) != previous.end();
        if (known) {
            collider->SendMessage("Trigger");
        } else {
            // Recorded before the message goes out, so the entry is already known while the
            // receiver reacts. A newcomer gets only TriggerEnter in this pass; Trigger starts with
            // the next one.
            previous.emplace_back(collider);
            engine::Log::Info("[CharactersManager] TriggerEnter {}", collider->gameObject()->name());
            collider->SendMessage("TriggerEnter", engine::Value(reduze));
        }
    }
    for (size_t i = 0; i < previous.size();) {
        const engine::Ref<engine::Collider> entry = previous[i];
        engine::Collider* collider = entry.Get();
        const bool stays = collider && std::find(inside.begin(), inside.end(), entry) != inside.end();
        if (stays) {
            ++i;
            continue;
        }
        // Erased before TriggerExit is sent, and the index stays put because the next entry slides
        // into its place. A destroyed collider is dropped here too, without a message.
        previous.erase(previous.begin() + static_cast<std::ptrdiff_t>(i));
        if (collider) {
            engine::Log::Info("[CharactersManager] TriggerExit {}", collider->gameObject()->name());
            collider->SendMessage("TriggerExit");
        }
    }
}

} // namespace brisal
