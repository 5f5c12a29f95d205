#pragma once
// The recorded rendering state of one engine: screen, quality and render settings, the active
// render target, and the live cameras, renderers and effects. Its render step (frame step 7)
// advances particles and trails, works out which renderers any enabled camera sees, then hands each
// camera's image to the image effects on the camera's object.

#include "engine/core/Engine.h"
#include "engine/render/ComponentList.h"
#include "engine/render/Frustum.h"
#include "engine/render/Graphics.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/StillRenderers.h"
#include "engine/render/Screen.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace engine {

class Camera;
class ImageEffect;
class Light;
class Mesh;
class MeshFilter;
class MeshRenderer;
class GameObject;
class Transform;
class Renderer;
class ParticleSystem;
class TrailRenderer;
class Terrain;

class RenderWorld : public EngineModule {
public:
    explicit RenderWorld(Engine& engine);
    ~RenderWorld() override;
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    /// The current engine's world (every engine makes one). Without a running engine there is
    /// none: that is a fault of the caller, thrown as std::logic_error.
    /// Inline: the screen, cameras and renderers ask for it many times a frame; the world found
    /// last is kept with its engine, and forgotten when it goes.
    static RenderWorld& Get() {
        Engine* engine = Engine::TryCurrent();
        const Found& found = found_;
        if (engine && found.engine == engine && found.ends == ends_.load(std::memory_order_acquire))
            return *found.world;
        return Find();
    }

    /// Frame step 7: particles and trails advance by the frame time, then visibility is recomputed.
    void Render() override;
    /// Sets every renderer's `isVisible`: true when any enabled camera's view holds it (none is
    /// visible without an enabled camera).
    void UpdateVisibility();
    /// Runs the image effects of every camera, cameras in ascending depth, each camera's effects
    /// in their component order.
    void RenderImageEffects();
    /// The renderer was switched off or is going: the still set lets it go.
    void RendererLeft(Renderer& renderer) { LetGo(renderer); }
    /// Mesh renderers whose boxes stood long enough to be tested four at a time.
    size_t stillRenderers() const { return still_.held(); }
    /// Render passes run so far.
    int frameCount() const { return frames_; }

    ScreenState screen;
    QualityState quality;
    RenderSettingsState renderSettings;
    RenderTargetState targets;
    GraphicsState graphics;

    /// Enabled components on active objects, each list in the order they were enabled.
    ComponentList<Camera> cameras;
    ComponentList<Light> lights;
    ComponentList<Renderer> renderers;
    ComponentList<ParticleSystem> particleSystems;
    ComponentList<TrailRenderer> trails;
    ComponentList<Terrain> terrains;
    ComponentList<ImageEffect> imageEffects;

    /// The first enabled camera tagged "MainCamera", kept until a camera comes or goes or a tag
    /// is set: the game asks for it hundreds of times a frame.
    Camera* MainCamera();

private:
    struct KeptMain {
        Camera* camera = nullptr;
        std::uint64_t cameras = 0; // the list's revision it was found in
        std::uint64_t tags = 0;    // GameObject::TagChanges() then
        bool valid = false;
    };
    KeptMain main_;

    /// The stand-in images of one camera size: the camera's image and the one between two effects.
    /// Headless nothing draws the scene, so they are not created until an effect draws into them.
    struct ImagePair {
        int width = 0;
        int height = 0;
        std::shared_ptr<RenderTexture> image;
        std::shared_ptr<RenderTexture> between;
    };
    ImagePair& ImagesOfSize(int width, int height);
    void RunEffects(Camera& camera);

