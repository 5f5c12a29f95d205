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
    if (keptFramebuffer_)
        glDeleteFramebuffers(1, &keptFramebuffer_);
    if (keptDepth_)
        glDeleteRenderbuffers(1, &keptDepth_);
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

bool GlShadowMap::EnsureKept() {
    if (keptFramebuffer_ && keptSize_ == size_)
        return true;
    if (keptFramebuffer_)
        glDeleteFramebuffers(1, &keptFramebuffer_);
    if (keptDepth_)
        glDeleteRenderbuffers(1, &keptDepth_);
    keptFramebuffer_ = keptDepth_ = 0;
    keptSize_ = size_;
    glGenRenderbuffers(1, &keptDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, keptDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size_, size_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &keptFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, keptFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, keptDepth_);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &keptFramebuffer_);
        glDeleteRenderbuffers(1, &keptDepth_);
        keptFramebuffer_ = keptDepth_ = 0;
        return false;
    }
    return true;
}

void GlShadowMap::Begin(const Vector3& direction, const Vector3& eye, const Vector3& forward, float distance,
                        int size) {
    still_.clear();
    bending_.clear();
    view_ = {direction, eye, forward, distance, size};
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
}

void GlShadowMap::DrawCaster(const Matrix4x4& model, GLuint vao, GLsizei indexCount, std::uint64_t version,
                             bool bends) {
    (bends ? bending_ : still_).push_back({model, vao, indexCount, version});
}

void GlShadowMap::Draw(const std::vector<Caster>& casters) {
    glClear(GL_DEPTH_BUFFER_BIT);
    for (const Caster& c : casters) {
        program_.Set("uModel", c.model);
        glBindVertexArray(c.vao);
        glDrawElements(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

void GlShadowMap::CopyKept() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

bool GlShadowMap::End() {
    if (!framebuffer_)
        return false;
    glViewport(0, 0, size_, size_);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Offsets the casters' depth a little, so lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    program_.Use();
    program_.Set("uViewProj", viewProj_);
    // A map is kept only once the same view and still casters come a second frame in a row: a
    // moving eye or caster pays nothing for it.
    const bool same = view_ == lastView_ && still_ == lastStill_;
    if (same && !kept_ && !still_.empty() && EnsureKept()) {
        glBindFramebuffer(GL_FRAMEBUFFER, keptFramebuffer_);
        Draw(still_);
        kept_ = true;
    }
    if (same && kept_) {
        CopyKept();
        for (const Caster& c : bending_) {
            program_.Set("uModel", c.model);
            glBindVertexArray(c.vao);
            glDrawElements(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_INT, nullptr);
        }
        glBindVertexArray(0);
    } else {
        kept_ = false;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        still_.insert(still_.end(), bending_.begin(), bending_.end());
        Draw(still_);
        still_.resize(still_.size() - bending_.size());
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    lastView_ = view_;
    lastStill_.swap(still_);
    return true;
}

} // namespace engine::gl
