/*
 * Adds the component to the navigation world when enabled and removes it when disabled, with
 * registered_ recording whether a world was found, so that only a source that was added is
 * removed.
 */
#include "engine/navigation/NavMeshSource.h"

#include "engine/core/Reflection.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshSource)

void NavMeshSource::Reflect(TypeBuilder<NavMeshSource>& t) {
    ENGINE_FIELD(area);
    ENGINE_FIELD(includeChildren);
}

void NavMeshSource::OnEnable() {
    if (NavigationWorld* world = NavigationWorld::Find()) {
        world->Register(this);
        registered_ = true;
    }
}

void NavMeshSource::OnDisable() {
    if (!registered_)
        return;
    registered_ = false;
    if (NavigationWorld* world = NavigationWorld::Find())
        world->Unregister(this);
}

} // namespace engine
