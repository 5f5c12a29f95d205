#include "engine/render/gl/GlPostEffects.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/gl/GlPassTimes.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <vector>

namespace engine::gl {

namespace {

/// Puts back, when it goes, the draw framebuffer bound when it was made: each pass draws into its
/// own target and leaves the frame's as it found it, whichever way it returns.
class KeepDrawFramebuffer {
public:
    KeepDrawFramebuffer() { glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn_); }
    ~KeepDrawFramebuffer() { glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn_)); }
    KeepDrawFramebuffer(const KeepDrawFramebuffer&) = delete;
    KeepDrawFramebuffer& operator=(const KeepDrawFramebuffer&) = delete;

private:
    GLint drawn_ = 0;
};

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

// The half-size pass: what the full-size pass reads filtered, worked out for a quarter of its
// pixels. Ambient occlusion (in alpha): each pixel's place in view space from the depth, its
// surface's normal from its neighbours', and the share of a small disc of samples around it that
// stands above that surface within the radius (a crease, a foot on the ground, the foot of a
// wall); flat ground and open sky keep all their light. Depth of field's out-of-focus colour (in
// rgb): the image's blurred levels, the wider the further from the focus, read at the level the
// pixel's distance asks. That read has a level of its own in every pixel; here it is paid a
// quarter as often, and the full pass mixes it in by its own depth with one filtered read that
// carries the occlusion too.
constexpr const char* kHalfFragment = R"(
in vec2 vUv;
uniform sampler2D uDepth;
uniform sampler2D uLevels;
uniform mat4 uInvProj;
uniform vec2 uRadiusUv; // the radius across the image, in its width and height, one unit away
uniform float uRadius;
uniform float uIntensity;
uniform int uSamples;
uniform vec2 uTaps[12]; // the disc's samples, a spiral out to its edge (OcclusionTaps)
uniform vec4 uDistanceZ; // the inverse projection's rows for z and w: the distance of a depth
uniform vec4 uDistanceW;
uniform float uFocusDistance;
uniform float uFocusScale; // blur radius in pixels at 1 - focus / distance = 1
uniform float uFocusLimit;
out vec4 fragColor;

vec3 ViewAt(vec2 uv) {
    // Read at level 0 by name: past the sky's early leave the implicit level is not defined.
    vec4 v = uInvProj * vec4(uv * 2.0 - 1.0, textureLod(uDepth, uv, 0.0).r * 2.0 - 1.0, 1.0);
    return v.xyz / v.w;
}

void main() {
    float depth = textureLod(uDepth, vUv, 0.0).r;
    fragColor = vec4(0.0, 0.0, 0.0, 1.0);
#ifdef FOCUS
    vec4 ndc = vec4(vUv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    float distance = dot(uDistanceZ, ndc) / dot(uDistanceW, ndc); // view space looks along +z
    float blur = min(uFocusScale * abs(1.0 - uFocusDistance / max(distance, 0.001)), uFocusLimit);
    fragColor.rgb = textureLod(uLevels, vUv, max(log2(max(blur, 1.0)), 0.0)).rgb;
#endif
#ifdef OCCLUSION
    vec3 p = ViewAt(vUv);
    vec3 n = normalize(cross(dFdx(p), dFdy(p)));
    if (dot(n, p) > 0.0)
        n = -n; // towards the eye
    // The sky keeps all its light: its pixels take no samples (the normal above is taken first,
    // while every pixel of a block still runs, so its derivatives stay defined).
    if (depth < 0.99999) {
        vec2 reach = uRadiusUv / max(p.z, 0.001);
        float occluded = 0.0;
        for (int i = 0; i < uSamples; ++i) {
            vec3 v = ViewAt(vUv + uTaps[i] * reach) - p;
            float l = length(v);
            occluded += max(dot(v, n) / max(l, 0.0001) - 0.1, 0.0) * max(1.0 - l * l / (uRadius * uRadius), 0.0);
        }
        fragColor.a = clamp(1.0 - uIntensity * 2.0 * occluded / float(uSamples), 0.0, 1.0);
    }
#endif
}
)";

