#pragma once
// Collects coloured, textured quads and draws them in as few calls as the textures allow, with
// the canvas program: UI rectangles and text in pixels, world-space canvases, particles, trails
// and video frames. Its buffers grow once and are reused, so a frame allocates nothing.

#include "engine/math/Types.h"
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <array>
#include <vector>

namespace engine::gl {

/// The corners of a quad: bottom-left, top-left, top-right, bottom-right.
using QuadCorners = std::array<Vector3, 4>;
/// Texture coordinates at those corners.
using QuadUvs = std::array<Vector2, 4>;

class GlQuadBatch {
public:
    GlQuadBatch() = default;
    ~GlQuadBatch();
    GlQuadBatch(const GlQuadBatch&) = delete;
    GlQuadBatch& operator=(const GlQuadBatch&) = delete;

    void Init();
    /// Starts drawing with `program` (the canvas program) in the space `viewProj` maps to clip space.
    void Begin(GlProgram& program, const Matrix4x4& viewProj);
    /// Pixels of a `width` x `height` target, origin bottom-left.
    static Matrix4x4 PixelSpace(int width, int height);

    void Add(const QuadCorners& corners, const QuadUvs& uvs, const Color& color, GLuint texture);
    /// A quad with uvs from (u0, v0) at the bottom-left to (u1, v1) at the top-right.
    void Add(const QuadCorners& corners, Vector4 uvRect, const Color& color, GLuint texture);
    /// Quads after this fade out from their centre (particles).
    void SetSoftDot(bool value);
    /// Draws what was collected.
    void Flush();
    /// Flushes and stops.
    void End() { Flush(); }

private:
    GlProgram* program_ = nullptr;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint texture_ = 0;
    bool softDot_ = false;
    std::vector<float> vertices_;
};

} // namespace engine::gl
