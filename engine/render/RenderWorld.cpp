#include "engine/render/RenderWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

#include <memory>

namespace engine {

namespace {
// The last world looked up, so the static accessors do not search the module list every call.
thread_local RenderWorld* cachedWorld = nullptr;
thread_local Engine* cachedEngine = nullptr;

// Beyond the camera's per-layer distance (0 = no limit) a renderer is culled.
bool WithinLayerDistance(const Camera& camera, const Bounds& bounds, int layer) {
    if (layer < 0 || layer >= 32)
        return true;
    const float limit = camera.layerCullDistances[static_cast<size_t>(layer)];
    if (limit <= 0.0f)
        return true;
    const Vector3 offset = bounds.center - camera.transform()->position();
    const float distance =
        camera.layerCullSpherical ? glm::length(offset) : glm::dot(offset, camera.transform()->forward());
    return distance <= limit;
}
} // namespace

[[maybe_unused]] static const bool registered =
    Engine::RegisterModule("render", [](Engine& e) { return std::make_unique<RenderWorld>(e); });

RenderWorld::RenderWorld(Engine& /*engine*/) {}

RenderWorld::~RenderWorld() {
    if (cachedWorld == this) {
        cachedWorld = nullptr;
        cachedEngine = nullptr;
    }
}

RenderWorld& RenderWorld::Get() {
    Engine* engine = Engine::TryCurrent();
    if (engine && engine == cachedEngine && cachedWorld)
        return *cachedWorld;
    if (engine) {
        if (auto* world = engine->GetModule<RenderWorld>()) {
            cachedEngine = engine;
            cachedWorld = world;
            return *world;
        }
    }
    thread_local RenderWorld fallback;
    return fallback;
}

void RenderWorld::Render() {
    ++frames_;
    const float dt = Time::deltaTime();
    // Copies: a step may destroy or disable components, which edits the lists.
    for (ParticleSystem* system : std::vector<ParticleSystem*>(particleSystems.Items()))
        system->Step(dt);
    for (TrailRenderer* trail : std::vector<TrailRenderer*>(trails.Items()))
        trail->Step(dt);
    UpdateVisibility();
}

void RenderWorld::UpdateVisibility() {
    const Camera* camera = Camera::main();
    if (!camera) {
        for (Renderer* r : renderers.Items())
            r->visible_ = false;
        return;
    }
    const Frustum frustum = Frustum::FromMatrix(camera->projectionMatrix() * camera->worldToCameraMatrix());
    for (Renderer* r : renderers.Items()) {
        const int layer = r->gameObject()->layer();
        const bool layerSeen = layer >= 0 && layer < 32 && (camera->cullingMask & (1 << layer)) != 0;
        bool visible = false;
        if (layerSeen && r->HasGeometry()) {
            const Bounds b = r->bounds();
            visible = frustum.Intersects(b) && WithinLayerDistance(*camera, b, layer);
        }
        r->visible_ = visible;
    }
}

} // namespace engine