// The full-screen triangle of the post pass. What the pass works out from a pixel's depth is
// linear in its place on the screen but for the depth's own term, so that part is taken at the
// corners and interpolated (exactly: the triangle is flat) instead of by a matrix in every pixel.
constexpr const char* kPostVertex = R"(#version 330 core
uniform mat4 uReproject;
uniform vec4 uDistanceZ;
uniform vec4 uDistanceW;
out vec2 vUv;
out vec4 vBefore; // the camera's last view of the point on the near plane's depth 0
out vec2 vDistance; // the distance's numerator and denominator at depth 0
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    vec4 ndc = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
    vBefore = uReproject * ndc;
    vDistance = vec2(dot(uDistanceZ, ndc), dot(uDistanceW, ndc));
    gl_Position = ndc;
}
)";

constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vBefore;
in vec2 vDistance;
uniform sampler2D uImage;
uniform sampler2D uGlow;
uniform sampler2D uDepth;
uniform sampler2D uHalf; // the half-size pass's: depth of field's colour, occlusion in alpha
uniform ivec2 uOrigin;
uniform vec4 uDistanceZ; // the inverse projection's rows for z and w: the distance of a depth
uniform vec4 uDistanceW;
uniform float uFocusDistance;
uniform float uFocusScale; // blur radius in pixels at 1 - focus / distance = 1
uniform float uFocusLimit;
uniform mat4 uReproject;
uniform float uShutter;
uniform float uMaxMotion;
uniform int uMotionTaps;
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

// The distance in front of the eye of what the pixel shows (view space looks along +z).
float DistanceAt(float depth) {
    float z = depth * 2.0 - 1.0;
    return (vDistance.x + z * uDistanceZ.z) / (vDistance.y + z * uDistanceW.z);
}

