#pragma once
// The OpenGL 3.3 back end of the recorded render state. A frame is drawn into a framebuffer of
// the screen's size: the cameras' 3D views first, then whatever the caller lays over them with
// the quad batch (canvases, fade covers, text); Present scales it into the window and
// ReadPixels reads it back for a screenshot. Needs a current GL context for its whole life.

#include "engine/render/gl/GlMeshes.h"
#include "engine/render/gl/GlQuadBatch.h"
#include "engine/render/gl/GlSceneRenderer.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlText.h"
#include "engine/render/gl/GlTextures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class RenderWorld;
}

namespace engine::gl {

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Builds the programs and the shared textures; false with `error` set on failure.
    bool Init(std::string& error);

    /// Starts a frame of `width` x `height` pixels, black where nothing draws over it. With
    /// `intoWindow` it is drawn straight into the window's own framebuffer (of that size), which
    /// then needs no Present; otherwise into a framebuffer of the renderer's.
    void BeginFrame(int width, int height, bool intoWindow = false);
    /// Draws every camera of `world` into the frame; with `screenHidden` (an opaque picture of the
    /// UI will cover it) only those drawing into render textures.
    void DrawScene(RenderWorld& world, bool screenHidden = false);
    /// Starts drawing over the frame in its pixels (origin bottom-left), blended, no depth.
    void BeginOverlay();
    /// Starts drawing over the frame in a world space seen through `viewProj` (world-space canvases).
    void BeginOverlay(const Matrix4x4& viewProj);
    /// Ends what was laid over the frame; drops unused text images and GPU copies.
    void EndFrame();

    /// Scales the frame into the window's framebuffer (`width` x `height` pixels); nothing to do
    /// for a frame drawn into the window.
    void Present(int width, int height);
    /// The frame's pixels as RGBA rows from the top; false when there is no frame.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

    int frameWidth() const { return frame_->width; }
    int frameHeight() const { return frame_->height; }
    GlQuadBatch& Batch() { return batch_; }
    GlText& Text() { return text_; }
    GlTextures& Textures() { return textures_; }
    const GlSceneRenderer& Scene() const { return scene_; }

private:
    /// Clears the frame to black unless something already wrote every pixel of it.
    void ClearIfUnwritten();

    GlShaders shaders_;
    GlTextures textures_;
    GlMeshes meshes_;
    GlQuadBatch batch_;
    GlText text_;
    GlSceneRenderer scene_;
    GlTarget offscreen_; // the frame when it is not drawn into the window
    GlTarget window_;    // the window's framebuffer (0), owned by the window
    GlTarget* frame_ = &offscreen_;
    bool frameWritten_ = false; // cleared, or drawn over whole
};

} // namespace engine::gl
