#pragma once
// Draws the 3D part of a frame from the recorded render state: every enabled camera in ascending
// depth into its target (a render texture's framebuffer, or the frame's), cleared as it asks,
// then the renderers its culling mask and frustum keep, opaque ones front to back and
// transparent ones back to front, lit by the scene's directional light, up to four point lights
// and the ambient colour, with fog; particles and trails last, as camera-facing quads. A camera
// with shadows on its directional light draws the casters into a depth map first. A camera
// with post effects draws into an HDR image first, which the post pass writes into its target,
// and the screen quads its image effects drew are laid over it from that image's depth.
// The cameras drawing into the screen draw into a picture of the render buffers' scale
// (Screen::ResizeRenderBuffers, the game's dynamic resolution) when it is below 1, which is
// scaled up into the frame under the canvases, so the UI keeps every pixel.

#include "engine/math/Types.h"
#include "engine/render/gl/GlChannelMix.h"
#include "engine/render/gl/GlMeshes.h"
#include "engine/render/gl/GlPostEffects.h"
#include "engine/render/gl/GlQuadBatch.h"
#include "engine/render/gl/GlScreenPasses.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlShadowMap.h"
#include "engine/render/gl/GlTextures.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace engine {
class Camera;
class Light;
class Material;
class RenderWorld;
class Renderer;
struct Bounds;
struct ScreenState;
} // namespace engine

namespace engine::gl {

/// How a material is drawn, read from its shader name, queue, properties and keywords.
struct MaterialLook {
    bool lit = true;
    bool blended = false;
    float alphaCutoff = 0.0f;
    Color color = Color::White;
    Vector3 emission{0.0f};
    std::shared_ptr<Texture> texture;
    Vector4 textureST{1.0f, 1.0f, 0.0f, 0.0f};
    int queue = 2000;

    /// The look of `material` (a plain white lit look for none).
    static MaterialLook Of(const Material* material);
};

class GlSceneRenderer {
public:
    GlSceneRenderer(GlShaders& shaders, GlTextures& textures, GlMeshes& meshes, GlQuadBatch& batch)
        : shaders_(shaders), textures_(textures), meshes_(meshes), batch_(batch) {}

    /// Builds the post-processing pass and the shadow map's program; false with `error` set when the driver
    /// refuses it.
    bool Init(std::string& error) { return post_.Init(error) && shadow_.Init(error) && screens_.Init(error); }
    /// Draws every camera; `frame` is the screen's framebuffer, already cleared when
    /// `frameCleared`. With `frameHidden` the cameras that draw into it are left out (what they
    /// draw would not be seen). True when every pixel of the frame has been written (cleared, or
    /// drawn over whole by the cameras' picture), so the frame needs no clear of its own.
    bool Draw(RenderWorld& world, GlTarget& frame, bool frameCleared = false, bool frameHidden = false);
    /// The colour a camera clears to (the sky's or its background).
    static Color ClearColor(const Camera& camera, const RenderWorld& world);
    /// Draws handed to the driver in the last frame (tests and the log read it).
    int drawCount() const { return draws_; }
    /// Shadow casters drawn in the last frame (those kept from frames before are not).
    int shadowCastersDrawn() const { return shadow_.castersDrawn(); }
    /// The size the cameras drawing into the screen drew at in the last frame (the frame's
    /// size at full scale; 0 when none drew).
    int sceneWidth() const { return sceneWidth_; }
    int sceneHeight() const { return sceneHeight_; }

private:
    struct Item {
        Renderer* renderer = nullptr;
        const GlMesh* mesh = nullptr;
        Matrix4x4 model{1.0f};
        MaterialLook look;
        float distance = 0.0f;
        bool skinned = false;
    };
    /// A camera's place in this frame: its target and viewport in the target's pixels.
    struct CameraPass {
        Camera* camera = nullptr;
        GlTarget* target = nullptr;
        int x = 0;
        int y = 0;
        int w = 1;
        int h = 1;
        bool clearsColour = false;
    };
    /// True when a later camera draws over every pixel of pass `index`'s viewport.
    bool HiddenByLater(size_t index) const;
    /// The target the screen's cameras draw into: the frame, or at a scale below 1 the scaled
    /// picture; null when the driver refuses it.
    GlTarget* ScreenTarget(const ScreenState& screen, GlTarget& frame);
    /// True when the cameras drawing into `target` write every pixel of it and set its depth
    /// themselves before reading it, so clearing it first would change nothing.
    bool CoveredWhole(const GlTarget* target) const;
    /// The screen quads `camera`'s image effects drew this frame that have a program.
    bool HasScreenQuads(const Camera& camera) const;
    void DrawCamera(Camera& camera, RenderWorld& world, int width, int height);
    void Clear(const Camera& camera, const RenderWorld& world);
    void SetLights(GlProgram& program, const Camera& camera, RenderWorld& world);
    /// Gives a scene program the uniforms of the camera being drawn.
    void SetCameraUniforms(GlProgram& program);
    /// Starts and ends a run of DrawItem calls, which bind textures and vertex arrays only
    /// when they change.
    void BeginDraws();
    void EndDraws();
    void DrawItem(const Item& item, bool shadows);
    /// The camera's point lights whose range reaches into `bounds`, written into the arrays.
    int PointLightsReaching(const Bounds& bounds, Vector3* pos, Vector3* colour, float* range) const;
    /// Draws the casters into the shadow map; true when the map holds them.
    bool DrawShadows(const Light& sun, const Camera& camera);
    void DrawParticles(const Camera& camera, RenderWorld& world, const Matrix4x4& viewProj);

