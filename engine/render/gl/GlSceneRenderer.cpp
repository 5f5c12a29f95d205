/*
 * Draws the world's cameras, lowest depth first, into render textures or the screen. Draw turns
 * them into passes before drawing, because whether a target needs a clear and whether a camera can
 * be skipped depend on later passes. A pass then goes through an image of the post pass or
 * straight into its target. DrawCamera culls and sorts renderers, makes the shadow map, then draws
 * opaque items, transparent ones and particles. DrawItem relies on the switches, point lights and
 * stamp DrawCamera set, and on BeginDraws, since it skips binds it has recorded as made.
 */
#include "engine/render/gl/GlSceneRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Name.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/GlPassTimes.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace engine::gl {

namespace {

// Compares without regard to case. The casts matter: std::tolower is undefined for a negative
// char.
bool Contains(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

// The range check comes first because shifting by a negative count or by 32 and more is undefined.
// A mask of 5 sees layers 0 and 2.
bool Sees(int mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

Vector3 Rgb(const Color& c) {
    return Vector3(c.r, c.g, c.b);
}

// A mode that is neither Linear nor Exponential counts as squared exponential, the same fallback
// SetLights uses for uFogMode; the two must agree.
unsigned FogSwitch(FogMode mode) {
    return mode == FogMode::Linear        ? kSceneFogLinear
           : mode == FogMode::Exponential ? kSceneFogExp
                                          : kSceneFogExp2;
}

// A stable pseudo-random unit value in 0..1 from a whole number.
float Hash01(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // 24 bits are kept because a float holds whole numbers of that size exactly, so the result
    // reaches 1 but never passes it.
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

} // namespace

// Boils a material down to what the draws need, reading much of it from the shader's name. Without
// a material the look keeps its defaults.
MaterialLook MaterialLook::Of(const Material* material) {
    MaterialLook look;
    if (!material)
        return look;
    static const Name kMode("_Mode"), kCutoff("_Cutoff"), kEmission("_EmissionColor"), kMainTex("_MainTex");
    const std::string& shader = material->shader();
    look.lit = !Contains(shader, "unlit") && !Contains(shader, "particle") && !Contains(shader, "ui/") &&
               !Contains(shader, "sprite") && !Contains(shader, "skybox");
    const float mode = material->HasProperty(kMode) ? material->GetFloat(kMode) : 0.0f;
    // A queue set on the material (0 or more) wins over the name and the mode. Otherwise a name
    // with "transparent" or "fade", or a mode of 2 and up, gives 3000, and the rest 2000.
    look.queue = material->renderQueue >= 0 ? material->renderQueue
                 : (Contains(shader, "transparent") || Contains(shader, "fade") || mode >= 2.0f) ? 3000
                                                                                                  : 2000;
    // The queue decides, not the name: a "transparent" shader whose material sets queue 2450 is
    // drawn as opaque. Particle shaders blend whatever their queue.
    look.blended = look.queue >= 2500 || Contains(shader, "particle");
    // A cutoff above zero is what DrawItem and DrawShadows take as the mark of a cutout, so a
    // material whose own cutoff is 0 is treated as solid there.
    if (mode == 1.0f || Contains(shader, "cutout"))
        look.alphaCutoff = material->HasProperty(kCutoff) ? material->GetFloat(kCutoff) : 0.5f;
    look.color = material->color();
    if (material->IsKeywordEnabled("_EMISSION"))
        look.emission = Rgb(material->GetColor(kEmission));
    look.texture = material->GetTexture(kMainTex);
    const Vector2 scale = material->GetTextureScale(kMainTex);
    const Vector2 offset = material->GetTextureOffset(kMainTex);
    look.textureST = Vector4(scale.x, scale.y, offset.x, offset.y);
    return look;
}

// A skybox is shown as one flat colour: the first of the three tint properties its material has,
// in the order listed. A sky with none of them falls back to the camera's background, and alpha is
// forced to 1 either way.
Color GlSceneRenderer::ClearColor(const Camera& camera, const RenderWorld& world) {
    if (camera.clearFlags == CameraClearFlags::Skybox && world.renderSettings.skybox) {
        static const Name kSkyTint("_SkyTint"), kTint("_Tint"), kColor("_Color");
        const Material& sky = *world.renderSettings.skybox;
        for (const Name& property : {kSkyTint, kTint, kColor})
            if (sky.HasProperty(property)) {
                Color c = sky.GetColor(property);
                c.a = 1.0f;
                return c;
            }
    }
    Color c = camera.backgroundColor;
    c.a = 1.0f;
    return c;
}

// Picks where the screen's cameras draw: the frame itself at full size, or a smaller target that
// Draw stretches over it afterwards. A held scale above zero replaces both of the screen's own.
// With scales of 0.75 a 1920 x 1080 frame gives a 1440 x 810 target; reducing just one side is
// enough to need it. Null when that target cannot be made, and the screen's cameras are then
// skipped.
GlTarget* GlSceneRenderer::ScreenTarget(const ScreenState& screen, GlTarget& frame) {
    const float held = GlPassTimes::HeldPictureScale();
    const float sx = held > 0.0f ? held : std::clamp(screen.bufferWidthScale, 0.05f, 1.0f);
    const float sy = held > 0.0f ? held : std::clamp(screen.bufferHeightScale, 0.05f, 1.0f);
    const int w = std::max(1, static_cast<int>(std::lround(sx * static_cast<float>(frame.width))));
    const int h = std::max(1, static_cast<int>(std::lround(sy * static_cast<float>(frame.height))));
    if (w >= frame.width && h >= frame.height)
        return &frame;
    return scaled_.Ensure(w, h) ? &scaled_ : nullptr;
}

// Tells whether the passes alone write all of the target, so that Draw can leave out its clear.
// The passes must be in drawing order. Hidden passes are ignored as they draw nothing, and a
// target with no visible pass is not covered. A first camera filling only the left half of the
// target also gives false.
bool GlSceneRenderer::CoveredWhole(const GlTarget* target) const {
    bool first = true;
    for (size_t i = 0; i < passes_.size(); ++i) {
        const CameraPass& pass = passes_[i];
        if (pass.target != target || HiddenByLater(i))
            continue;
        if (first) {
            // The first camera drawn clears its colour (its post pass writes every pixel) over
            // the whole target.
            if (!pass.clearsColour || pass.x > 0 || pass.y > 0 || pass.x + pass.w < target->width ||
                pass.y + pass.h < target->height)
                return false;
            first = false;
        } else if (pass.camera->clearFlags == CameraClearFlags::Nothing) {
            return false; // it would test against the depth a post pass leaves unset
        }
    }
    return !first;
}

// Asks whether the quad would really be drawn, so one that would not does not send the camera
// through the image.
bool GlSceneRenderer::HasScreenQuads(const Camera& camera) const {
    for (const ScreenQuadRecord& quad : Graphics::frameScreenQuads())
        if (quad.camera == &camera && screens_.Draws(quad))
            return true;
    return false;
}

// Returns true when a screen target was found for some camera; the frame then holds a whole
// picture and the caller need not clear it. With `frameHidden` cameras without a render texture
// are skipped, and with none drawing to the screen the result is false. `frameCleared` spares the
// clear only when the cameras draw straight into the frame.
bool GlSceneRenderer::Draw(RenderWorld& world, GlTarget& frame, bool frameCleared, bool frameHidden) {
    draws_ = 0;
    sceneWidth_ = sceneHeight_ = 0;
    cameras_.clear();
    for (Camera* camera : world.cameras.Items()) {
        // Insertion that steps back only past greater depths, so cameras of equal depth keep the
        // world's order: depths 0, 1, 0 give the first 0, the second 0, then 1.
        auto at = cameras_.end();
        while (at != cameras_.begin() && (*(at - 1))->depth > camera->depth)
            --at;
        cameras_.insert(at, camera);
    }
    post_.BeginFrame();
    passes_.clear();
    GlTarget* screen = nullptr; // made when the first camera drawing into the screen comes
    for (Camera* camera : cameras_) {
        GlTarget* target = nullptr;
        if (camera->targetTexture) {
            target = textures_.TargetOf(camera->targetTexture, true);
        } else if (!frameHidden) {
            if (!screen)
                screen = ScreenTarget(world.screen, frame);
            target = screen;
        }
        if (!target)
            continue;
        const ViewportRect& r = camera->rect;
        CameraPass pass;
        pass.camera = camera;
        pass.target = target;
        // The camera's rectangle is in fractions of its target: x 0.25 and width 0.5 on 800 pixels
        // give 200 and 400. Width and height are kept at 1 or more, so a viewport is never empty.
        pass.x = static_cast<int>(std::lround(r.x * static_cast<float>(target->width)));
        pass.y = static_cast<int>(std::lround(r.y * static_cast<float>(target->height)));
        pass.w = std::max(1, static_cast<int>(std::lround(r.width * static_cast<float>(target->width))));
        pass.h = std::max(1, static_cast<int>(std::lround(r.height * static_cast<float>(target->height))));
        // Cameras that clear only depth, or nothing, are layers over earlier ones: they hide no
        // other pass and never take the post image.
        pass.clearsColour =
            camera->clearFlags == CameraClearFlags::Skybox || camera->clearFlags == CameraClearFlags::SolidColor;
        passes_.push_back(pass);
    }
    // Clearing a whole picture costs a software driver about as much as drawing a pass over
    // it: it is left out where the cameras write every pixel anyway.
    if (screen && !(screen == &frame && frameCleared) && !CoveredWhole(screen)) {
        // A scaled target is cleared here even when the frame already was, since that clear did
        // not touch it. The scissor has to be off, or only its rectangle would be cleared.
        glBindFramebuffer(GL_FRAMEBUFFER, screen->framebuffer);
        glViewport(0, 0, screen->width, screen->height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    GlPassTimes::Mark("a clear");
    // Stands in for a profile when a camera has screen quads but no effects: Apply is still what
    // brings its image into the target.
    static const PostProcessProfile kNoEffects;
    for (size_t i = 0; i < passes_.size(); ++i) {
        const CameraPass& pass = passes_[i];
        if (HiddenByLater(i))
            continue;
        Camera* camera = pass.camera;
        GlTarget* target = pass.target;
        const int x = pass.x, y = pass.y, w = pass.w, h = pass.h;
        // The post pass replaces the viewport's pixels, so only cameras that clear their colour
        // take it: one that draws over what is there keeps drawing straight into its target. A
        // camera whose effects drew screen quads goes through the image too: they read its depth.
        const PostProcessProfile* profile = pass.clearsColour ? post_.ProfileFor(*camera) : nullptr;
        const bool quads = pass.clearsColour && HasScreenQuads(*camera);
        // The image has the viewport's size, so the camera draws into it from (0, 0), and x and y
        // matter only when it is put into the target. Without an image the camera takes the direct
        // path below.
        GlTarget* image = profile || quads ? post_.Image(w, h) : nullptr;
        if (image) {
            glBindFramebuffer(GL_FRAMEBUFFER, image->framebuffer);
            glViewport(0, 0, w, h);
            Clear(*camera, world);
            GlPassTimes::Mark("b image clear");
            DrawCamera(*camera, world, w, h);
            // The target has to be bound again before Apply, as the camera was drawn into the
            // image. The quads follow Apply, so they lie over the finished picture and the effects
            // do not touch them.
            glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
            post_.Apply(profile ? *profile : kNoEffects, *camera, x, y, w, h);
            if (quads)
                for (const ScreenQuadRecord& quad : Graphics::frameScreenQuads())
                    if (quad.camera == camera)
                        screens_.Draw(quad, *camera, image->depth, x, y, w, h);
            continue;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        glViewport(x, y, w, h);
        // glClear ignores the viewport but keeps to the scissor rectangle; without it a camera on
        // one half of the screen would wipe the other half too.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        Clear(*camera, world);
        glDisable(GL_SCISSOR_TEST);
        DrawCamera(*camera, world, w, h);
    }
    if (screen) {
        sceneWidth_ = screen->width;
        sceneHeight_ = screen->height;
    }
    if (screen && screen != &frame) {
        // Scaled up under the canvases, which then draw at the frame's own size.
        // A filtered draw costs llvmpipe less than a scaling blit.
        glBindFramebuffer(GL_FRAMEBUFFER, frame.framebuffer);
        screens_.Stretch(screen->color, frame.width, frame.height);
    }
    // The last camera may have drawn into a render texture or a smaller viewport, so the whole
    // frame is bound again for what the caller draws next.
    glBindFramebuffer(GL_FRAMEBUFFER, frame.framebuffer);
    glViewport(0, 0, frame.width, frame.height);
    return screen != nullptr;
}

// Compares rectangles by their edges and needs `passes_` in drawing order. An equal rectangle
// hides, so of two full-size clearing cameras only the later is drawn. One later pass must cover
// the whole of this one: two that cover half each do not count.
bool GlSceneRenderer::HiddenByLater(size_t index) const {
    // A later camera that clears its colour over the whole of this one's viewport, in the same
    // target, replaces every pixel this one would draw (a menu's camera under the game's).
    const CameraPass& pass = passes_[index];
    for (size_t j = index + 1; j < passes_.size(); ++j) {
        const CameraPass& later = passes_[j];
        if (later.target == pass.target && later.clearsColour && later.x <= pass.x && later.y <= pass.y &&
            later.x + later.w >= pass.x + pass.w && later.y + later.h >= pass.y + pass.h)
            return true;
    }
    return false;
}

// Clears what the camera's flags ask for in the framebuffer now bound. The caller limits the area
// with the scissor; depth is cleared only while depth writes are on, which DrawCamera restores at
// its end.
void GlSceneRenderer::Clear(const Camera& camera, const RenderWorld& world) {
    GLbitfield clear = 0;
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color c = ClearColor(camera, world);
        glClearColor(c.r, c.g, c.b, c.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.clearFlags != CameraClearFlags::Nothing)
        clear |= GL_DEPTH_BUFFER_BIT;
    if (clear)
        glClear(clear);
}

// Sets the light and fog uniforms of a program already in use. The first directional light of the
// world is the sun; DrawCamera must pick the same one, or the shadows would fall from another
// light than the shading. With none the colour stays black, so the default direction lights
// nothing.
void GlSceneRenderer::SetLights(GlProgram& p, const Camera& camera, RenderWorld& world) {
    const RenderSettingsState& settings = world.renderSettings;
    p.Set("uAmbient", Rgb(settings.ambientLight) * settings.ambientIntensity);
    Vector3 direction(0.0f, -1.0f, 0.0f);
    Vector3 colour(0.0f);
    // The point lights are each draw's own (those reaching its box), set in DrawItem.
    for (Light* light : world.lights.Items())
        if (light->type == LightType::Directional) {
            direction = light->transform()->forward();
            colour = Rgb(light->color) * light->intensity;
            break;
        }
    p.Set("uLightDir", direction);
    p.Set("uLightColor", colour);
    int fog = 0;
    if (settings.fog)
        fog = settings.fogMode == FogMode::Linear ? 1 : settings.fogMode == FogMode::Exponential ? 2 : 3;
    p.Set("uFogMode", fog);
    p.Set("uFogColor", Rgb(settings.fogColor));
    p.Set("uFogDensity", settings.fogDensity);
    p.Set("uFogStart", settings.fogStartDistance);
    p.Set("uFogEnd", settings.fogEndDistance);
    p.Set("uCameraPos", camera.transform()->position());
}

// Draws one camera into the framebuffer and viewport already bound and cleared. The lists come
// first because the shadow map is made from the opaque one; the map comes before the uniforms
// because they need its matrix and size. Depth writes, blending and the depth test are put back at
// the end.
void GlSceneRenderer::DrawCamera(Camera& camera, RenderWorld& world, int /*width*/, int /*height*/) {
    const Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Frustum frustum = Frustum::FromMatrix(viewProj);
    const Vector3 eye = camera.transform()->position();
    const Vector3 forward = camera.transform()->forward();
    opaque_.clear();
    transparent_.clear();
    for (Renderer* renderer : world.renderers.Items()) {
        if (!Sees(camera.cullingMask, renderer->gameObject()->layer()) || !renderer->HasGeometry())
            continue;
        if (renderer->TypeOf().IsA(TrailRenderer::StaticType()))
            continue; // drawn with the particles
        const Bounds bounds = renderer->bounds();
        // Culled before the mesh and the material are looked at, so a renderer out of view costs
        // little more than this test.
        if (!frustum.Intersects(bounds))
            continue;
        Item item;
        item.renderer = renderer;
        if (renderer->TypeOf().IsA(SkinnedMeshRenderer::StaticType())) {
            item.mesh = meshes_.Skinned(static_cast<const SkinnedMeshRenderer&>(*renderer));
            item.skinned = true;
        } else if (auto* filter = renderer->gameObject()->GetComponent<MeshFilter>()) {
            item.mesh = meshes_.Get(filter->sharedMesh());
        }
        if (!item.mesh)
            continue;
        item.model = renderer->transform()->localToWorldMatrix();
        const auto& materials = renderer->sharedMaterials();
        // Only the first material counts, and it is used for the whole mesh.
        const Material* material = materials.empty() ? nullptr : materials.front().get();
        item.look = MaterialLook::Of(material);
        if (material && !item.look.texture)
            item.look.texture = channelMix_.AlbedoOf(*material);
        // Depth along the view direction, not the straight distance: from an eye at the origin
        // looking along z, a centre at (3, 0, 4) is 4 away, not 5.
        item.distance = glm::dot(bounds.center - eye, forward);
        (item.look.blended ? transparent_ : opaque_).push_back(std::move(item));
    }
    // Within a queue the nearest come first, so the depth test can reject what they cover before
    // it is shaded.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        return a.look.queue != b.look.queue ? a.look.queue < b.look.queue : a.distance < b.distance;
    });
    // Within a queue the farthest come first, because blending lays each item over what is already
    // there.
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        return a.look.queue != b.look.queue ? a.look.queue < b.look.queue : a.distance > b.distance;
    });

    const Light* sun = nullptr;
    for (Light* light : world.lights.Items())
        if (light->type == LightType::Directional) {
            sun = light;
            break;
        }
    GlPassTimes::Mark("c culling");
    // DrawShadows stands last so that the map is drawn only when all the cheaper conditions hold.
    // It also returns whether the map was made, so a failure means drawing without shadows.
    const bool shadows = sun && !opaque_.empty() && sun->shadows != LightShadows::None && sun->shadowStrength > 0.0f &&
                         QualitySettings::shadows() != ShadowQuality::Disable && DrawShadows(*sun, camera);
    GlPassTimes::Mark("d shadow map");

    // Each variant the camera's draws use gets its uniforms when first put in use.
    ++cameraStamp_;
    // Must be filled, like `frameSwitches_` below, before the first DrawItem: SetCameraUniforms
    // reads both when a variant is first used for this camera.
    drawing_ = DrawingCamera{&camera, &world, viewProj, shadows ? sun : nullptr};
    frameSwitches_ = 0;
    if (shadows) {
        frameSwitches_ |= kSceneShadows;
        // At the lowest resolution a texel is already as wide as the four taps would blur.
        if (sun->shadows == LightShadows::Soft && QualitySettings::shadows() == ShadowQuality::All &&
            QualitySettings::shadowResolution() != ShadowResolution::Low)
            frameSwitches_ |= kSceneSoftShadows;
    }
    pointCount_ = 0;
    // Any light that is not directional is taken as a point light. The first kPointLights in the
    // world's order are kept and the rest dropped, whatever their distance.
    for (Light* light : world.lights.Items())
        if (light->type != LightType::Directional && pointCount_ < GlShaders::kPointLights)
            points_[static_cast<size_t>(pointCount_++)] = PointLight{
                light->transform()->position(), Rgb(light->color) * light->intensity, light->range};
    if (world.renderSettings.fog)
        frameSwitches_ |= FogSwitch(world.renderSettings.fogMode);
    // A value no draw's key takes, so the first item always puts its program in use. Without it a
    // key equal to the previous camera's would skip that step and draw with the canvas program
    // DrawParticles left behind.
    programKey_ = ~0u;
    // Unit 1 keeps the shadow map for all the draws that follow; unit 0 is made active again
    // because the items' textures are bound there.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadow_.depthTexture() : 0);
    glActiveTexture(GL_TEXTURE0);
    // Meshes are wound for a left-handed view; both sides are drawn, so winding never hides one.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    BeginDraws();
    // Items that only cast shadows had to be in this list for DrawShadows, and are passed over
    // here.
    for (const Item& item : opaque_)
        if (item.renderer->shadowCastingMode != ShadowCastingMode::ShadowsOnly)
            DrawItem(item, shadows);
    EndDraws();
    GlPassTimes::Mark("e opaque");
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still tested against the opaque depth but do not write their own, so
    // one cannot cut out another drawn after it. They are drawn without shadows.
    glDepthMask(GL_FALSE);
    BeginDraws();
    for (const Item& item : transparent_)
        DrawItem(item, false);
    EndDraws();
    // Runs under the blending and depth state set above, which the batch does not set itself.
    DrawParticles(camera, world, viewProj);
    GlPassTimes::Mark("f transparent");
    // Needed before the next camera: a depth clear does nothing while depth writes are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

// Draws the sun's map from the opaque items and returns whether it was made. It runs after the
// camera's target was bound and cleared, so the framebuffer and viewport are saved here and put
// back afterwards. Casters are split into still and moving ones for the map to treat apart.
bool GlSceneRenderer::DrawShadows(const Light& sun, const Camera& camera) {
    GLint framebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A caster is still once it has stood where it is for a while (one that moves in some frames
    // and not others would change the still set each time); a skinned one bends each frame.
    // Which is which only decides what the map keeps, never what it shows.
    stillCasters_.clear();
    movingCasters_.clear();
    // The previous call's places become the ones to compare with, and the new list starts empty. A
    // renderer left out of one call is thereby forgotten and starts counting from 0 again.
    std::swap(casterPlaces_, lastCasterPlaces_);
    casterPlaces_.clear();
    // Casters out of the camera's view are left out: their shadows rarely reach into it.
    for (const Item& item : opaque_) {
        // Cutouts cast no shadow at all, nor do renderers whose casting is off.
        if (item.renderer->shadowCastingMode == ShadowCastingMode::Off || item.look.alphaCutoff > 0.0f)
            continue;
        const ShadowCaster caster{item.model, item.mesh->vao, item.mesh->indexCount, item.mesh->version};
        const auto before = lastCasterPlaces_.find(item.renderer);
        CasterPlace& place = casterPlaces_[item.renderer];
        place.model = item.model;
        // The matrices must match exactly. A caster seen for the first time has 0, in the same
        // place at the next call 1, and any move sets it back to 0.
        place.stillFrames = before != lastCasterPlaces_.end() && before->second.model == item.model
                                ? before->second.stillFrames + 1
                                : 0;
        const bool still = !item.skinned && place.stillFrames >= kStillFrames;
        (still ? stillCasters_ : movingCasters_).push_back(caster);
    }
    // In an order of their own, not the view's by distance, which ties may swap from frame to
    // frame: the depth kept is the nearest in any order.
    std::sort(stillCasters_.begin(), stillCasters_.end(), CasterOrder);
    const Transform& eye = *camera.transform();
    // The shadow distance is capped at 60, however far the quality settings reach.
    const bool made = shadow_.Draw(sun.transform()->forward(), eye.position(), eye.forward(),
                                   std::min(QualitySettings::shadowDistance(), 60.0f),
                                   GlShadowMap::SizeFor(QualitySettings::shadowResolution()), stillCasters_,
                                   movingCasters_);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return made;
}

// Sets what all draws of one camera share. Uniforms stay with their program, so DrawItem calls
// this once for each variant a camera uses, not for each item.
void GlSceneRenderer::SetCameraUniforms(GlProgram& p) {
    p.Set("uViewProj", drawing_.viewProj);
    p.Set("uTexture", 0);
    // Always unit 1: two sampler types on one unit make every draw fail.
    p.Set("uShadowMap", 1);
    if (const Light* sun = drawing_.shadowingSun) {
        p.Set("uWorldToShadow", shadow_.worldToMap());
        p.Set("uShadowStrength", std::clamp(sun->shadowStrength, 0.0f, 1.0f));
        // One and a half texels in the map's 0..1 coordinates for soft shadows, about 0.0015 at a
        // size of 1024; hard ones get 0. The max avoids a division by zero.
        const float texels = (frameSwitches_ & kSceneSoftShadows) != 0 ? 1.5f : 0.0f;
        p.Set("uShadowTexel", texels / static_cast<float>(std::max(shadow_.size(), 1)));
    }
    SetLights(p, *drawing_.camera, *drawing_.world);
}

// Writes the lights that touch the box to the front of the three arrays and returns their number.
// The arrays need room for kPointLights entries. For a box from -1 to 1 on each axis and a light
// at (4, 0, 0) with range 2, the nearest point is (1, 0, 0): the gap of 3 exceeds the reach of
// 2.003, so it is left out. A light inside the box has a gap of 0.
int GlSceneRenderer::PointLightsReaching(const Bounds& bounds, Vector3* pos, Vector3* colour,
                                         float* range) const {
    int count = 0;
    for (int i = 0; i < pointCount_; ++i) {
        const PointLight& light = points_[static_cast<size_t>(i)];
        // A light lends nothing beyond its range (its fall-off is zero there), so one whose
        // sphere misses the box is left out of the draw; the margin covers the box's rounding.
        const Vector3 nearest = glm::clamp(light.position, bounds.min(), bounds.max());
        const float reach = light.range * 1.001f + 0.001f;
        const Vector3 gap = nearest - light.position;
        if (glm::dot(gap, gap) > reach * reach)
            continue;
        pos[count] = light.position;
        colour[count] = light.colour;
        range[count] = light.range;
        ++count;
    }
    return count;
}

// Brings GL and the bound* records to the same known state. DrawItem compares with these records
// and skips what they say is set, so a stale one, after the shadow map or the batch has bound
// things of its own, would draw with the wrong texture or mesh.
void GlSceneRenderer::BeginDraws() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    boundTexture_ = boundVao_ = 0;
    glDisable(GL_CULL_FACE);
    boundWinding_ = 0;
    // The view's own mirroring (a view space that looks down -z flips the world's handedness).
    const float view = glm::determinant(glm::mat3(drawing_.camera->worldToCameraMatrix()));
    viewWinding_ = view < 0.0f ? 1 : -1;
}

void GlSceneRenderer::EndDraws() {
    // The vertex array left bound would take the next element buffer bound outside it.
    glBindVertexArray(0);
    boundVao_ = 0;
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    boundWinding_ = 0;
}

// Draws one item with the program variant that has just the switches it needs. It must run between
// BeginDraws and EndDraws, after DrawCamera has set the camera's state.
void GlSceneRenderer::DrawItem(const Item& item, bool shadows) {
    const bool cutout = item.look.alphaCutoff > 0.0f;
    const bool shadowed = shadows && item.renderer->receiveShadows;
    // Unlit items get neither light nor shadow switches, so they share fewer variants. A lit,
    // textured item under linear fog with no point light in reach has the key kSceneLit |
    // kSceneTextured | kSceneFogLinear.
    unsigned key = (cutout ? kSceneCutout : 0u) | (item.look.texture ? kSceneTextured : 0u) |
                   (frameSwitches_ & kSceneFogs);
    Vector3 pointPos[GlShaders::kPointLights];
    Vector3 pointColour[GlShaders::kPointLights];
    float pointRange[GlShaders::kPointLights];
    int points = 0;
    if (item.look.lit) {
        points = pointCount_ > 0
                     ? PointLightsReaching(item.renderer->bounds(), pointPos, pointColour, pointRange)
                     : 0;
        key |= kSceneLit | (points > 0 ? kScenePointLights : 0u) |
               (shadowed ? frameSwitches_ & (kSceneShadows | kSceneSoftShadows) : 0u);
    }
    // Neighbouring items with the same key keep the program in use.
    if (key != programKey_) {
        bool fresh = false;
        program_ = &shaders_.scene.Use(key, cameraStamp_, fresh);
        if (fresh)
            SetCameraUniforms(*program_);
        programKey_ = key;
    }
    GlProgram& p = *program_;
    // Shadows, lighting and texture are given as uniforms although the key already holds them:
    // when the full program stands in for a refused variant, these are what switch the unused
    // parts off.
    p.Set("uShadows", shadowed ? 1 : 0);
    p.Set("uPointCount", points);
    if (points > 0) {
        glUniform3fv(p.Uniform("uPointPos"), points, &pointPos[0].x);
        glUniform3fv(p.Uniform("uPointColor"), points, &pointColour[0].x);
        glUniform1fv(p.Uniform("uPointRange"), points, pointRange);
    }
    p.Set("uModel", item.model);
    // The inverse transpose keeps normals perpendicular to their surface when the model scales
    // unevenly: a scale of (2, 1, 1) becomes (0.5, 1, 1) for normals.
    p.Set("uNormalMatrix", Matrix4x4(glm::inverseTranspose(glm::mat3(item.model))));
    p.Set("uColor", item.look.color);
    p.Set("uLit", item.look.lit ? 1 : 0);
    p.Set("uEmission", item.look.emission);
    p.Set("uAlphaCutoff", item.look.alphaCutoff);
    p.Set("uHasTexture", item.look.texture ? 1 : 0);
    p.Set("uTexST", item.look.textureST);
    // Bound only when they change: each change makes the driver check its state again.
    const GLuint texture = textures_.Get(item.look.texture);
    if (texture != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture_ = texture;
    }
    // The inward faces of a closed mesh lie behind its outward ones and are left out; which way
    // the outward ones wind on screen follows the mesh, a mirroring model and the view.
    int winding = 0;
    // Cutouts and blended items let their far side show through, so both sides are drawn, as they
    // are for a mesh that has no closed winding.
    if (item.mesh->closedWinding != 0 && !cutout && !item.look.blended) {
        const float model = glm::determinant(glm::mat3(item.model));
        // Each mirroring flips the sign: a closed winding of 1 under a model mirrored on one axis,
        // with a view winding of 1, gives -1, and clockwise faces become the front. A model
        // flattened to zero volume has no usable sign, so nothing is culled.
        winding = model == 0.0f ? 0 : item.mesh->closedWinding * (model > 0.0f ? 1 : -1) * viewWinding_;
    }
    if (winding != boundWinding_) {
        if (winding == 0) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(winding > 0 ? GL_CCW : GL_CW);
        }
        boundWinding_ = winding;
    }
    if (item.mesh->vao != boundVao_) {
        glBindVertexArray(item.mesh->vao);
        boundVao_ = item.mesh->vao;
    }
    // The null pointer is an offset of 0 into the element buffer the bound vertex array remembers.
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    GlPassTimes::CountDraw(item.mesh->indexCount);
    ++draws_;
}

// Draws particles, then trails, through the quad batch. A particle stores nothing but its
// remaining life: its direction, place and colour are worked out again in each call from that life
// and the system's settings.
void GlSceneRenderer::DrawParticles(const Camera& camera, RenderWorld& world, const Matrix4x4& viewProj) {
    const Transform& eye = *camera.transform();
    const Vector3 right = eye.right();
    const Vector3 up = eye.up();
    bool begun = false;
    // Puts the canvas program in use at the first quad source found, so a camera that sees no
    // particles or trails makes no switch.
    auto begin = [&] {
        if (!begun) {
            batch_.Begin(shaders_.canvas, viewProj);
            begun = true;
        }
    };
    for (ParticleSystem* system : world.particleSystems.Items()) {
        const auto& lives = system->particleLifetimes();
        if (lives.empty() || !Sees(camera.cullingMask, system->gameObject()->layer()))
            continue;
        begin();
        batch_.SetSoftDot(true);
        const Transform& at = *system->transform();
        const ParticleMainModule& main = system->main;
        // Kept above zero because the fade below divides by it.
        const float lifetime = std::max(main.startLifetime, 0.001f);
        const float half = main.startSize * 0.5f;
        const float spread = system->shape.angle * std::numbers::pi_v<float> / 180.0f;
        uint32_t previousKey = 0;
        uint32_t repeat = 0;
        for (float life : lives) {
            const float age = lifetime - life;
            // Known by when it was born in the cycle, so it keeps its way out from frame to frame.
            const uint32_t key = static_cast<uint32_t>(std::lround((system->time() - age + 1000.0f) * 1000.0f));
            // Particles born at the same moment share a key, so a run of equal keys is numbered 0,
            // 1, 2 to send them different ways. Only neighbours in the list are compared.
            repeat = key == previousKey ? repeat + 1 : 0;
            previousKey = key;
            const uint32_t seed = key * 31u + repeat * 7919u;
            const float a = 2.0f * std::numbers::pi_v<float> * Hash01(seed);
            Vector3 local;
            if (system->shape.shapeType == ParticleShapeType::Cone) {
                const float tilt = spread * Hash01(seed + 1);
                local = Vector3(std::sin(tilt) * std::cos(a), std::sin(tilt) * std::sin(a), std::cos(tilt));
            } else {
                // Picking z evenly in -1..1 spreads directions evenly over a sphere; picking the
                // angle evenly would crowd them at the poles. The max guards the root against
                // rounding below zero.
                const float z = 2.0f * Hash01(seed + 1) - 1.0f;
                const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
                local = Vector3(r * std::cos(a), r * std::sin(a), z);
                if (system->shape.shapeType == ParticleShapeType::Hemisphere)
                    local.z = std::abs(local.z);
            }
            // Starts a tenth of the shape's radius out along the direction, then moves in a
            // straight line at the start speed.
            const Vector3 centre = at.TransformPoint(local * system->shape.radius * 0.1f) +
                                   at.TransformDirection(local) * main.startSpeed * age;
            Color colour = main.startColor;
            // Fades evenly to nothing: with 0.5 left of a lifetime of 2 the alpha is a quarter of
            // the start colour's.
            colour.a *= std::clamp(life / lifetime, 0.0f, 1.0f);
            // Built from the camera's own right and up, so the quad always faces it.
            const Vector3 r = right * half, u = up * half;
            batch_.Add(QuadCorners{centre - r - u, centre - r + u, centre + r + u, centre + r - u},
                       Vector4(0, 0, 1, 1), colour, textures_.White());
        }
    }
    // Trails are drawn as plain quads. The change also draws the waiting particles, so they come
    // out before the trails.
    batch_.SetSoftDot(false);
    for (Renderer* renderer : world.renderers.Items()) {
        if (!renderer->TypeOf().IsA(TrailRenderer::StaticType()) ||
            !Sees(camera.cullingMask, renderer->gameObject()->layer()))
            continue;
        const auto& trail = static_cast<const TrailRenderer&>(*renderer);
        if (trail.positionCount() < 2)
            continue;
        begin();
        const auto& materials = trail.sharedMaterials();
        const MaterialLook look = MaterialLook::Of(materials.empty() ? nullptr : materials.front().get());
        const GLuint texture = textures_.Get(look.texture);
        const float half = 0.5f * trail.widthMultiplier;
        for (int i = 0; i + 1 < trail.positionCount(); ++i) {
            const Vector3 p0 = trail.GetPosition(i), p1 = trail.GetPosition(i + 1);
            // Square to both the segment and the line of sight, which turns the flat ribbon
            // towards the camera.
            Vector3 side = glm::cross(p1 - p0, eye.position() - p0);
            const float length = glm::length(side);
            // The cross product vanishes when two points coincide or the segment points straight
            // at the eye; dividing by it would give broken corners.
            if (length < 1e-6f)
                continue;
            side *= half / length;
            // The texture runs along the trail by position number, not by length: with 5 positions
            // each segment takes a quarter of it.
            const float v0 = static_cast<float>(i) / static_cast<float>(trail.positionCount() - 1);
            const float v1 = static_cast<float>(i + 1) / static_cast<float>(trail.positionCount() - 1);
            batch_.Add(QuadCorners{p0 - side, p1 - side, p1 + side, p0 + side},
                       QuadUvs{Vector2(0, v0), Vector2(0, v1), Vector2(1, v1), Vector2(1, v0)}, look.color, texture);
        }
    }
    // Draws the rest now, while DrawCamera's blending and depth state still holds.
    if (begun)
        batch_.End();
}

} // namespace engine::gl
