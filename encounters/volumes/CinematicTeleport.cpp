/*
 * Moves Reduze to Location a single time and then removes the volume. An entry does no more than
 * queue Teleport by name; the move, the cancelling of other queued calls and the destruction all
 * happen there. A flag found set at load destroys the volume before it can queue anything.
 */
#include "encounters/volumes/CinematicTeleport.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTeleport)

void CinematicTeleport::Reflect(engine::TypeBuilder<CinematicTeleport>& t) {
    ENGINE_FIELD(Location).Required();
    ENGINE_FIELD(Delay);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(Teleport);
}

void CinematicTeleport::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    isComplete = flag.Load(*this);
    if (isComplete)
        engine::Destroy(gameObject());
}

void CinematicTeleport::TriggerEnter(engine::GameObject*) {
    if (!isComplete)
        Invoke("Teleport", Delay);
}

void CinematicTeleport::Teleport() {
    // Entries that came before the first teleport have each queued one; the first is the one.
    if (teleported_)
        return;
    teleported_ = true;
    CharactersManager* hub = CharactersManager::Instance.Get();
    engine::GameObject* reduze = hub && hub->ReduzeLocation ? hub->ReduzeLocation->Reduze.Get() : nullptr;
    if (reduze && Location) {
        // The agent is off while the transform is written and comes back on at the new position,
        // so it is not running across the jump.
        engine::NavMeshAgent* agent = hub->ReduzeAgent();
        if (agent)
            agent->SetEnabled(false);
        reduze->transform()->SetPosition(Location->transform()->position());
        if (agent)
            agent->SetEnabled(true);
        LogInfo("Reduze is put at '{}'", Location->name());
    }
    // Reached without Reduze or a Location too: the volume is used up either way and does not try
    // again.
    CancelInvoke("Teleport");
    engine::Destroy(gameObject());
}

} // namespace brisal
