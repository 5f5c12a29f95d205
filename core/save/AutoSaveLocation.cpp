/*
 * Turns the first TriggerEnter that finds a hub into one player-location save.
 */
#include "core/save/AutoSaveLocation.h"

#include "core/fronts/HubFront.h"

#include "core/common/Layers.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AutoSaveLocation)

namespace {}

void AutoSaveLocation::Reflect(engine::TypeBuilder<AutoSaveLocation>& t) {
    ENGINE_HANDLER(TriggerEnter);
}

void AutoSaveLocation::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
}

void AutoSaveLocation::TriggerEnter() {
    // Without this check a further pulse would save again: the switch-off at the end is the only
    // mark of a save already done.
    if (!enabled())
        return;
    if (!Hub().HasHub()) {
        // Stays armed: the hub may come with the persistent root later.
        LogError("no CharactersManager to save the player location");
        return;
    }
    Hub().OnSavePlayerLocation();
    SetEnabled(false);
}

} // namespace brisal
