#pragma once
// The GPU copies of the engine's CPU textures and the framebuffers of render textures. A texture
// is uploaded when first drawn and again only when its pixels were applied since; a render
// texture gets a framebuffer of its size (colour and depth) that cameras draw into and canvases
// show; one no camera draws into shows what blits drew into its pixels. Copies whose texture is gone are dropped every few seconds.

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

namespace engine {
class RenderTexture;
class Texture;
} // namespace engine

namespace engine::gl {

/// A framebuffer with a colour texture and a depth buffer.
struct GlTarget {
    GLuint framebuffer = 0;
    GLuint color = 0;
    /// A render buffer, or a texture the post passes read when made with `depthTexture`.
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    GLenum format = GL_RGBA8;
    bool depthIsTexture = false;

    /// Makes (or remakes at another size or format) the buffers; false when the driver refuses them.
    bool Ensure(int w, int h, GLenum colorFormat = GL_RGBA8, bool depthTexture = false);
    void Destroy();
};

class GlTextures {
public:
    GlTextures() = default;
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    /// Makes the 1x1 white texture untextured draws sample.
    void Init();
    GLuint White() const { return white_; }

    /// The GPU texture of `texture` (the white one for null), uploading it when its pixels changed.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    /// The framebuffer of a render texture, made at its size on first use; null when refused.
    /// `forCamera`: a camera draws into it, so its CPU pixels (blits) no longer stand for it.
    GlTarget* TargetOf(const std::shared_ptr<RenderTexture>& texture, bool forCamera = false);

    /// Forgets copies whose textures no longer exist (call once a frame; it works every 300th).
    void Sweep();

private:
    struct Entry {
        GLuint id = 0;
        int applied = -1;
        std::weak_ptr<const Texture> owner;
    };
    struct TargetEntry {
        GlTarget target;
        std::weak_ptr<const Texture> owner;
        bool cameraDrawn = false;
        int copiedFrame = -1;
    };
    /// Copies what blits drew into a render texture's CPU pixels to its GPU colour.
    void CopyBlitted(const RenderTexture& texture, TargetEntry& entry);
    GLuint Upload(const Texture& texture, Entry& entry);

    GLuint white_ = 0;
    std::unordered_map<const Texture*, Entry> textures_;
    std::unordered_map<const Texture*, TargetEntry> targets_;
    int frames_ = 0;
};

} // namespace engine::gl
