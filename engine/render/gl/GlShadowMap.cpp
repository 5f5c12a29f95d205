#include "engine/render/gl/GlShadowMap.h"

#include "engine/render/gl/GlPassTimes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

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

// The step the view's centre is snapped to along the light, in metres: a camera walking at a
// run moves it every few seconds.
constexpr float kAlongStep = 8.0f;

} // namespace

bool CasterOrder(const ShadowCaster& a, const ShadowCaster& b) {
    if (a.vao != b.vao)
        return a.vao < b.vao;
    if (a.indexCount != b.indexCount)
        return a.indexCount < b.indexCount;
    if (a.version != b.version)
        return a.version < b.version;
    return std::memcmp(&a.model, &b.model, sizeof(Matrix4x4)) < 0;
}

GlShadowMap::~GlShadowMap() {
    live_.Destroy();
    still_.Destroy();
    spare_.Destroy();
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

void GlShadowMap::Layer::Destroy() {
    if (framebuffer)
        glDeleteFramebuffers(1, &framebuffer);
    if (depth)
        glDeleteTextures(1, &depth);
    framebuffer = depth = 0;
}

bool GlShadowMap::Layer::Make(int size) {
    Destroy();
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Compared in the sampler: each tap comes back lit or shadowed, filtered between texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Destroy();
        return false;
    }
    return true;
}

bool GlShadowMap::Ensure(int size) {
    if (live_.framebuffer && still_.framebuffer && spare_.framebuffer && size_ == size)
        return true;
    size_ = size;
    stillKept_ = false;
    lastStill_.clear();
    if (live_.Make(size) && still_.Make(size) && spare_.Make(size))
        return true;
    live_.Destroy();
    still_.Destroy();
    spare_.Destroy();
    return false;
}

void GlShadowMap::Aim(const Vector3& direction, const Vector3& eye, const Vector3& forward, float distance) {
    const float half = std::max(distance, 1.0f) * 0.5f;
    const Vector3 along = glm::normalize(direction);
    const Vector3 up = std::abs(along.y) > 0.99f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 1.0f, 0.0f);
    // The centre snapped to whole texels across the light, so a camera that drifts by less keeps
    // the view, and with it the kept map of the still casters, and one that moves further moves
    // it by whole texels; along the light to steps of kAlongStep.
    const Vector3 side = glm::normalize(glm::cross(along, up));
    const Vector3 over = glm::cross(side, along);
    const float texel = 2.0f * half / static_cast<float>(std::max(size_, 1));
    const Vector3 wanted = eye + forward * half;
    aiming_ = Aiming{direction, half, std::lround(glm::dot(wanted, side) / texel),
                     std::lround(glm::dot(wanted, over) / texel), std::lround(glm::dot(wanted, along) / kAlongStep)};
    const Vector3 centre = side * (static_cast<float>(aiming_.x) * texel) +
                           over * (static_cast<float>(aiming_.y) * texel) +
                           along * (static_cast<float>(aiming_.along) * kAlongStep);
    // Far enough back along the light to take in casters that stand up to 100 m above the ground,
    // and half a step more each way for the centre's step along it.
    const float back = 100.0f + kAlongStep * 0.5f;
    const Matrix4x4 view = glm::lookAtRH(centre - along * back, centre, up);
    const Matrix4x4 proj = glm::orthoRH_NO(-half, half, -half, half, 0.1f, back + half * 2.0f + kAlongStep * 0.5f);
    viewProj_ = proj * view;
    const Matrix4x4 bias = glm::translate(Matrix4x4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4x4(1.0f), Vector3(0.5f));
    worldToMap_ = bias * viewProj_;
}

void GlShadowMap::BeginLayer(const Layer& layer, bool clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
    glViewport(0, 0, size_, size_);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    if (clear)
        glClear(GL_DEPTH_BUFFER_BIT);
}

