/*
 * Switches a pair of lights between two set-ups. Both handlers write the same two things, the main
 * light's culling mask and the active state of the secondary light's object, so the last call
 * decides the result. If one light is missing, the other is still switched.
 */
#include "abilities/lights/LightManager.h"

#include "characters/hub/Hub.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Light.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(LightManager)

engine::SingletonRef<LightManager> LightManager::Instance;

void LightManager::Reflect(engine::TypeBuilder<LightManager>& t) {
    ENGINE_FIELD(MainLight).Required();
    ENGINE_FIELD(SecondaryLight).Required();
    ENGINE_HANDLER(OnNormal);
    ENGINE_HANDLER(OnOptimized);
}

void LightManager::Awake() {
    Instance.Claim(this);
}

void LightManager::OnDestroy() {
    Instance.Release(this);
}

void LightManager::OnNormal() {
    engine::Log::Info("Normal");
    // The first layer only, not every layer: the regions' lighting was tuned that way.
    if (MainLight)
        MainLight->cullingMask = 1;
    if (SecondaryLight)
        SecondaryLight->gameObject()->SetActive(false);
}

void LightManager::OnOptimized() {
    engine::Log::Info("Optimized");
    // The complement turns the characters' layer bits into the ones left out: a mask of binary
    // 0110 would keep every bit except those two.
    if (MainLight)
        MainLight->cullingMask = ~hub::ReduzeRovuzaLayerMask();
    if (SecondaryLight)
        SecondaryLight->gameObject()->SetActive(true);
}

} // namespace brisal
