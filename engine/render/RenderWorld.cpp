#include "engine/render/RenderWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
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

RenderWorld::~RenderWorld() {
    ends_.fetch_add(1, std::memory_order_release);
}

RenderWorld& RenderWorld::Find() {
    const std::uint64_t ends = ends_.load(std::memory_order_acquire);
    Engine* engine = Engine::TryCurrent();
    RenderWorld* world = engine ? engine->GetModule<RenderWorld>() : nullptr;
    if (!world)
        throw std::logic_error(engine ? "the running engine has no render world" : "no engine is running");
    found_ = {engine, world, ends};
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
    graphics.frameQuads.clear();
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
    graphics.effectCamera = &camera;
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
    graphics.effectCamera = nullptr;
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

bool RenderWorld::View::Matches(const Camera& from, const CullView& cull) const {
    return camera == &from && stamp == from.viewStamp() && cull.cullingMask == from.cullingMask &&
           cull.spherical == from.layerCullSpherical && SameBits(cull.distances, from.layerCullDistances);
}

void RenderWorld::View::Take(const Camera& from, CullView& cull) {
    camera = &from;
    stamp = from.viewStamp();
    cull.cullingMask = from.cullingMask;
    cull.spherical = from.layerCullSpherical;
    cull.distances = from.layerCullDistances;
    cull.frustum = from.frustum();
    cull.NotePlanes();
    cull.position = from.transform()->position();
    cull.forward = from.transform()->forward();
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

namespace {

// Render steps a mesh renderer's box must stand before it joins the still set: renderers that move
// now and then (a frog between hops) would otherwise join and leave it over and over.
constexpr std::uint32_t kStillPasses = 30;
// Renderers waiting to join are let in together once they are this many, or a quarter of those
// held, or after this many passes; one by one they cost what a moving renderer costs.
constexpr size_t kJoinTogether = 8;
constexpr int kJoinAfter = 120;

} // namespace

void RenderWorld::UpdateVisibility() {
    ++passesSinceBuild_;
    // A renderer counts as seen when any enabled camera sees it, not only the main one: a shot
    // camera that films a creature keeps it awake as much as the gameplay camera does.
    const std::vector<Camera*>& live = cameras.Items();
    bool viewsStand = live.size() == views_.size();
    views_.resize(live.size());
    cullViews_.resize(live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        if (views_[i].Matches(*live[i], cullViews_[i]))
            continue;
        views_[i].Take(*live[i], cullViews_[i]);
        viewsStand = false;
    }
    if (!viewsStand || viewsStamp_ == 0)
        viewsStamp_ = ++lastViewsStamp_;
    if (views_.empty()) {
        for (Renderer* r : renderers.Items()) {
            r->visible_ = false;
            r->seen_.views = 0;
        }
        still_.ForgetAnswers();
        stillViews_ = 0;
        return;
    }
    const TypeInfo& plainMesh = MeshRenderer::StaticType();
    const std::uint64_t filters = MeshFilter::Generation(); // no filter is made or freed in the pass
    CheckHeld(filters);
    if (looseStale_ || renderers.revision() != looseRevision_)
        GatherLoose();
    size_t waiting = 0;
    for (Renderer* r : loose_) {
        Renderer::StillPlace& place = r->still_;
        if (place.slot >= 0)
            continue; // held by the still set, whose box and layer stand: the set answers for it
        if (place.kind < 0)
            place.kind = &r->TypeOf() == &plainMesh ? 1 : 0;
        const Bounds* b = nullptr;
        if (place.kind == 1) {
            const auto* mesh = static_cast<const MeshRenderer*>(r);
            if (const Bounds* local = mesh->LocalBounds()) {
                const std::uint64_t stamp = r->transform()->worldStamp();
                // One out of view at the last pass whose box must be made again, and that moved
                // since it was last asked, is asked first whether it is far out now: one in view
                // mostly stays in view, and the ball would only add to its box's cost.
                if (!r->visible_ && stamp != place.stamp && !mesh->BoxStands(*local, stamp)) {
                    place.stamp = stamp;
                    if (FarOutOfView(*mesh, *local)) {
                        // Its box is left unmade (DrawnBounds makes it when asked); it moved, so
                        // it is no nearer joining the still set, and it is tested afresh later.
                        r->seen_.views = 0;
                        place.stillFrames = 0;
                        continue;
                    }
                }
                b = &mesh->BoxAt(*local, stamp);
            }
        } else {
            b = r->DrawnBounds();
        }
        if (!b) {
            r->visible_ = false;
            r->seen_.views = 0;
            place.stillFrames = 0;
            continue;
        }
        const int layer = r->gameObject()->layer();
        bool remade = false; // a box made again this step is tested without comparing it first
        if (place.kind == 1) {
            const std::uint32_t version = static_cast<const MeshRenderer*>(r)->boxVersion();
            if (version != place.lastVersion) {
                place.lastVersion = version;
                place.stillFrames = 0;
                remade = true;
            } else if (place.stillFrames < kStillPasses) {
                ++place.stillFrames;
            } else if (StillRenderers::Holds(layer)) {
                ++waiting;
            }
        }
        Renderer::Seen& seen = r->seen_;
        if (!remade && seen.views == viewsStamp_ && seen.layer == layer && SameBits(seen.bounds, *b))
            continue; // seen against the same views with the same box: the flag stands
        r->visible_ = SeenByAny(cullViews_, *b, layer);
        seen.views = viewsStamp_;
        seen.layer = layer;
        seen.bounds = *b;
    }
    if (waiting > 0 && ((waiting >= kJoinTogether && waiting * 4 >= still_.held()) || passesSinceBuild_ >= kJoinAfter))
        GatherStill();
    if (stillViews_ != viewsStamp_ || passesSinceBuild_ == 0) {
        still_.Update(cullViews_);
        stillViews_ = viewsStamp_;
    }
}

bool RenderWorld::FarOutOfView(const MeshRenderer& r, const Bounds& local) const {
    Vector3 center;
    float radius = 0.0f;
    r.transform()->BoundingBall(local, center, radius);
    const int layer = r.gameObject()->layer();
    for (const CullView& view : cullViews_)
        if (!view.SurelyMisses(center, radius, layer))
            return false;
    return true;
}

RenderWorld::Counts RenderWorld::CountsNow(std::uint64_t filters) {
    return {Transform::WatchedStampsLeft(), GameObject::LayerChanges(), MeshFilter::MeshChanges(), filters};
}

bool RenderWorld::HeldStand(std::uint64_t filters) const {
    if (!(CountsNow(filters) == watchedCounts_))
        return false;
    // No filter was made, freed or given another mesh: each mesh is still held by its filter.
    for (const MeshBox& m : meshBoxes_)
        if (!SameBits(m.mesh->bounds(), m.local))
            return false;
    return true;
}

void RenderWorld::NoteWatched(std::uint64_t filters) {
    watchedCounts_ = CountsNow(filters);
    meshBoxes_.clear();
    for (const Watch& w : watches_) {
        if (!w.renderer)
            continue;
        bool known = false;
        for (const MeshBox& m : meshBoxes_)
            known = known || m.mesh == w.mesh;
        if (!known)
            meshBoxes_.push_back({w.mesh, w.mesh->bounds()});
    }
}

void RenderWorld::CheckHeld(std::uint64_t filters) {
    if (HeldStand(filters))
        return;
    if (filters != watchedFilters_) {
        // A filter was made or freed: each object's first filter is looked for again.
        for (Watch& w : watches_)
            if (w.renderer)
                w.filter = w.object->GetComponent<MeshFilter>();
        watchedFilters_ = filters;
    }
    for (Watch& w : watches_) {
        if (!w.renderer)
            continue;
        // The mesh is read only while the filter still holds it, so it is alive.
        const MeshFilter* filter = w.filter;
        if (w.anchor->worldStamp() == w.stamp && w.object->layer() == w.layer && filter &&
            filter->sharedMesh().get() == w.mesh && SameBits(w.mesh->bounds(), w.local))
            continue;
        LetGo(*w.renderer);
    }
    NoteWatched(filters);
}

void RenderWorld::GatherLoose() {
    loose_.clear();
    for (Renderer* r : renderers.Items())
        if (r->still_.slot < 0)
            loose_.push_back(r);
    looseRevision_ = renderers.revision();
    looseStale_ = false;
}

void RenderWorld::LetGo(Renderer& renderer) {
    looseStale_ = true;
    const std::int32_t slot = renderer.still_.slot;
    if (slot >= 0 && static_cast<size_t>(slot) < watches_.size() && watches_[static_cast<size_t>(slot)].renderer == &renderer)
        watches_[static_cast<size_t>(slot)].renderer = nullptr;
    still_.Remove(renderer);
}

void RenderWorld::GatherStill() {
    members_.clear();
    still_.ForEachHeld([this](const StillRenderers::Member& m) { members_.push_back(m); });
    for (Renderer* r : renderers.Items()) {
        Renderer::StillPlace& place = r->still_;
        if (place.slot >= 0 || place.kind != 1 || place.stillFrames < kStillPasses)
            continue;
        const Bounds* b = r->DrawnBounds();
        const int layer = r->gameObject()->layer();
        if (!b || !StillRenderers::Holds(layer))
            continue;
        members_.push_back({r, *b, layer});
        r->seen_.views = 0; // the still set writes its flag from now on
    }
    // Each member's box was made this pass, or stood through it, from what its watch records now;
    // its place in the set is its place among the members.
    watches_.clear();
    for (const StillRenderers::Member& m : members_) {
        Renderer* r = m.renderer;
        const MeshFilter* filter = r->gameObject()->GetComponent<MeshFilter>();
        const Mesh* mesh = filter->sharedMesh().get();
        watches_.push_back({r, r->transform(), r->gameObject(), filter, mesh, r->transform()->WatchStamp(),
                            mesh->bounds(), m.layer});
    }
    watchedFilters_ = MeshFilter::Generation();
    NoteWatched(watchedFilters_);
    still_.Build(members_);
    passesSinceBuild_ = 0;
    looseStale_ = true;
}

} // namespace engine
