#include "engine/render/RenderWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SameBits.h"
#include "engine/render/TrailRenderer.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>

namespace engine {

RenderWorld::RenderWorld(Engine& engine) : primitives_(PrimitiveMesh::AddTo(engine.Assets())) {}

RenderWorld::~RenderWorld() = default;

RenderWorld& RenderWorld::Get() {
    Engine* engine = Engine::TryCurrent();
    RenderWorld* world = engine ? engine->GetModule<RenderWorld>() : nullptr;
    if (!world)
        throw std::logic_error(engine ? "the running engine has no render world" : "no engine is running");
    return *world;
}

void RenderWorld::Render() {
    ++frames_;
    const float dt = Time::deltaTime();
    // Copies into kept vectors: a step may destroy or disable components, which edits the lists.
    stepping_.assign(particleSystems.Items().begin(), particleSystems.Items().end());
    for (Component* system : stepping_)
        static_cast<ParticleSystem*>(system)->Step(dt);
    stepping_.assign(trails.Items().begin(), trails.Items().end());
    for (Component* trail : stepping_)
        static_cast<TrailRenderer*>(trail)->Step(dt);
    UpdateVisibility();
    RenderImageEffects();
}

void RenderWorld::RenderImageEffects() {
    if (imageEffects.Items().empty())
        return;
    effectCameras_.clear();
    for (Camera* camera : cameras.Items()) {
        // Insertion by depth, keeping the enable order among equal depths.
        auto at = effectCameras_.end();
        while (at != effectCameras_.begin() && (*(at - 1))->depth > camera->depth)
            --at;
        effectCameras_.insert(at, camera);
    }
    // An effect may switch cameras off; the copy keeps the walk stable, the check skips them.
    for (size_t i = 0; i < effectCameras_.size(); ++i)
        if (cameras.Contains(effectCameras_[i]))
            RunEffects(*effectCameras_[i]);
}

void RenderWorld::RunEffects(Camera& camera) {
    const TypeInfo& effectType = ImageEffect::StaticType();
    chain_.clear();
    for (const auto& component : camera.gameObject()->Components()) {
        if (!component->TypeOf().IsA(effectType))
            continue;
        auto* effect = static_cast<ImageEffect*>(component.get());
        if (imageEffects.Contains(effect))
            chain_.push_back(effect);
    }
    if (chain_.empty())
        return;

    ImagePair& images = ImagesOfSize(camera.pixelWidth(), camera.pixelHeight());
    RenderTexture* finalImage = camera.targetTexture.get(); // null: the screen
    RenderTexture* source = images.image.get();
    for (size_t i = 0; i < chain_.size(); ++i) {
        ImageEffect* effect = chain_[i];
        // One switched off (or destroyed) by an earlier effect this frame is left out.
        if (!imageEffects.Contains(effect))
            continue;
        const bool last = i + 1 == chain_.size();
        RenderTexture* destination =
            last ? finalImage : (source == images.image.get() ? images.between.get() : images.image.get());
        effect->OnRenderImage(source, destination);
        source = destination;
    }
}

RenderWorld::ImagePair& RenderWorld::ImagesOfSize(int width, int height) {
    for (ImagePair& pair : images_)
        if (pair.width == width && pair.height == height)
            return pair;
    ImagePair pair{width, height, std::make_shared<RenderTexture>(width, height, 24),
                   std::make_shared<RenderTexture>(width, height, 0)};
    pair.image->SetName(fmt::format("CameraImage {}x{}", width, height));
    pair.between->SetName(fmt::format("CameraImageBetween {}x{}", width, height));
    images_.push_back(std::move(pair));
    return images_.back();
}

std::uint64_t RenderWorld::lastViewsStamp_ = 0;

bool RenderWorld::View::Matches(const Camera& from) const {
    return camera == &from && stamp == from.viewStamp() && cullingMask == from.cullingMask &&
           spherical == from.layerCullSpherical && SameBits(distances, from.layerCullDistances);
}

void RenderWorld::View::Take(const Camera& from) {
    camera = &from;
    stamp = from.viewStamp();
    cullingMask = from.cullingMask;
    spherical = from.layerCullSpherical;
    distances = from.layerCullDistances;
    frustum = from.frustum();
    position = from.transform()->position();
    forward = from.transform()->forward();
}

Camera* RenderWorld::MainCamera() {
    const std::uint64_t tags = GameObject::TagChanges();
    if (main_.valid && main_.cameras == cameras.revision() && main_.tags == tags)
        return main_.camera;
    main_.camera = nullptr;
    for (Camera* camera : cameras.Items())
        if (camera->gameObject()->CompareTag("MainCamera")) {
            main_.camera = camera;
            break;
        }
    main_.cameras = cameras.revision();
    main_.tags = tags;
    main_.valid = true;
    return main_.camera;
}

void RenderWorld::UpdateVisibility() {
    // A renderer counts as seen when any enabled camera sees it, not only the main one: a shot
    // camera that films a creature keeps it awake as much as the gameplay camera does.
    const std::vector<Camera*>& live = cameras.Items();
    bool viewsStand = live.size() == views_.size();
    views_.resize(live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        if (views_[i].Matches(*live[i]))
            continue;
        views_[i].Take(*live[i]);
        viewsStand = false;
    }
    if (!viewsStand || viewsStamp_ == 0)
        viewsStamp_ = ++lastViewsStamp_;
    if (views_.empty()) {
        for (Renderer* r : renderers.Items()) {
            r->visible_ = false;
            r->seen_.views = 0;
        }
        return;
    }
    for (Renderer* r : renderers.Items()) {
        const Bounds* b = r->DrawnBounds();
        if (!b) {
            r->visible_ = false;
            r->seen_.views = 0;
            continue;
        }
        const int layer = r->gameObject()->layer();
        Renderer::Seen& seen = r->seen_;
        if (seen.views == viewsStamp_ && seen.layer == layer && SameBits(seen.bounds, *b))
            continue; // seen against the same views with the same box: the flag stands
        bool visible = false;
        const bool layerKnown = layer >= 0 && layer < 32;
        for (const View& view : views_) {
            const bool layerSeen = layerKnown && (view.cullingMask & (1 << layer)) != 0;
            if (layerSeen && view.frustum.Intersects(*b) && view.WithinLayerDistance(*b, layer)) {
                visible = true;
                break;
            }
        }
        r->visible_ = visible;
        seen.views = viewsStamp_;
        seen.layer = layer;
        seen.bounds = *b;
    }
}

bool RenderWorld::View::WithinLayerDistance(const Bounds& bounds, int layer) const {
    // Beyond the camera's per-layer distance (0 = no limit) a renderer is culled.
    if (layer < 0 || layer >= 32)
        return true;
    const float limit = distances[static_cast<size_t>(layer)];
    if (limit <= 0.0f)
        return true;
    const Vector3 offset = bounds.center - position;
    const float distance = spherical ? glm::length(offset) : glm::dot(offset, forward);
    return distance <= limit;
}

} // namespace engine
