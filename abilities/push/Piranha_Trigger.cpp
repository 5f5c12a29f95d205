/*
 * Switches on the navigation obstacles in AllObstacles when TriggerEnter arrives. closed_ guards
 * only the log line, not the work.
 */
#include "abilities/push/Piranha_Trigger.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavMeshObstacle.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Piranha_Trigger)

void Piranha_Trigger::Reflect(engine::TypeBuilder<Piranha_Trigger>& t) {
    ENGINE_FIELD(AllObstacles);
    ENGINE_HANDLER(TriggerEnter);
}

void Piranha_Trigger::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
}

void Piranha_Trigger::TriggerEnter(engine::GameObject*) {
    // Said once: later visits find the ways already closed.
    if (!closed_)
        LogInfo("the ways by the water close");
    closed_ = true;
    // The loop runs at every visit, so an obstacle switched off in the meantime is closed again.
    // Empty entries are skipped.
    for (const engine::Ref<engine::NavMeshObstacle>& obstacle : AllObstacles)
        if (obstacle)
            obstacle->SetEnabled(true);
}

} // namespace brisal
