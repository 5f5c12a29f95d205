#include "abilities/atmosphere/WindFXManager.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(WindFXManager)

engine::SingletonRef<WindFXManager> WindFXManager::Instance;

void WindFXManager::Reflect(engine::TypeBuilder<WindFXManager>& t) {
    ENGINE_FIELD(WindType);
}

void WindFXManager::Awake() {
    Instance.Claim(this);
}

void WindFXManager::OnDestroy() {
    Instance.Release(this);
}

} // namespace brisal
