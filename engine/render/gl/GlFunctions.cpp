/*
 * Defines the GL function pointers, fills them by name and keeps the context kind that picks the
 * shader prologue.
 */
#include "engine/render/gl/GlFunctions.h"

namespace engine::gl {

#define SKY_GL_DEFINE(type, name) type name = nullptr;
SKY_GL_FUNCTIONS(SKY_GL_DEFINE)
#undef SKY_GL_DEFINE

namespace {
ContextKind g_Kind = ContextKind::Es3;
}

bool LoadFunctions(void* (*getProc)(const char*), std::string* missing) {
    bool ok = true;
// A null result does not end the loading, so the later entries are still filled and every absent
// name is collected. Names are appended to what the string already holds, so it should come in
// empty.
#define SKY_GL_LOAD(type, name)                                 \
    name = reinterpret_cast<type>(getProc(#name));              \
    if (!name) {                                                \
        ok = false;                                             \
        if (missing) *missing += std::string(missing->empty() ? "" : ", ") + #name; \
    }
    SKY_GL_FUNCTIONS(SKY_GL_LOAD)
#undef SKY_GL_LOAD
    return ok;
}

void SetContextKind(ContextKind kind) { g_Kind = kind; }
ContextKind CurrentContextKind() { return g_Kind; }

const char* ShaderPrologue() {
    return g_Kind == ContextKind::Es3 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                        "precision highp sampler2D;\n"
                                      : "#version 330 core\n";
}

} // namespace engine::gl
