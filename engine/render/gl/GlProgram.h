#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/gl/GlFunctions.h"

namespace engine::gl {

// A linked shader program with its uniform locations looked up once.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles both stages (the context's prologue is prepended) with the given attribute slots;
    // throws std::runtime_error with the compiler's log on failure.
    void Build(const char* name, const std::string& vertex, const std::string& fragment,
               const std::vector<std::pair<GLuint, const char*>>& attributes);
    void Use() const { glUseProgram(m_Program); }
    GLint Uniform(const char* name);
    GLuint id() const { return m_Program; }

private:
    GLuint m_Program = 0;
    std::unordered_map<std::string, GLint> m_Uniforms;
};

} // namespace engine::gl
