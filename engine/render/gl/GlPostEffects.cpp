#include "engine/render/gl/GlPostEffects.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {

constexpr const char* kVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    // One triangle over the whole viewport, made from the vertex number alone.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Gathers the glow once, at a quarter of the image's size: the bright parts of the blurred
// levels, the wider ones fainter, so the glow falls off away from what shines.
constexpr const char* kGlowFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uGlow;
uniform int uLevels;
uniform float uThreshold;
uniform float uKnee;
out vec4 fragColor;

// The brightest a pixel counts for in the glow: a light's hot spot glows as a bright surface
// does instead of flooding the screen around it.
const float kBloomInput = 4.0;

vec3 Bright(vec3 c) {
    c = min(c, vec3(kBloomInput));
    float b = max(c.r, max(c.g, c.b));
    float soft = clamp(b - uThreshold + uKnee, 0.0, 2.0 * uKnee);
    soft = soft * soft / (4.0 * uKnee + 0.00001);
    return c * max(soft, b - uThreshold) / max(b, 0.00001);
}

void main() {
    vec3 glow = vec3(0.0);
    float weights = 0.0;
    for (int level = 0; level < uLevels; ++level) {
        float w = 1.0 / float(level + 1);
        glow += Bright(textureLod(uGlow, vUv, float(level)).rgb) * w;
        weights += w;
    }
    fragColor = vec4(glow / weights, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec2 vUv;
uniform sampler2D uImage;
uniform sampler2D uGlow;
uniform ivec2 uOrigin;
uniform float uAspect;
uniform int uGrading;
uniform float uExposure;
uniform vec3 uFilter;
uniform vec3 uBalance;
uniform float uContrast;
uniform float uBrightness;
uniform float uSaturation;
uniform int uBloom;
uniform float uBloomIntensity;
uniform vec3 uBloomColor;
uniform int uToneMap;
uniform float uFringe;
uniform int uVignette;
uniform vec3 uVignetteColor;
uniform vec2 uVignetteCenter;
uniform float uVignetteIntensity;
uniform float uVignetteSmoothness;
uniform float uVignetteRoundness;
uniform int uVignetteRounded;
out vec4 fragColor;

// Below the knee colours pass unchanged; above it their brightest channel rolls off towards 1
// without reaching it and the others keep their share of it, so a sunlit white surface keeps its
// shading and a brightly lit coloured one keeps its colour (rolling each channel off alone would
// wash sand, pink grass and Reduze's fabrics under a lamp out to white). Only light far beyond
// the screen's range, a lamp or a glowing orb, turns white as it would on film.
const float kToneKnee = 0.7;
const float kWhiteningLight = 4.0; // light beyond 1 that is half whitened

vec3 ToneMap(vec3 c) {
    float peak = max(c.r, max(c.g, c.b));
    if (peak <= kToneKnee)
        return c;
    float t = (peak - kToneKnee) / (1.0 - kToneKnee);
    float mapped = kToneKnee + (1.0 - kToneKnee) * t / (1.0 + t);
    float over = max(peak - 1.0, 0.0);
    return mix(c * (mapped / peak), vec3(mapped), over / (over + kWhiteningLight));
}

void main() {
    vec3 c;
#ifdef FRINGE
    if (uFringe > 0.0) {
        vec2 shift = (vUv - 0.5) * uFringe * 0.02;
        c = vec3(texture(uImage, vUv - shift).r, texture(uImage, vUv).g, texture(uImage, vUv + shift).b);
    } else {
        c = texture(uImage, vUv).rgb;
    }
#else
    // The image is the viewport's size: each pixel reads its own texel, unfiltered.
    c = texelFetch(uImage, ivec2(gl_FragCoord.xy) - uOrigin, 0).rgb;
#endif
#ifdef BLOOM
    if (uBloom != 0)
        c += texture(uGlow, vUv).rgb * uBloomIntensity * uBloomColor;
#endif
#ifdef GRADING
    if (uGrading != 0) {
        c *= uExposure * uFilter * uBalance;
        c = (c - 0.5) * uContrast + 0.5 + uBrightness;
        float luma = dot(max(c, 0.0), vec3(0.2126, 0.7152, 0.0722));
        c = mix(vec3(luma), c, uSaturation);
    }
#endif
    c = max(c, 0.0);
#ifdef TONE_MAP
    if (uToneMap != 0)
        c = ToneMap(c);
#endif
#ifdef VIGNETTE
    if (uVignette != 0) {
        vec2 d = abs(vUv - uVignetteCenter) * uVignetteIntensity;
        if (uVignetteRounded != 0)
            d.x *= uAspect;
        d = pow(clamp(d, 0.0, 1.0), vec2(uVignetteRoundness));
        float keep = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), uVignetteSmoothness);
        c *= mix(uVignetteColor, vec3(1.0), keep);
    }
#endif
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

bool GradingChanges(const ColorGradingSettings& g) {
    const Color& f = g.colorFilter;
    return g.enabled && (g.postExposure != 0.0f || g.temperature != 0.0f || g.tint != 0.0f || g.contrast != 0.0f ||
                         g.brightness != 0.0f || g.saturation != 0.0f || f.r != 1.0f || f.g != 1.0f || f.b != 1.0f);
}

// Grading in the high range keeps the image's light above 1 and maps it into the screen's range.
bool ToneMaps(const ColorGradingSettings& g) {
    return g.enabled && g.gradingMode == GradingMode::HighDefinitionRange;
}

bool BloomChanges(const BloomSettings& b) {
    return b.enabled && b.intensity > 0.0f;
}

bool VignetteChanges(const VignetteSettings& v) {
    return v.enabled && v.intensity > 0.0f;
}

bool FringeChanges(const ChromaticAberrationSettings& c) {
    return c.enabled && c.intensity > 0.0f;
}

} // namespace

