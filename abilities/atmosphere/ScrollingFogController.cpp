/*
 * Runs one endless routine per fog layer, each trying to drop single particles on terrain around
 * the main camera. Start fetches the particle modules before it starts the routines that use them.
 * On each turn ReadyToPlace checks the game state, hands out the camera position and sets the
 * wind; TryPlace then picks a random point and casts down. The layers differ in their Layer values
 * and in how they wait after a hit or a miss.
 */
#include "abilities/atmosphere/ScrollingFogController.h"

#include "abilities/atmosphere/WindFXManager.h"
#include "core/flow/GameManager.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ScrollingFogController)

void ScrollingFogController::Reflect(engine::TypeBuilder<ScrollingFogController>& t) {
    ENGINE_FIELD(FogSuperBig).Required();
    ENGINE_FIELD(FogBig).Required();
    ENGINE_FIELD(FogSmall).Required();
}

void ScrollingFogController::Start() {
    // Fog is made of single particles dropped one by one, never of a steady stream.
    auto take = [](engine::ParticleSystem* system, engine::ParticleExternalForcesModule*& external,
                   engine::ParticleEmissionModule*& emission) {
        // A missing system leaves its pointers null; the layer's routine then places nothing.
        if (!system)
            return;
        external = &system->externalForces;
        emission = &system->emission;
        // With emission off, particles come only from Emit in TryPlace.
        emission->enabled = false;
    };
    take(FogSmall.Get(), externalSmall, emissionSmall);
    take(FogBig.Get(), externalBig, emissionBig);
    take(FogSuperBig.Get(), externalSuperBig, emissionSuperBig);
    StartCoroutine(SmallFog());
    StartCoroutine(BigFog());
    StartCoroutine(SuperBigFog());
}

// For kBig with the camera at y 50, the ray starts at y 150, up to 1000 units away along x and z.
// Terrain hit at y 35 gets a particle at y 36; at y 30 or lower the attempt fails.
bool ScrollingFogController::TryPlace(engine::ParticleSystem& system, const Layer& layer,
                                      const engine::Vector3& camera) {
    engine::Random& random = engine::Random::Global();
    const int i = random.Range(-layer.spread, layer.spread);
    const int k = random.Range(-layer.spread, layer.spread);
    const engine::Vector3 start = camera + engine::Vector3(static_cast<float>(i), layer.height, static_cast<float>(k));
    engine::Transform* place = system.transform();
    place->SetPosition(start);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(start, engine::Vector3(0.0f, -1.0f, 0.0f), hit))
        return false;
    const engine::Collider* ground = hit.collider.Get();
    if (!ground || ground->gameObject()->layer() != layers::kTerrain || !(hit.point.y > layer.minimumHeight))
        return false;
    place->SetPosition(hit.point + engine::Vector3(0.0f, layer.lift, 0.0f));
    system.Emit(1);
    return true;
}

// The camera position is written only when the result is true, so callers must test the result
// before using it.
bool ScrollingFogController::ReadyToPlace(engine::ParticleExternalForcesModule* external,
                                          engine::Vector3& camera) const {
    const GameManager* game = GameManager::Instance.Get();
    if (!game || game->CurrentGameState != GameState::IsGame)
        return false;
    const engine::Camera* main = engine::Camera::main();
    if (!main)
        return false;
    camera = main->transform()->position();
    const WindFXManager* wind = WindFXManager::Instance.Get();
    // Set anew on each turn, so a change of wind reaches the layer; without a wind manager the
    // last multiplier stays.
    if (external && wind)
        external->multiplier = wind->WindStrength() * static_cast<float>(wind->WindMultiplier);
    return true;
}

engine::Routine ScrollingFogController::SmallFog() {
    engine::Vector3 camera;
    for (;;) {
        if (!FogSmall || !ReadyToPlace(externalSmall, camera)) {
            co_await engine::NextFrame();
            continue;
        }
        TryPlace(*FogSmall, kSmall, camera);
        // Waits after a miss as well, unlike the two larger layers.
        co_await engine::WaitForSeconds(engine::Random::Global().Range(0.5f, 0.75f));
    }
}

engine::Routine ScrollingFogController::BigFog() {
    engine::Vector3 camera;
    for (;;) {
        if (FogBig && ReadyToPlace(externalBig, camera) && TryPlace(*FogBig, kBig, camera))
            co_await engine::WaitForSeconds(0.1f);
        // Reached after a miss too, which retries next frame without the pause; this await also
        // keeps the loop from spinning when nothing can be placed.
        co_await engine::NextFrame();
    }
}

engine::Routine ScrollingFogController::SuperBigFog() {
    engine::Vector3 camera;
    for (;;) {
        // The longer pause limits this layer to about two particles a second.
        if (FogSuperBig && ReadyToPlace(externalSuperBig, camera) && TryPlace(*FogSuperBig, kSuperBig, camera))
            co_await engine::WaitForSeconds(0.5f);
        co_await engine::NextFrame();
    }
}

} // namespace brisal
