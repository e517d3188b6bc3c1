/*
 * Compiles a vertex and a fragment shader, links them into one GL program and hands out its
 * uniform locations. Build has to succeed before Use or Uniform can serve a draw; it throws with
 * the driver's log when a stage or the link fails. Locations are kept by name in a map that Build
 * clears, since they belong to one linked program.
 */
#include "engine/render/gl/GlProgram.h"

#include <stdexcept>

namespace engine::gl {
namespace {
GLuint Compile(const char* name, GLenum stage, const std::string& body) {
    GLuint s = glCreateShader(stage);
    std::string source = std::string(ShaderPrologue()) + body;
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader ") + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 ": " + log);
    }
    return s;
}
} // namespace

GlProgram::~GlProgram() {
    if (m_Program && glDeleteProgram) glDeleteProgram(m_Program);
}

void GlProgram::Build(const char* name, const std::string& vertex, const std::string& fragment,
                      const std::vector<std::pair<GLuint, const char*>>& attributes) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Slots take effect only at the next link, so they are bound before glLinkProgram.
    for (auto& [slot, attr] : attributes) glBindAttribLocation(p, slot, attr);
    glLinkProgram(p);
    // The shaders are still attached, so this only flags them; GL frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("program ") + name + ": " + log);
    }
    m_Program = p;
    m_Uniforms.clear();
}

// A name that is not an active uniform gives -1, which is cached too; glUniform calls silently
// ignore that location.
GLint GlProgram::Uniform(const char* name) {
    auto it = m_Uniforms.find(name);
    if (it != m_Uniforms.end()) return it->second;
    GLint loc = glGetUniformLocation(m_Program, name);
    m_Uniforms.emplace(name, loc);
    return loc;
}

} // namespace engine::gl