bool GlPostEffects::GlowChain::Ensure(int imageWidth, int imageHeight) {
    const int w = std::max(1, imageWidth / 2), h = std::max(1, imageHeight / 2);
    if (texture != 0 && width == w && height == h)
        return true;
    Destroy();
    width = w;
    height = h;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    int lw = w, lh = h;
    for (levels = 0; levels < kGlowLevels; ++levels) {
        glTexImage2D(GL_TEXTURE_2D, levels, GL_RGBA16F, lw, lh, 0, GL_RGBA, GL_FLOAT, nullptr);
        if (lw == 1 && lh == 1) {
            ++levels;
            break;
        }
        lw = std::max(1, lw / 2);
        lh = std::max(1, lh / 2);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(levels, framebuffers.data());
    bool complete = true;
    for (int level = 0; level < levels; ++level) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[static_cast<size_t>(level)]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete)
        Destroy();
    return complete;
}

void GlPostEffects::GlowChain::Destroy() {
    if (levels > 0)
        glDeleteFramebuffers(levels, framebuffers.data());
    if (texture)
        glDeleteTextures(1, &texture);
    framebuffers = {};
    texture = 0;
    width = height = levels = 0;
}

bool GlPostEffects::BuildGlow(Slot& slot, const BloomSettings& bloom) {
    GlowChain& glow = slot.glow;
    // The target the pass writes into; making the glow's buffers binds others.
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    const bool made =
        glow.Ensure(slot.image.width, slot.image.height) &&
        slot.gathered.Ensure(std::max(1, slot.image.width / 4), std::max(1, slot.image.height / 4), GL_RGBA16F);
    if (!made) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
        return false;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, slot.image.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, glow.framebuffers[0]);
    glBlitFramebuffer(0, 0, slot.image.width, slot.image.height, 0, 0, glow.width, glow.height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    int w = glow.width, h = glow.height;
    for (int level = 1; level < glow.levels; ++level) {
        const int lw = std::max(1, w / 2), lh = std::max(1, h / 2);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, glow.framebuffers[static_cast<size_t>(level - 1)]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, glow.framebuffers[static_cast<size_t>(level)]);
        glBlitFramebuffer(0, 0, w, h, 0, 0, lw, lh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        w = lw;
        h = lh;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);

    glBindFramebuffer(GL_FRAMEBUFFER, slot.gathered.framebuffer);
    glViewport(0, 0, slot.gathered.width, slot.gathered.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    GlProgram& p = glowProgram_;
    p.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glow.texture);
    p.Set("uGlow", 0);
    // Diffusion (1..10) spreads the glow over more of the blurred levels.
    p.Set("uLevels", std::clamp(static_cast<int>(std::lround(bloom.diffusion * 0.6f)), 1, glow.levels));
    // The image is kept in HDR, so a threshold above 1 lets only emissive and bright lit parts glow.
    p.Set("uThreshold", bloom.threshold);
    p.Set("uKnee", std::max(bloom.threshold * bloom.softKnee, 0.0001f));
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
    return true;
}

GlPostEffects::~GlPostEffects() {
    for (Slot& slot : slots_) {
        slot.image.Destroy();
        slot.glow.Destroy();
        slot.gathered.Destroy();
    }
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
}

