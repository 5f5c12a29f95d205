/*
 * Publishes itself through Instance from Awake until OnDestroy, so the volume and layer assigned
 * in the scene can be reached from one place.
 */
#include "core/options/PostProcessingManager.h"

#include "engine/core/Reflection.h"
#include "engine/render/PostProcessing.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(PostProcessingManager)

engine::SingletonRef<PostProcessingManager> PostProcessingManager::Instance;

void PostProcessingManager::Reflect(engine::TypeBuilder<PostProcessingManager>& t) {
    ENGINE_FIELD(ThisVolume);
    ENGINE_FIELD(ThisLayer);
}

void PostProcessingManager::Awake() {
    Instance.Claim(this);
}

void PostProcessingManager::OnDestroy() {
    Instance.Release(this);
}

} // namespace brisal
