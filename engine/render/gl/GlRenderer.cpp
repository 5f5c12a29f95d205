#include "engine/render/gl/GlRenderer.h"

#include "engine/render/RenderWorld.h"

#include <cstring>

namespace engine::gl {

GlRenderer::GlRenderer() : scene_(shaders_, textures_, meshes_, batch_) {}

GlRenderer::~GlRenderer() {
    offscreen_.Destroy();
}

bool GlRenderer::Init(std::string& error) {
    if (!shaders_.Build(error) || !scene_.Init(error))
        return false;
    textures_.Init();
    batch_.Init();
    return text_.Init(error);
}

void GlRenderer::BeginFrame(int width, int height, bool intoWindow) {
    if (intoWindow) {
        // Drawn where it is shown: a software driver's copy of a whole frame costs as much as a
        // pass of the canvases.
        window_.width = width;
        window_.height = height;
        frame_ = &window_;
    } else {
        offscreen_.Ensure(width, height);
        frame_ = &offscreen_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frame_->framebuffer);
    glViewport(0, 0, frame_->width, frame_->height);
    glDisable(GL_SCISSOR_TEST);
    // The clear waits until it is known whether the cameras' picture covers the frame.
    frameWritten_ = false;
}

void GlRenderer::ClearIfUnwritten() {
    if (frameWritten_)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, frame_->framebuffer);
    glViewport(0, 0, frame_->width, frame_->height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    frameWritten_ = true;
}

void GlRenderer::DrawScene(RenderWorld& world, bool screenHidden) {
    if (scene_.Draw(world, *frame_, frameWritten_, screenHidden))
        frameWritten_ = true;
    // Under an opaque picture of the UI over the whole frame no pixel of the clear would be seen.
    if (screenHidden)
        frameWritten_ = true;
}

void GlRenderer::BeginOverlay() {
    BeginOverlay(GlQuadBatch::PixelSpace(frame_->width, frame_->height));
}

void GlRenderer::BeginOverlay(const Matrix4x4& viewProj) {
    ClearIfUnwritten();
    glBindFramebuffer(GL_FRAMEBUFFER, frame_->framebuffer);
    glViewport(0, 0, frame_->width, frame_->height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    batch_.Begin(shaders_.canvas, viewProj);
}

void GlRenderer::EndFrame() {
    ClearIfUnwritten();
    batch_.End();
    glDisable(GL_BLEND);
    text_.EndFrame();
    textures_.Sweep();
    meshes_.Sweep();
}

void GlRenderer::Present(int width, int height) {
    if (frame_ == &window_)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // At the window's own size each pixel is copied as it is; filtering would only cost.
    const GLenum filter = width == frame_->width && height == frame_->height ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, frame_->width, frame_->height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (frame_ == &offscreen_ && offscreen_.framebuffer == 0)
        return false;
    ClearIfUnwritten();
    width = frame_->width;
    height = frame_->height;
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom first; pictures are stored top first.
    std::vector<std::uint8_t> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return true;
}

} // namespace engine::gl
