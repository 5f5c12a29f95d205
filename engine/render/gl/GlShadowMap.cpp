#include "engine/render/gl/GlShadowMap.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * uModel * vec4(aPos, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 330 core
void main() {}
)";

} // namespace

GlShadowMap::~GlShadowMap() {
    if (framebuffer_)
        glDeleteFramebuffers(1, &framebuffer_);
    if (depth_)
        glDeleteTextures(1, &depth_);
}

bool GlShadowMap::Init(std::string& error) {
    return program_.Build("shadow", kVertex, kFragment, error);
}

int GlShadowMap::SizeFor(ShadowResolution resolution) {
    switch (resolution) {
    case ShadowResolution::Low:
        return 1024;
    case ShadowResolution::Medium:
        return 2048;
    default:
        return 4096;
    }
}

bool GlShadowMap::Ensure(int size) {
    if (framebuffer_ && size_ == size)
        return true;
    if (framebuffer_)
        glDeleteFramebuffers(1, &framebuffer_);
    if (depth_)
        glDeleteTextures(1, &depth_);
    framebuffer_ = depth_ = 0;
    size_ = size;
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Compared in the sampler: each tap comes back lit or shadowed, filtered between texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &depth_);
        framebuffer_ = depth_ = 0;
        return false;
    }
    return true;
}

void GlShadowMap::Begin(const Vector3& direction, const Vector3& eye, const Vector3& forward, float distance,
                        int size) {
    if (!Ensure(size))
        return;
    const float half = std::max(distance, 1.0f) * 0.5f;
    const Vector3 centre = eye + forward * half;
    const Vector3 along = glm::normalize(direction);
    const Vector3 up = std::abs(along.y) > 0.99f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 1.0f, 0.0f);
    // Far enough back along the light to take in casters that stand up to 100 m above the ground.
    const float back = 100.0f;
    const Matrix4x4 view = glm::lookAtRH(centre - along * back, centre, up);
    const Matrix4x4 proj = glm::orthoRH_NO(-half, half, -half, half, 0.1f, back + half * 2.0f);
    viewProj_ = proj * view;
    const Matrix4x4 bias = glm::translate(Matrix4x4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4x4(1.0f), Vector3(0.5f));
    worldToMap_ = bias * viewProj_;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Offsets the casters' depth a little, so lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    program_.Use();
    program_.Set("uViewProj", viewProj_);
}

void GlShadowMap::DrawCaster(const Matrix4x4& model, GLuint vao, GLsizei indexCount) {
    if (!framebuffer_)
        return;
    program_.Set("uModel", model);
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

bool GlShadowMap::End() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    return framebuffer_ != 0;
}

} // namespace engine::gl
