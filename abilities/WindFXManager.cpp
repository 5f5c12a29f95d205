/*
 * Keeps one shared Instance: the first manager to wake claims it, and later ones leave it alone.
 */
#include "abilities/WindFXManager.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(WindFXManager)

engine::Ref<WindFXManager> WindFXManager::Instance;

void WindFXManager::Reflect(engine::TypeBuilder<WindFXManager>& t) {
    t.Field("WindType", &WindFXManager::WindType);
}

void WindFXManager::Awake() {
    if (!Instance)
        Instance = this;
}

void WindFXManager::OnDestroy() {
    // Only the holder clears the reference, so destroying a duplicate leaves Instance intact.
    if (Instance.Get() == this)
        Instance.Reset();
}

} // namespace brisal