    GlShaders& shaders_;
    GlTextures& textures_;
    GlMeshes& meshes_;
    GlQuadBatch& batch_;
    GlPostEffects post_;
    GlShadowMap shadow_;
    GlScreenPasses screens_;
    GlTarget scaled_; // the screen's cameras' picture below full scale
    int sceneWidth_ = 0;
    int sceneHeight_ = 0;
    GlChannelMix channelMix_;
    std::vector<Camera*> cameras_;
    std::vector<CameraPass> passes_;
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    std::vector<ShadowCaster> stillCasters_;
    std::vector<ShadowCaster> movingCasters_;
    // Each caster's place this frame and the frame before, to tell the still ones.
    struct CasterPlace {
        Matrix4x4 model{1.0f};
        int stillFrames = 0; // frames it has stood there
    };
    static constexpr int kStillFrames = 30;
    std::unordered_map<const Renderer*, CasterPlace> casterPlaces_;
    std::unordered_map<const Renderer*, CasterPlace> lastCasterPlaces_;
    int draws_ = 0;
    /// The camera DrawCamera draws, for the programs that are put in use during it.
    struct DrawingCamera {
        const Camera* camera = nullptr;
        RenderWorld* world = nullptr;
        Matrix4x4 viewProj{1.0f};
        const Light* shadowingSun = nullptr; // set when the shadow map holds its casters
    };
    DrawingCamera drawing_;
    unsigned cameraStamp_ = 0;
    unsigned frameSwitches_ = 0; // the camera's shadows, point lights and fog (SceneSwitch bits)
    unsigned programKey_ = ~0u;  // the variant DrawItem last used
    GlProgram* program_ = nullptr;
    GLuint boundTexture_ = 0; // unit 0's, during a run of DrawItem calls
    GLuint boundVao_ = 0;
    int boundWinding_ = 0; // the culling DrawItem set: 0 none, else the outward faces' winding
    int viewWinding_ = 1;  // -1 when the camera's view mirrors the world
    struct PointLight {
        Vector3 position{0.0f};
        Vector3 colour{0.0f};
        float range = 0.0f;
    };
    std::array<PointLight, GlShaders::kPointLights> points_{}; // the camera's, as SetLights gives them
    int pointCount_ = 0;
};

} // namespace engine::gl
