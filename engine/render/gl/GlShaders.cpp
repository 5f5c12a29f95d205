/*
 * Holds the GLSL text of the program that draws lit meshes and of the one that draws coloured
 * quads, and hands both to the driver. The scene text is compiled in variants picked by a set of
 * switches, so a draw pays just for the parts it uses, while the canvas text makes one program
 * steered by uniforms. Build has to succeed, with a GL context current, before either program is
 * used. The attribute locations and uniform names in the text are a contract with the code that
 * fills them, so both sides change together.
 */
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

namespace {

// The normal leaves with whatever length the matrix gives it, and the fragment stage normalises it
// after interpolation. Only the shadow offset needs unit length here, so that it is 0.05 world
// units at any model scale; the test for a zero normal avoids a division by zero. vShadow drops w
// without dividing, which holds only while uWorldToShadow is orthographic.
constexpr const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uWorldToShadow;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec3 vShadow;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorldPos = world.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUv = aUv;
    // The point's place in the shadow map, a little off the surface so that lit faces do not
    // shadow themselves. The map's projection is flat, so the place between the corners is
    // theirs interpolated, and the pixels need not each take it through the matrix (a program
    // without shadows reads none of it, and the linker leaves it out).
    float normalLength = length(vNormal);
    vec3 off = normalLength > 0.0 ? vNormal / normalLength * 0.05 : vec3(0.0);
    vShadow = (uWorldToShadow * vec4(world.xyz + off, 1.0)).xyz;
    gl_Position = uViewProj * world;
}
)";

// There is no #version line because the switches' defines must come between it and this text. The
// point arrays hold four lights, so uPointCount must not exceed 4. CUTOUT and POINT_LIGHTS need no
// ASKED test: a cutoff of 0 discards nothing and a count of 0 skips the loop. Shadows dim the sun
// alone: two of four soft taps lit at strength 0.5 give mix(1, 0.5, 0.5) = 0.75. A point light of
// range 10 at distance 5 keeps 0.5 * 0.5 = 0.25. Emission is added after lighting but before fog,
// so fog hides it too; linear fog from 10 to 50 leaves 0.75 of the colour at 20.
constexpr const char* kSceneFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec3 vShadow;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform vec4 uTexST;
uniform int uLit;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform int uFogMode;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCameraPos;
uniform float uAlphaCutoff;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel; // how far apart the soft taps are, in the map's 0..1
out vec4 fragColor;

// A variant's switches say which parts its draws use, so it reads no uniform to ask again: every
// test below costs a software driver its work in every pixel. Only the program with every switch
// on, which stands in for a variant the driver refuses, asks the draw's uniforms (no draw asks
// for two fog modes at once, so no variant has both).
#if defined(FOG_LINEAR) && defined(FOG_EXP)
#define ASKED(test) (test)
#else
#define ASKED(test) true
#endif

// 1 where the sun reaches the point, 0 in full shadow; outside the map nothing is shadowed.
#ifdef SHADOWS
float SunReaches() {
    vec3 at = vShadow;
    if (at.x <= 0.0 || at.x >= 1.0 || at.y <= 0.0 || at.y >= 1.0 || at.z >= 1.0)
        return 1.0;
#ifdef SOFT_SHADOWS
    float lit = 0.0;
    float texel = uShadowTexel;
    lit += texture(uShadowMap, vec3(at.xy + vec2(-texel, -texel), at.z));
    lit += texture(uShadowMap, vec3(at.xy + vec2(texel, -texel), at.z));
    lit += texture(uShadowMap, vec3(at.xy + vec2(-texel, texel), at.z));
    lit += texture(uShadowMap, vec3(at.xy + vec2(texel, texel), at.z));
    return mix(1.0, lit * 0.25, uShadowStrength);
#else
    return mix(1.0, texture(uShadowMap, at), uShadowStrength);
#endif
}
#endif

void main() {
    vec4 base = uColor;
#ifdef TEXTURED
    if (ASKED(uHasTexture != 0))
        base *= texture(uTexture, vUv * uTexST.xy + uTexST.zw);
#endif
#ifdef CUTOUT
    if (base.a < uAlphaCutoff)
        discard;
#endif
    vec3 rgb = base.rgb;
#ifdef LIT
    if (ASKED(uLit != 0)) {
        vec3 n = normalize(vNormal);
        float sun = max(dot(n, -uLightDir), 0.0);
#ifdef SHADOWS
        if (ASKED(uShadows != 0) && sun > 0.0)
            sun *= SunReaches();
#endif
        vec3 light = uAmbient + uLightColor * sun;
#ifdef POINT_LIGHTS
        for (int i = 0; i < uPointCount; ++i) {
            vec3 toLight = uPointPos[i] - vWorldPos;
            float d = length(toLight);
            float fall = clamp(1.0 - d / max(uPointRange[i], 0.001), 0.0, 1.0);
            light += uPointColor[i] * fall * fall * max(dot(n, toLight / max(d, 0.0001)), 0.0);
        }
#endif
        rgb *= light;
    }
#endif
    rgb += uEmission;
#if defined(FOG_LINEAR) || defined(FOG_EXP) || defined(FOG_EXP2)
    if (ASKED(uFogMode != 0)) {
        float d = length(vWorldPos - uCameraPos);
        float f = 1.0;
#ifdef FOG_LINEAR
        if (ASKED(uFogMode == 1))
            f = clamp((uFogEnd - d) / max(uFogEnd - uFogStart, 0.0001), 0.0, 1.0);
#endif
#ifdef FOG_EXP
        if (ASKED(uFogMode == 2))
            f = exp(-uFogDensity * d);
#endif
#ifdef FOG_EXP2
        if (ASKED(uFogMode == 3))
            f = exp(-(uFogDensity * d) * (uFogDensity * d));
#endif
        rgb = mix(uFogColor, rgb, clamp(f, 0.0, 1.0));
    }
#endif
    fragColor = vec4(rgb, base.a);
}
)";

// There is no model matrix, so vertices must already be in the space uViewProj starts from; quads
// from different places can then share one draw.
constexpr const char* kCanvasVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The texture is always sampled, so a plain coloured quad needs a white one bound. The soft dot
// fades alpha from the uv centre and expects uvs running 0 to 1 across the quad: at (0.75, 0.5) r
// is 0.5 and alpha halves, while in the corners r passes 1 and the clamp keeps alpha at 0.
constexpr const char* kCanvasFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uSoftDot;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    if (uSoftDot != 0) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= clamp(1.0 - r, 0.0, 1.0);
    }
    fragColor = c;
}
)";

} // namespace

// Stops at the first program that fails, leaving its message in `error`. Reordering the names
// without the SceneSwitch bits would make draws pick variants with the wrong parts.
bool GlShaders::Build(std::string& error) {
    // The switches in the order of the SceneSwitch bits.
    if (!scene.Init("scene", kSceneVertex, kSceneFragment,
                    {"CUTOUT", "TEXTURED", "LIT", "SHADOWS", "SOFT_SHADOWS", "POINT_LIGHTS", "FOG_LINEAR",
                     "FOG_EXP", "FOG_EXP2"},
                    error))
        return false;
    // A single build is enough here, since the soft dot is chosen by a uniform rather than a
    // switch.
    if (!canvas.Build("canvas", kCanvasVertex, kCanvasFragment, error))
        return false;
    return true;
}

} // namespace engine::gl
