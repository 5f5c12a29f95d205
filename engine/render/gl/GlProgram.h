#pragma once
// One linked OpenGL shader program and the locations of its uniforms, looked up once by name.

#include "engine/math/Types.h"

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::gl {

/// The vertex stage of every whole-screen pass: one triangle over the viewport, made from the
/// vertex number alone (no buffers), with the viewport's 0..1 coordinates as `vUv`.
inline constexpr const char* kFullScreenTriangleVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links the two stages; false with `error` set (the driver's log) on failure.
    bool Build(std::string_view name, std::string_view vertex, std::string_view fragment, std::string& error);
    void Use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }

    /// The uniform's location (-1 when the program has none of that name; setting it is then a no-op).
    GLint Uniform(const char* name);
    void Set(const char* name, int value) { glUniform1i(Uniform(name), value); }
    void Set(const char* name, float value) { glUniform1f(Uniform(name), value); }
    void Set(const char* name, const Vector2& v) { glUniform2f(Uniform(name), v.x, v.y); }
    void Set(const char* name, const Vector3& v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
    void Set(const char* name, const Vector4& v) { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, const Color& c) { glUniform4f(Uniform(name), c.r, c.g, c.b, c.a); }
    void Set(const char* name, const Matrix4x4& m) { glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, &m[0][0]); }

private:
    // Looked up by the caller's text without making a string of it (draws allocate nothing).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> uniforms_;
};

} // namespace engine::gl