bool GlPostEffects::Init(std::string& error) {
    if (!program_.Init("post", kVertex, kFragment, {"FRINGE", "BLOOM", "GRADING", "TONE_MAP", "VIGNETTE"},
                       error) ||
        !glowProgram_.Build("glow", kVertex, kGlowFragment, error))
        return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

bool GlPostEffects::Changes(const PostProcessProfile& profile) {
    return GradingChanges(profile.colorGrading) || ToneMaps(profile.colorGrading) || BloomChanges(profile.bloom) ||
           VignetteChanges(profile.vignette) || FringeChanges(profile.chromaticAberration);
}

void GlPostEffects::BeginFrame() {
    // Volumes come and go with scenes only; a search of the scene every half second is enough,
    // and holding the profile keeps it valid when its volume goes in between.
    if (frames_++ % 30 != 0)
        return;
    profile_.reset();
    float best = 0.0f;
    for (PostProcessVolume* volume : FindObjectsOfType<PostProcessVolume>()) {
        if (!volume->enabled() || !volume->isGlobal || !(volume->weight > 0.0f) || !volume->profile)
            continue;
        if (!profile_ || volume->priority > best) {
            profile_ = volume->profile;
            best = volume->priority;
        }
    }
}

const PostProcessProfile* GlPostEffects::ProfileFor(const Camera& camera) const {
    if (!profile_ || !Changes(*profile_))
        return nullptr;
    const auto* layer = camera.gameObject()->GetComponent<PostProcessLayer>();
    return layer && layer->enabled() ? profile_.get() : nullptr;
}

GlTarget* GlPostEffects::Image(int width, int height) {
    Slot* slot = nullptr;
    for (Slot& s : slots_)
        if (s.image.framebuffer != 0 && s.image.width == width && s.image.height == height)
            slot = &s;
    if (!slot) {
        slot = &slots_[0];
        for (Slot& s : slots_)
            if (s.lastUsed < slot->lastUsed)
                slot = &s;
    }
    slot->lastUsed = frames_;
    current_ = nullptr;
    if (!slot->image.Ensure(width, height, GL_RGBA16F))
        return nullptr;
    current_ = slot;
    return &slot->image;
}

void GlPostEffects::Apply(const PostProcessProfile& profile, int x, int y, int w, int h) {
    if (!current_)
        return;
    Slot& slot = *current_;
    const BloomSettings& bloom = profile.bloom;
    const bool glow = BloomChanges(bloom) && BuildGlow(slot, bloom);
    const ColorGradingSettings& g = profile.colorGrading;
    const ChromaticAberrationSettings& fringe = profile.chromaticAberration;
    const VignetteSettings& v = profile.vignette;
    const unsigned key = (FringeChanges(fringe) ? 1u : 0u) | (glow ? 2u : 0u) |
                         (GradingChanges(g) ? 4u : 0u) | (ToneMaps(g) ? 8u : 0u) |
                         (VignetteChanges(v) ? 16u : 0u);
    bool fresh = false;
    GlProgram& p = program_.Use(key, 0, fresh);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glow ? slot.gathered.color : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, slot.image.color);
    p.Set("uImage", 0);
    p.Set("uGlow", 1);
    glUniform2i(p.Uniform("uOrigin"), x, y);
    p.Set("uAspect", static_cast<float>(w) / static_cast<float>(std::max(h, 1)));

    p.Set("uGrading", GradingChanges(g) ? 1 : 0);
    p.Set("uExposure", std::exp2(g.postExposure));
    p.Set("uFilter", Vector3(g.colorFilter.r, g.colorFilter.g, g.colorFilter.b));
    // Temperature warms (red up, blue down) and tint greens or purples, each -100..100.
    const float warm = std::clamp(g.temperature, -100.0f, 100.0f) / 200.0f;
    const float tint = std::clamp(g.tint, -100.0f, 100.0f) / 200.0f;
    p.Set("uBalance", Vector3(1.0f + warm, 1.0f - tint, 1.0f - warm));
    p.Set("uToneMap", ToneMaps(g) ? 1 : 0);
    p.Set("uContrast", std::max(0.0f, 1.0f + g.contrast / 100.0f));
    p.Set("uBrightness", g.brightness / 100.0f);
    p.Set("uSaturation", std::max(0.0f, 1.0f + g.saturation / 100.0f));

    p.Set("uBloom", glow ? 1 : 0);
    p.Set("uBloomIntensity", bloom.intensity);
    p.Set("uBloomColor", Vector3(bloom.color.r, bloom.color.g, bloom.color.b));

    p.Set("uFringe", FringeChanges(fringe) ? std::min(fringe.intensity, 2.0f) : 0.0f);

    p.Set("uVignette", VignetteChanges(v) ? 1 : 0);
    p.Set("uVignetteColor", Vector3(v.color.r, v.color.g, v.color.b));
    p.Set("uVignetteCenter", v.center);
    p.Set("uVignetteIntensity", std::clamp(v.intensity, 0.0f, 1.0f) * 1.5f);
    p.Set("uVignetteSmoothness", std::max(std::clamp(v.smoothness, 0.01f, 1.0f) * 5.0f, 0.01f));
    // Roundness 1 is an ellipse; lower values push the dark into the corners.
    p.Set("uVignetteRoundness", 1.0f + (1.0f - std::clamp(v.roundness, 0.0f, 1.0f)) * 5.0f);
    p.Set("uVignetteRounded", v.rounded ? 1 : 0);

    glViewport(x, y, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

} // namespace engine::gl
