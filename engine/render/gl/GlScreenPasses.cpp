#include "engine/render/gl/GlScreenPasses.h"

#include "engine/base/Log.h"
#include "engine/core/Name.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace engine::gl {

namespace {

constexpr const char* kScannerShader = "Hidden/ScannerEffect";

// The quad's corners as the effect gave them (position across the target, screen uv, view ray),
// drawn as a strip of two triangles.
constexpr const char* kQuadVertex = R"(#version 330 core
uniform vec2 uPosition[4];
uniform vec2 uUv[4];
uniform vec3 uRay[4];
out vec2 vUv;
out vec3 vRay;
void main() {
    // Strip order: bottom-left, bottom-right, top-left, top-right of corners wound anticlockwise.
    int corner = gl_VertexID == 2 ? 3 : gl_VertexID == 3 ? 2 : gl_VertexID;
    vUv = uUv[corner];
    vRay = uRay[corner];
    gl_Position = vec4(uPosition[corner] * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The scan wave: each pixel's point in the world is the camera's place plus its view ray (which
// reaches the far plane) times its distance's share of the far plane's. Points inside the wave's
// shell, from the scan distance in by its width, light up: the lead colour at the front, fading
// through the middle colour to the trail colour behind, with bars of the bar colour across the
// world's heights, all fainter towards the back of the shell; the sky stays as it is.
constexpr const char* kScannerFragment = R"(#version 330 core
in vec2 vUv;
in vec3 vRay;
uniform sampler2D uDepth;
uniform ivec2 uOrigin;
uniform mat4 uInvProj;
uniform float uFar;
uniform vec3 uCameraPos;
uniform vec4 _WorldSpaceScannerPos;
uniform float _ScanDistance;
uniform float _ScanWidth;
uniform vec4 _LeadColor;
uniform vec4 _MidColor;
uniform vec4 _TrailColor;
uniform vec4 _HBarColor;
out vec4 fragColor;

void main() {
    float depth = texelFetch(uDepth, ivec2(gl_FragCoord.xy) - uOrigin, 0).r;
    vec4 v = uInvProj * vec4(vUv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    vec3 world = uCameraPos + vRay * (v.z / v.w / uFar); // view space looks along +z
    float away = distance(world, _WorldSpaceScannerPos.xyz);
    float width = max(_ScanWidth, 0.0001);
    float front = 1.0 - (_ScanDistance - away) / width; // 1 at the front, 0 at the back
    vec3 wave = vec3(0.0);
    if (depth < 1.0 && away < _ScanDistance && front > 0.0) {
        vec3 edge = mix(_MidColor.rgb, _LeadColor.rgb, pow(front, 6.0));
        float bar = step(0.85, fract(world.y * 5.0));
        wave = (mix(_TrailColor.rgb, edge, front) + bar * _HBarColor.rgb) * front;
    }
    fragColor = vec4(wave, 1.0);
}
)";

constexpr const char* kStretchVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    // One triangle over the whole target, made from the vertex number alone.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kStretchFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uPicture, vUv).rgb, 1.0);
}
)";

} // namespace

GlScreenPasses::~GlScreenPasses() {
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
}

bool GlScreenPasses::Init(std::string& error) {
    if (!scanner_.Build("scanner", kQuadVertex, kScannerFragment, error) ||
        !stretch_.Build("stretch", kStretchVertex, kStretchFragment, error))
        return false;
    glGenVertexArrays(1, &vao_);
    return true;
}

bool GlScreenPasses::Draws(const ScreenQuadRecord& quad) const {
    return quad.material && quad.pass == 0 && quad.material->shader() == kScannerShader;
}

void GlScreenPasses::Draw(const ScreenQuadRecord& quad, const Camera& camera, GLuint depth, int x, int y, int w,
                          int h) {
    if (!Draws(quad)) {
        const std::string shader = quad.material ? quad.material->shader() : std::string("no material");
        if (untold_.insert(shader).second)
            Log::Warning("[Window] A screen quad of shader '{}' (pass {}) has no program here; the camera's "
                         "picture is shown without it",
                         shader, quad.pass);
        return;
    }
    const Material& material = *quad.material;
    GlProgram& p = scanner_;
    p.Use();
    Vector2 positions[4], uvs[4];
    Vector3 rays[4];
    for (size_t i = 0; i < 4; ++i) {
        positions[i] = Vector2(quad.corners[i].position);
        uvs[i] = quad.corners[i].texcoord0;
        rays[i] = quad.corners[i].texcoord1;
    }
    glUniform2fv(p.Uniform("uPosition"), 4, &positions[0].x);
    glUniform2fv(p.Uniform("uUv"), 4, &uvs[0].x);
    glUniform3fv(p.Uniform("uRay"), 4, &rays[0].x);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, depth);
    p.Set("uDepth", 0);
    glUniform2i(p.Uniform("uOrigin"), x, y);
    p.Set("uInvProj", glm::inverse(camera.projectionMatrix()));
    p.Set("uFar", camera.farClipPlane);
    p.Set("uCameraPos", camera.transform()->position());
    static const Name kPos("_WorldSpaceScannerPos"), kDistance("_ScanDistance"), kWidth("_ScanWidth"),
        kLead("_LeadColor"), kMid("_MidColor"), kTrail("_TrailColor"), kBar("_HBarColor");
    p.Set("_WorldSpaceScannerPos", material.GetVector(kPos));
    p.Set("_ScanDistance", material.GetFloat(kDistance));
    p.Set("_ScanWidth", material.GetFloat(kWidth));
    p.Set("_LeadColor", material.GetColor(kLead));
    p.Set("_MidColor", material.GetColor(kMid));
    p.Set("_TrailColor", material.GetColor(kTrail));
    p.Set("_HBarColor", material.GetColor(kBar));
    glViewport(x, y, w, h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Added to the picture, as light is.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlScreenPasses::Stretch(GLuint colour, int width, int height) {
    stretch_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour);
    stretch_.Set("uPicture", 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

} // namespace engine::gl