    int frames_ = 0;
    // The built-in meshes scene data names ("Primitives/Cube"), held so they stay loaded.
    std::vector<std::shared_ptr<Mesh>> primitives_;
    // Kept between frames so that the effect pass allocates nothing once warm.
    std::vector<Camera*> effectCameras_;
    std::vector<ImageEffect*> chain_;
    std::vector<ImagePair> images_;
    // Which camera each of cullViews_ was taken from, kept between passes: taken again when the
    // camera's view stamp or a field that culls changed.
    struct View {
        const Camera* camera = nullptr;
        std::uint64_t stamp = 0; // the camera's view: its pose, projection and target size
        /// True when `from` would give `cull` again.
        bool Matches(const Camera& from, const CullView& cull) const;
        void Take(const Camera& from, CullView& cull);
    };
    std::vector<View> views_;
    std::vector<CullView> cullViews_;
    // Names the views as they stand; a renderer tested against them keeps its flag while they,
    // its box and its layer stand. Unique across worlds; 0 is never given.
    std::uint64_t viewsStamp_ = 0;
    static std::uint64_t lastViewsStamp_;
    static RenderWorld& Find();
    // The world this thread's Get found last, for its engine, while no world has ended since:
    // an engine made where an ended one stood must not be given the ended one's world.
    struct Found {
        Engine* engine;
        RenderWorld* world;
        std::uint64_t ends;
    };
    static inline thread_local Found found_{}; // zeros: no engine
    static inline std::atomic<std::uint64_t> ends_{0}; // worlds destroyed so far, by any thread
    // The mesh renderers whose boxes stand still, tested four at a time; the views it was last
    // brought up to date with, and the passes since it was gathered.
    StillRenderers still_;
    std::uint64_t stillViews_ = 0;
    int passesSinceBuild_ = 0;
    std::vector<StillRenderers::Member> members_; // scratch of a rebuild
    /// Gathers the still set again: the renderers it holds and those waiting to join it.
    void GatherStill();
    // What each held renderer's box was made from, by its place in the still set, read in one
    // pass over plain records rather than through each renderer: the anchor's world stamp, the
    // layer, the filter (the object's first, while no filter is made or freed), its mesh and the
    // mesh's box. While they stand, DrawnBounds would give the box held, bit for bit.
    struct Watch {
        Renderer* renderer = nullptr; // null: the place is empty
        const Transform* anchor = nullptr;
        const GameObject* object = nullptr;
        const MeshFilter* filter = nullptr;
        const Mesh* mesh = nullptr;
        std::uint64_t stamp = 0;
        Bounds local;
        int layer = 0;
    };
    std::vector<Watch> watches_;
    std::uint64_t watchedFilters_ = 0; // MeshFilter::Generation() the filters were found in
    // The records are gone through only when something they were made from may have changed: the
    // counts of the watched anchors' stamps left, of layers set and of meshes given to filters,
    // and the boxes of the meshes they hold (a mesh's box is set without a word to anyone: the
    // few meshes the set's renderers share are compared instead, each once).
    struct Counts {
        std::uint64_t stamps = 0;  // Transform::WatchedStampsLeft()
        std::uint64_t layers = 0;  // GameObject::LayerChanges()
        std::uint64_t meshes = 0;  // MeshFilter::MeshChanges()
        std::uint64_t filters = 0; // MeshFilter::Generation()
        bool operator==(const Counts&) const = default;
    };
    static Counts CountsNow(std::uint64_t filters);
    Counts watchedCounts_;
    struct MeshBox {
        const Mesh* mesh = nullptr;
        Bounds local;
    };
    std::vector<MeshBox> meshBoxes_; // each mesh the watches hold, once
    /// True while no watched record may have changed since the last look.
    bool HeldStand(std::uint64_t filters) const;
    /// Notes the counts and the meshes of the watches as they are now.
    void NoteWatched(std::uint64_t filters);
    /// Lets the held renderers whose box or layer changed go; they are tested with the others.
    void CheckHeld(std::uint64_t filters);
    /// The still set lets the renderer go, and its watch with it.
    void LetGo(Renderer& renderer);
    // The renderers the still set does not hold, in the list's order: the pass walks these alone.
    // Gathered again when a renderer comes or goes, joins the set or leaves it.
    std::vector<Renderer*> loose_;
    /// True when the renderer moved since the last pass and every view surely misses any box it
    /// may have now, told from its world position, the chain's stretch and its mesh's box alone.
    /// True when every view surely misses any box the renderer may have now for its mesh's box
    /// `local`, told from its world position and how far its pose can stretch the box alone.
    bool FarOutOfView(const MeshRenderer& r, const Bounds& local) const;
    std::uint64_t looseRevision_ = 0;
    bool looseStale_ = true;
    void GatherLoose();
    std::vector<Component*> stepping_;
};

} // namespace engine