void main() {
    vec3 c;
#if defined(FOCUS) || defined(MOTION)
    float depth = texelFetch(uDepth, ivec2(gl_FragCoord.xy) - uOrigin, 0).r;
#endif
#ifdef MOTION
    // Where this pixel's point stood on screen in the camera's last frame; the image is read
    // along the way between, as far as the shutter was open.
    vec4 before = vBefore + (depth * 2.0 - 1.0) * uReproject[2];
    vec2 moved = (vUv - (before.xy / before.w * 0.5 + 0.5)) * uShutter;
    float span = length(moved);
    if (span > uMaxMotion)
        moved *= uMaxMotion / span;
    // A streak shorter than a pixel needs fewer taps: under a quarter of one the pixel reads its
    // own texel, the taps would only mix in an eighth of a neighbour; up to one pixel its two ends
    // stand for the taps between, which lie on the same texels. A still view (most of a frame
    // while Reduze stands, the far ground while he walks) skips the taps a software driver pays
    // per pixel: it leaves a branch no pixel of a block takes.
    float streak = length(moved * vec2(textureSize(uImage, 0)));
    int taps = streak < 0.25 ? 1 : (streak <= 1.0 ? 2 : uMotionTaps);
    if (taps == 1) {
        c = texelFetch(uImage, ivec2(gl_FragCoord.xy) - uOrigin, 0).rgb;
    } else if (taps == 2) {
        // The ends lie within a pixel of each other: filtered, so the streak mixes in as little
        // of a neighbour as it covers.
        c = (textureLod(uImage, vUv - moved * 0.5, 0.0).rgb + textureLod(uImage, vUv + moved * 0.5, 0.0).rgb) * 0.5;
    } else {
        // A streak longer than a pixel: each tap reads the texel it falls on, one read where a
        // filtered tap costs a software driver four and their mixing, and the taps spread over
        // the streak blur it as the filter would.
        ivec2 size = textureSize(uImage, 0);
        c = vec3(0.0);
        for (int i = 0; i < taps; ++i) {
            vec2 at = (vUv + moved * (float(i) / float(taps - 1) - 0.5)) * vec2(size);
            c += texelFetch(uImage, clamp(ivec2(at), ivec2(0), size - 1), 0).rgb;
        }
        c /= float(taps);
    }
#elif defined(FRINGE)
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
#if defined(FOCUS) || defined(OCCLUSION)
    vec4 lowRes = texture(uHalf, vUv);
#endif
#ifdef FOCUS
    // Out of focus the image's blurred levels stand in (the half-size pass read them), by as much
    // as this pixel's own distance from the focus asks, so what is in focus keeps its edge.
    float blur = min(uFocusScale * abs(1.0 - uFocusDistance / max(DistanceAt(depth), 0.001)), uFocusLimit);
    // Around the focus the levels' share is below half a step of the screen's 8 bits: the pixel
    // is left as it is.
    if (blur >= 1.0 / 512.0)
        c = mix(c, lowRes.rgb, clamp(blur, 0.0, 1.0));
#endif
#ifdef OCCLUSION
    c *= lowRes.a;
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
        d = clamp(d, 0.0, 1.0);
        // A power is dear per pixel in a software driver, and at roundness and smoothness's own
        // values (an ellipse, the shade falling off as the square of the distance) both powers
        // are of 1: the program for those leaves them out.
#ifdef VIGNETTE_ROUNDNESS
        d = pow(d, vec2(uVignetteRoundness));
#endif
        float keep = clamp(1.0 - dot(d, d), 0.0, 1.0);
#ifdef VIGNETTE_SMOOTHNESS
        keep = pow(keep, uVignetteSmoothness);
#endif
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

// The power the vignette's shade falls off by (1 at the default smoothness, 0.2).
float VignetteSmoothness(const VignetteSettings& v) {
    return std::max(std::clamp(v.smoothness, 0.01f, 1.0f) * 5.0f, 0.01f);
}

// The power of the vignette's distance: roundness 1 is an ellipse (a power of 1); lower values
// push the dark into the corners.
float VignetteRoundness(const VignetteSettings& v) {
    return 1.0f + (1.0f - std::clamp(v.roundness, 0.0f, 1.0f)) * 5.0f;
}

bool FringeChanges(const ChromaticAberrationSettings& c) {
    return c.enabled && c.intensity > 0.0f;
}

bool OcclusionChanges(const AmbientOcclusionSettings& o) {
    return o.enabled && o.intensity > 0.0f;
}

bool FocusChanges(const DepthOfFieldSettings& f) {
    return f.enabled && f.aperture > 0.0f && f.focalLength > 0.0f;
}

bool MotionChanges(const MotionBlurSettings& m) {
    return m.enabled && m.shutterAngle > 0.0f && m.sampleCount > 1;
}

// The switches of the pass's program, in the order Init names them.
enum PostSwitch : unsigned {
    kFringe = 1u << 0,
    kBloom = 1u << 1,
    kGrading = 1u << 2,
    kToneMap = 1u << 3,
    kVignette = 1u << 4,
    kOcclusion = 1u << 5,
    kFocus = 1u << 6,
    kMotion = 1u << 7,
    kVignetteRoundness = 1u << 8,
    kVignetteSmoothness = 1u << 9,
};

// The switches of the half-size pass's program, in the order Init names them.
enum HalfSwitch : unsigned {
    kHalfOcclusion = 1u << 0,
    kHalfFocus = 1u << 1,
};

// The height of the film the lens focuses on, in millimetres (a 35 mm frame's).
constexpr float kFilmHeight = 24.0f;
// The most taps motion blur takes a pixel: the fast mode the game runs its effects in.
constexpr int kMotionTaps = 4;
// Motion blur's longest streak, as a share of the image: longer ones read as smears, not speed.
constexpr float kMaxMotion = 0.04f;

void DrawTriangle(GLuint vao) {
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

} // namespace

int GlPostEffects::GlowLevels(const BloomSettings& bloom) {
    // Diffusion (1..10) spreads the glow over more of the blurred levels.
    return std::clamp(static_cast<int>(std::lround(bloom.diffusion * 0.6f)), 1, kGlowLevels);
}

int GlPostEffects::FocusLevels(KernelSize kernel, int height) {
    // The widest blur reads between the levels of its width's logarithm and the next.
    const float widest = std::max(FocusBlurLimit(kernel, height), 1.0f);
    return std::clamp(static_cast<int>(std::ceil(std::log2(widest))) + 1, 1, kGlowLevels);
}

int GlPostEffects::OcclusionSamples(AmbientOcclusionQuality quality) {
    switch (quality) {
    case AmbientOcclusionQuality::Lowest: return 4;
    case AmbientOcclusionQuality::Low: return 6;
    case AmbientOcclusionQuality::Medium: return 8;
    case AmbientOcclusionQuality::High: return 10;
    case AmbientOcclusionQuality::Ultra: return 12;
    }
    return 4;
}

std::vector<Vector2> GlPostEffects::OcclusionTaps(int samples) {
    // A spiral at the golden angle, each sample a step further out, so that the disc's area is
    // covered evenly however few they are.
    std::vector<Vector2> taps;
    const int count = std::clamp(samples, 1, kOcclusionTaps);
    for (int i = 0; i < count; ++i) {
        const float angle = static_cast<float>(i) * 2.39996f + 0.7f;
        const float along = std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
        taps.emplace_back(std::cos(angle) * along, std::sin(angle) * along);
    }
    return taps;
}

float GlPostEffects::FocusBlurLimit(KernelSize kernel, int height) {
    // The kernel's widest blur at 1080 lines, kept in proportion at other heights so a smaller
    // image (dynamic resolution) is blurred as much of its size.
    const float radius = 6.0f + 4.0f * static_cast<float>(static_cast<int>(kernel));
    return radius * static_cast<float>(height) / 1080.0f;
}

float GlPostEffects::FocusBlurScale(const DepthOfFieldSettings& focus, int height) {
    // A thin lens: the circle a point blurs into on the film, in millimetres, is
    // f^2 |d - s| / (N d (s - f)) = f^2 / (N (s - f)) |1 - s / d| for focal length f, aperture N,
    // focus s and distance d; its radius in pixels is half of it over the film's height.
    const float f = focus.focalLength;
    const float s = std::max(focus.focusDistance * 1000.0f, f + 1.0f);
    return f * f / (std::max(focus.aperture, 0.1f) * (s - f)) / kFilmHeight * static_cast<float>(height) * 0.5f;
}

float GlPostEffects::FocusBlur(const DepthOfFieldSettings& focus, float distance, int height) {
    const float blur = FocusBlurScale(focus, height) * std::abs(1.0f - focus.focusDistance / std::max(distance, 0.001f));
    return std::min(blur, FocusBlurLimit(focus.kernelSize, height));
}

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

bool GlPostEffects::BuildLevels(Slot& slot, int count) {
    GlowChain& glow = slot.glow;
    // The target the pass writes into; making the buffers binds others.
    const KeepDrawFramebuffer keep;
    if (!glow.Ensure(slot.image.width, slot.image.height))
        return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, slot.image.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, glow.framebuffers[0]);
    glBlitFramebuffer(0, 0, slot.image.width, slot.image.height, 0, 0, glow.width, glow.height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    int w = glow.width, h = glow.height;
    for (int level = 1; level < std::min(count, glow.levels); ++level) {
        const int lw = std::max(1, w / 2), lh = std::max(1, h / 2);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, glow.framebuffers[static_cast<size_t>(level - 1)]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, glow.framebuffers[static_cast<size_t>(level)]);
        glBlitFramebuffer(0, 0, w, h, 0, 0, lw, lh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        w = lw;
        h = lh;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

bool GlPostEffects::GatherGlow(Slot& slot, const BloomSettings& bloom) {
    const KeepDrawFramebuffer keep;
    if (!slot.gathered.Ensure(std::max(1, slot.image.width / 4), std::max(1, slot.image.height / 4),
                              GL_RGBA16F))
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, slot.gathered.framebuffer);
    glViewport(0, 0, slot.gathered.width, slot.gathered.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    GlProgram& p = glowProgram_;
    p.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, slot.glow.texture);
    p.Set("uGlow", 0);
    p.Set("uLevels", std::min(GlowLevels(bloom), slot.glow.levels));
    // The image is kept in HDR, so a threshold above 1 lets only emissive and bright lit parts glow.
    p.Set("uThreshold", bloom.threshold);
    p.Set("uKnee", std::max(bloom.threshold * bloom.softKnee, 0.0001f));
    DrawTriangle(vao_);
    return true;
}

namespace {

// The inverse projection's rows for z and w, which give the distance of a depth in two dot
// products where the whole matrix took four.
void SetDistanceRows(GlProgram& p, const Matrix4x4& invProj) {
    p.Set("uDistanceZ", Vector4(invProj[0][2], invProj[1][2], invProj[2][2], invProj[3][2]));
    p.Set("uDistanceW", Vector4(invProj[0][3], invProj[1][3], invProj[2][3], invProj[3][3]));
}

void SetFocus(GlProgram& p, const DepthOfFieldSettings& focus, const Matrix4x4& invProj, int height) {
    SetDistanceRows(p, invProj);
    p.Set("uFocusDistance", focus.focusDistance);
    p.Set("uFocusScale", GlPostEffects::FocusBlurScale(focus, height));
    p.Set("uFocusLimit", GlPostEffects::FocusBlurLimit(focus.kernelSize, height));
}

} // namespace

bool GlPostEffects::GatherHalf(Slot& slot, const AmbientOcclusionSettings* occlusion, const DepthOfFieldSettings* focus,
                               const Camera& camera) {
    if (camera.orthographic || (!occlusion && !focus))
        return false; // flat views (the UI's) have no creases to darken and no depth to blur by
    const KeepDrawFramebuffer keep;
    // The out-of-focus colour keeps the image's light above 1; occlusion alone fits in 8 bits.
    if (!slot.half.Ensure(std::max(1, slot.image.width / 2), std::max(1, slot.image.height / 2),
                          focus ? GL_RGBA16F : GL_RGBA8))
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, slot.half.framebuffer);
    glViewport(0, 0, slot.half.width, slot.half.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    bool fresh = false;
    GlProgram& p = halfProgram_.Use((occlusion ? kHalfOcclusion : 0u) | (focus ? kHalfFocus : 0u), 0, fresh);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, focus ? slot.glow.texture : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, slot.image.depth);
    p.Set("uDepth", 0);
    p.Set("uLevels", 1);
    const Matrix4x4 invProj = glm::inverse(camera.projectionMatrix());
    if (focus)
        SetFocus(p, *focus, invProj, slot.image.height);
    if (occlusion) {
        p.Set("uInvProj", invProj);
        // The multi-scale mode reaches across a metre; the scalable one as far as its radius.
        const float radius = occlusion->mode == AmbientOcclusionMode::MultiScaleVolumetricObscurance
                                 ? 1.0f
                                 : std::max(occlusion->radius, 0.01f);
        const float tanHalf = std::tan(camera.fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
        const float aspect =
            static_cast<float>(slot.image.width) / static_cast<float>(std::max(slot.image.height, 1));
        p.Set("uRadiusUv", Vector2(radius / (2.0f * tanHalf * aspect), radius / (2.0f * tanHalf)));
        p.Set("uRadius", radius);
        p.Set("uIntensity", std::clamp(occlusion->intensity, 0.0f, 4.0f));
        const int samples = OcclusionSamples(occlusion->quality);
        p.Set("uSamples", samples);
        // The same for every pixel: worked out here, not by a sine and a cosine in each of them.
        const std::vector<Vector2> taps = OcclusionTaps(samples);
        glUniform2fv(p.Uniform("uTaps"), static_cast<GLsizei>(taps.size()), &taps[0].x);
    }
    DrawTriangle(vao_);
    return true;
}

bool GlPostEffects::Motion(const Camera& camera, int height, Matrix4x4& reproject) {
    const Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    LastView& last = lastViews_[camera.GetInstanceID()];
    const bool seen = last.frame == frames_ - 1;
    const Matrix4x4 before = last.viewProj;
    last.viewProj = viewProj;
    last.frame = frames_;
    if (!seen)
        return false;
    reproject = before * glm::inverse(viewProj);
    // How far points across the view, near and far, moved on screen since the last frame.
    float most = 0.0f;
    for (float z : {0.0f, 0.98f})
        for (float y : {-1.0f, 0.0f, 1.0f})
            for (float x : {-1.0f, 0.0f, 1.0f}) {
                const Vector4 then = reproject * Vector4(x, y, z, 1.0f);
                if (then.w <= 0.0f)
                    return false; // behind the camera then: a cut
                most = std::max(most, glm::length(Vector2(then) / then.w - Vector2(x, y)) * 0.5f);
            }
    // Half a pixel does not show; a quarter of the screen in one frame is a cut to a new view.
    return most * static_cast<float>(height) > 0.5f && most < 0.25f;
}

GlPostEffects::~GlPostEffects() {
    for (Slot& slot : slots_) {
        slot.image.Destroy();
        slot.glow.Destroy();
        slot.gathered.Destroy();
        slot.half.Destroy();
    }
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
}

bool GlPostEffects::Init(std::string& error) {
    if (!program_.Init("post", kPostVertex, kFragment,
                       {"FRINGE", "BLOOM", "GRADING", "TONE_MAP", "VIGNETTE", "OCCLUSION", "FOCUS", "MOTION",
                        "VIGNETTE_ROUNDNESS", "VIGNETTE_SMOOTHNESS"}, error) ||
        !glowProgram_.Build("glow", kFullScreenTriangleVertex, kGlowFragment, error) ||
        !halfProgram_.Init("half", kFullScreenTriangleVertex, kHalfFragment, {"OCCLUSION", "FOCUS"}, error))
        return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

bool GlPostEffects::Changes(const PostProcessProfile& profile) {
    return GradingChanges(profile.colorGrading) || ToneMaps(profile.colorGrading) || BloomChanges(profile.bloom) ||
           VignetteChanges(profile.vignette) || FringeChanges(profile.chromaticAberration) ||
           OcclusionChanges(profile.ambientOcclusion) || FocusChanges(profile.depthOfField) ||
           MotionChanges(profile.motionBlur);
}

void GlPostEffects::BeginFrame() {
    // Volumes come and go with scenes only; a search of the scene every half second is enough,
    // and holding the profile keeps it valid when its volume goes in between.
    if (frames_++ % 30 != 0)
        return;
    // Cameras come and go with scenes: views not drawn for a while are forgotten.
    for (auto it = lastViews_.begin(); it != lastViews_.end();)
        it = frames_ - it->second.frame > 300 ? lastViews_.erase(it) : std::next(it);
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
    if (!slot->image.Ensure(width, height, GL_RGBA16F, true))
        return nullptr;
    current_ = slot;
    return &slot->image;
}

void GlPostEffects::Apply(const PostProcessProfile& profile, const Camera& camera, int x, int y, int w, int h) {
    if (!current_)
        return;
    Slot& slot = *current_;
    const BloomSettings& bloom = profile.bloom;
    const DepthOfFieldSettings& focus = profile.depthOfField;
    const bool perspective = !camera.orthographic;
    const bool wantsFocus = perspective && FocusChanges(focus);
    // Each level is a pass of its own, which costs a software driver a flush of its threads
    // however small: only the levels the glow and the focus read are made.
    const int levelCount = std::max(BloomChanges(bloom) ? GlowLevels(bloom) : 0,
                                    wantsFocus ? FocusLevels(focus.kernelSize, h) : 0);
    const bool levels = levelCount > 0 && BuildLevels(slot, levelCount);
    GlPassTimes::Mark("g blur levels");
    const bool glow = levels && BloomChanges(bloom) && GatherGlow(slot, bloom);
    GlPassTimes::Mark("h glow");
    const bool blurs = levels && wantsFocus;
    const bool wantsOcclusion = OcclusionChanges(profile.ambientOcclusion);
    const bool half = (wantsOcclusion || blurs) &&
                      GatherHalf(slot, wantsOcclusion ? &profile.ambientOcclusion : nullptr,
                                 blurs ? &focus : nullptr, camera);
    const bool occludes = half && wantsOcclusion;
    const bool focuses = half && blurs;
    GlPassTimes::Mark("i occlusion and focus");
    Matrix4x4 reproject(1.0f);
    // The camera's last view is followed every frame, so a blur switched on starts from it.
    const bool moved = Motion(camera, h, reproject) && perspective && MotionChanges(profile.motionBlur);
    const ColorGradingSettings& g = profile.colorGrading;
    const ChromaticAberrationSettings& fringe = profile.chromaticAberration;
    const VignetteSettings& v = profile.vignette;
    unsigned key = (FringeChanges(fringe) ? kFringe : 0u) | (glow ? kBloom : 0u) |
                         (GradingChanges(g) ? kGrading : 0u) | (ToneMaps(g) ? kToneMap : 0u) |
                         (VignetteChanges(v) ? kVignette : 0u) | (occludes ? kOcclusion : 0u) |
                         (focuses ? kFocus : 0u) | (moved ? kMotion : 0u);
    const float roundness = VignetteRoundness(v), smoothness = VignetteSmoothness(v);
    if (VignetteChanges(v))
        key |= (roundness != 1.0f ? kVignetteRoundness : 0u) | (smoothness != 1.0f ? kVignetteSmoothness : 0u);
    bool fresh = false;
    GlProgram& p = program_.Use(key, 0, fresh);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glow ? slot.gathered.color : 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, focuses || moved ? slot.image.depth : 0);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, half ? slot.half.color : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, slot.image.color);
    p.Set("uImage", 0);
    p.Set("uGlow", 1);
    p.Set("uDepth", 2);
    p.Set("uHalf", 3);
    glUniform2i(p.Uniform("uOrigin"), x, y);
    p.Set("uAspect", static_cast<float>(w) / static_cast<float>(std::max(h, 1)));
    if (focuses)
        SetFocus(p, focus, glm::inverse(camera.projectionMatrix()), h);
    if (moved) {
        p.Set("uReproject", reproject);
        p.Set("uShutter", std::clamp(profile.motionBlur.shutterAngle, 0.0f, 360.0f) / 360.0f);
        p.Set("uMaxMotion", kMaxMotion);
        p.Set("uMotionTaps", std::clamp(profile.motionBlur.sampleCount, 2, kMotionTaps));
    }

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
    p.Set("uVignetteSmoothness", smoothness);
    p.Set("uVignetteRoundness", roundness);
    p.Set("uVignetteRounded", v.rounded ? 1 : 0);

    glViewport(x, y, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    DrawTriangle(vao_);
    glDepthMask(GL_TRUE);
    GlPassTimes::Mark("j post pass");
}

} // namespace engine::gl
