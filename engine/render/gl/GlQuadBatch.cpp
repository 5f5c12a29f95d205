/*
 * Turns quads into triangles on the CPU and sends them to GL in one draw until something they
 * share must change. Another texture, a change of the soft dot or a new Begin first draws what is
 * pending, so quads appear in the order they were added. Init must run before the first draw, and
 * Flush expects the program given to Begin to be still in use: it binds the texture and the
 * buffers, but not the program. Blending, depth and the framebuffer are the caller's to set.
 */
#include "engine/render/gl/GlQuadBatch.h"

#include "engine/render/gl/GlPassTimes.h"

namespace engine::gl {

namespace {
constexpr int kFloatsPerVertex = 9; // position 3, uv 2, colour 4
}

GlQuadBatch::~GlQuadBatch() {
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
}

void GlQuadBatch::Init() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    vertices_.reserve(6 * kFloatsPerVertex * 256);
}

// Scales by 2 / size and shifts by -1, so in a target 800 wide x = 0, 400 and 800 land on -1, 0
// and 1.
Matrix4x4 GlQuadBatch::PixelSpace(int width, int height) {
    Matrix4x4 m(1.0f);
    m[0][0] = 2.0f / static_cast<float>(width);
    m[1][1] = 2.0f / static_cast<float>(height);
    m[2][2] = -1.0f;
    m[3][0] = -1.0f;
    m[3][1] = -1.0f;
    return m;
}

void GlQuadBatch::Begin(GlProgram& program, const Matrix4x4& viewProj) {
    Flush();
    program_ = &program;
    program.Use();
    program.Set("uViewProj", viewProj);
    program.Set("uTexture", 0);
    program.Set("uSoftDot", softDot_ ? 1 : 0);
}

void GlQuadBatch::SetSoftDot(bool value) {
    if (value == softDot_)
        return;
    Flush();
    softDot_ = value;
    if (program_)
        program_->Set("uSoftDot", value ? 1 : 0);
}

void GlQuadBatch::Add(const QuadCorners& corners, Vector4 uvRect, const Color& color, GLuint texture) {
    Add(corners,
        QuadUvs{Vector2(uvRect.x, uvRect.y), Vector2(uvRect.x, uvRect.w), Vector2(uvRect.z, uvRect.w),
                Vector2(uvRect.z, uvRect.y)},
        color, texture);
}

void GlQuadBatch::Add(const QuadCorners& corners, const QuadUvs& uvs, const Color& color, GLuint texture) {
    // Tested before the texture, so an invisible quad does not split the batch.
    if (color.a <= 0.0f)
        return;
    if (texture != texture_) {
        Flush();
        texture_ = texture;
    }
    // Two triangles sharing the diagonal from bottom-left to top-right; a quad adds 6 x 9 = 54
    // floats.
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) {
        const Vector3& p = corners[static_cast<size_t>(i)];
        const Vector2& t = uvs[static_cast<size_t>(i)];
        vertices_.insert(vertices_.end(), {p.x, p.y, p.z, t.x, t.y, color.r, color.g, color.b, color.a});
    }
}

void GlQuadBatch::Flush() {
    // Vertices added before the first Begin are kept, not dropped.
    if (vertices_.empty() || !program_)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
    GlPassTimes::CountDraw(static_cast<long>(vertices_.size() / kFloatsPerVertex));
    GlPassTimes::CountUpload(static_cast<long>(vertices_.size() * sizeof(float)));
    glBindVertexArray(0);
    vertices_.clear();
}

} // namespace engine::gl
