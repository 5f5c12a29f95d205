/*
 * Compiles a vertex and a fragment stage, links them into one program and caches its uniform
 * locations by name. A failing stage comes back as 0 with the driver's log, which Build prefixes
 * with the shader's name. The id is stored only after a successful link, so a failed Build leaves
 * the object as it was.
 */
#include "engine/render/gl/GlProgram.h"

#include <fmt/format.h>

#include <string>

namespace engine::gl {

namespace {

GLuint Compile(GLenum stage, std::string_view source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    // Passed along because a string_view need not end in a null character.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    GLint logLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    // Holds at least one character, so a driver that reports no log still yields an empty string.
    std::string log(static_cast<size_t>(std::max(logLength, 1)), '\0');
    glGetShaderInfoLog(shader, logLength, nullptr, log.data());
    error = fmt::format("{} stage: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log.c_str());
    glDeleteShader(shader);
    return 0;
}

} // namespace

GlProgram::~GlProgram() {
    if (id_ != 0)
        glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment,
                      std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (vs == 0) {
        error = fmt::format("shader '{}': {}", name, error);
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (fs == 0) {
        glDeleteShader(vs);
        error = fmt::format("shader '{}': {}", name, error);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint logLength = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
        std::string log(static_cast<size_t>(std::max(logLength, 1)), '\0');
        glGetProgramInfoLog(program, logLength, nullptr, log.data());
        error = fmt::format("shader '{}': link: {}", name, log.c_str());
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    // Locations belong to one linked program, so none may outlive a rebuild.
    uniforms_.clear();
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(std::string_view(name));
    if (it != uniforms_.end())
        return it->second;
    const GLint location = glGetUniformLocation(id_, name);
    // A location of -1 is kept too, so a missing name asks the driver only once.
    uniforms_.emplace(name, location);
    return location;
}

} // namespace engine::gl