void GlShadowMap::DrawCasters(std::span<const ShadowCaster> casters) {
    if (casters.empty())
        return;
    // Offsets the casters' depth a little, so lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    program_.Use();
    program_.Set("uViewProj", viewProj_);
    for (const ShadowCaster& caster : casters) {
        program_.Set("uModel", caster.model);
        glBindVertexArray(caster.vao);
        glDrawElements(GL_TRIANGLES, caster.indexCount, GL_UNSIGNED_INT, nullptr);
        GlPassTimes::CountDraw(caster.indexCount);
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    castersDrawn_ += static_cast<int>(casters.size());
}

void GlShadowMap::ShiftStill(std::span<const ShadowCaster> still, int dx, int dy) {
    // A caster seen at texel u in the kept map stands at u - dx in the moved view.
    const int keptX = size_ - std::abs(dx), keptY = size_ - std::abs(dy);
    const int fromX = std::max(dx, 0), fromY = std::max(dy, 0);
    const int toX = std::max(-dx, 0), toY = std::max(-dy, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, spare_.framebuffer);
    glBlitFramebuffer(fromX, fromY, fromX + keptX, fromY + keptY, toX, toY, toX + keptX, toY + keptY,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    BeginLayer(spare_, false);
    // The strips the move uncovered: a column of the whole height, a row of the whole width.
    glEnable(GL_SCISSOR_TEST);
    const auto strip = [&](int x, int y, int w, int h) {
        glScissor(x, y, w, h);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(still);
    };
    if (dx != 0)
        strip(dx > 0 ? keptX : 0, 0, std::abs(dx), size_);
    if (dy != 0)
        strip(dx > 0 ? 0 : std::abs(dx), dy > 0 ? keptY : 0, keptX, std::abs(dy));
    glDisable(GL_SCISSOR_TEST);
    std::swap(still_, spare_);
}

bool GlShadowMap::Draw(const Vector3& direction, const Vector3& eye, const Vector3& forward, float distance, int size,
                       std::span<const ShadowCaster> still, std::span<const ShadowCaster> moving) {
    castersDrawn_ = 0;
    drawn_ = nullptr;
    if (!Ensure(size))
        return false;
    Aim(direction, eye, forward, distance);
    const bool sameSet = std::equal(still.begin(), still.end(), lastStill_.begin(), lastStill_.end());
    // Casters joining a kept set are drawn over it: the depth test keeps the nearest in any order.
    const bool grows = !sameSet && stillKept_ &&
                       std::includes(still.begin(), still.end(), lastStill_.begin(), lastStill_.end(), CasterOrder);
    // A move across the light keeps what the two views share; a turned light or a step along it
    // shares nothing.
    const long dx = aiming_.x - lastAiming_.x, dy = aiming_.y - lastAiming_.y;
    const bool keeps = (sameSet || grows) && aiming_.SameButAcross(lastAiming_) &&
                       (!stillKept_ || (std::abs(dx) < size_ / 2 && std::abs(dy) < size_ / 2));
    const bool moved = aiming_ != lastAiming_;
    lastAiming_ = aiming_;
    if (!keeps) {
        // The light or the still set changed: drawn whole, as keeping it would cost a copy more
        // and a set that changes in one frame often changes in the next (a turning light).
        lastStill_.assign(still.begin(), still.end());
        stillKept_ = false;
        BeginLayer(live_, true);
        DrawCasters(still);
        DrawCasters(moving);
        drawn_ = &live_;
        return true;
    }
    if (!stillKept_) {
        // The same two frames running: kept from now on.
        BeginLayer(still_, true);
        DrawCasters(still);
        stillKept_ = true;
    } else {
        if (moved)
            ShiftStill(still, static_cast<int>(dx), static_cast<int>(dy));
        if (grows) {
            joined_.clear();
            std::set_difference(still.begin(), still.end(), lastStill_.begin(), lastStill_.end(),
                                std::back_inserter(joined_), CasterOrder);
            BeginLayer(still_, false);
            DrawCasters(joined_);
            lastStill_.assign(still.begin(), still.end());
        }
    }
    if (moving.empty()) {
        drawn_ = &still_;
        return true;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, live_.framebuffer);
    glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    BeginLayer(live_, false);
    DrawCasters(moving);
    drawn_ = &live_;
    return true;
}

} // namespace engine::gl
