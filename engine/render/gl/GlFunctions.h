/*
 * Keeps a single list of GL functions and expands it with different macros, so that the same
 * entries are declared here as extern pointers, defined as null in the source file and filled
 * there by LoadFunctions. The pointers bear the GL names but live in engine::gl, where code calls
 * them like ordinary functions. Until LoadFunctions has run they are null and must not be called.
 * The context kind is separate state that loading does not touch: it has to be set before shader
 * sources are put together, since ShaderPrologue reads it.
 */
#pragma once
// The OpenGL (ES 3.0 / desktop 3.3 core) entry points the renderer uses, loaded at run time from
// the context, so nothing links against a GL library.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {

// Each entry pairs a pointer type from gl3.h with the exact name looked up in the context, so a
// name misspelt here shows up only at load time, as missing. An added entry is declared, defined
// and loaded with no other edit, but it also becomes required: where getProc gives null for it,
// LoadFunctions returns false. Nothing stands between the entries, so the macro passed as X must
// bring its own semicolon or full statement. Keep line comments out of the list: the backslash
// would join the following entries to the comment.
#define SKY_GL_FUNCTIONS(X)                                                     \
    X(PFNGLGETSTRINGPROC, glGetString)                                          \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                      \
    X(PFNGLGETERRORPROC, glGetError)                                            \
    X(PFNGLENABLEPROC, glEnable)                                                \
    X(PFNGLDISABLEPROC, glDisable)                                              \
    X(PFNGLVIEWPORTPROC, glViewport)                                            \
    X(PFNGLSCISSORPROC, glScissor)                                              \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                        \
    X(PFNGLCLEARPROC, glClear)                                                  \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                          \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                          \
    X(PFNGLDEPTHRANGEFPROC, glDepthRangef)                                      \
    X(PFNGLCLEARDEPTHFPROC, glClearDepthf)                                      \
    X(PFNGLCOLORMASKPROC, glColorMask)                                          \
    X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                                      \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                                        \
    X(PFNGLBLENDFUNCPROC, glBlendFunc)                                          \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                          \
    X(PFNGLCULLFACEPROC, glCullFace)                                            \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                          \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                    \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                    \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                  \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                      \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                            \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                    \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                  \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                    \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                        \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                      \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                    \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                          \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                        \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                  \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                        \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                          \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                          \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                          \
    X(PFNGLUNIFORM2IPROC, glUniform2i)                                          \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                          \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                          \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                            \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                        \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                  \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                        \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                        \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                  \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                              \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                        \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                              \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)              \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                      \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                      \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                        \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                    \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, glDrawArraysInstanced)                      \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)                  \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                      \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                      \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                  \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                        \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                  \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                      \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                              \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                        \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                              \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                    \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                              \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                        \
    X(PFNGLFINISHPROC, glFinish)                                                \
    X(PFNGLFLUSHPROC, glFlush)                                                  \
    X(PFNGLFENCESYNCPROC, glFenceSync)                                          \
    X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync)                                \
    X(PFNGLDELETESYNCPROC, glDeleteSync)

// With extern this is only a declaration, so all sources that include the header share the one set
// of pointers defined in the source file. Without it each of them would define its own, and
// linking would fail on duplicates.
#define SKY_GL_DECLARE(type, name) extern type name;
// The first entry becomes "extern PFNGLGETSTRINGPROC glGetString;" and the rest follow suit. The
// names are free to use because the prototypes of gl3.h are switched off above its include.
SKY_GL_FUNCTIONS(SKY_GL_DECLARE)
#undef SKY_GL_DECLARE

// Loads every entry point through `getProc` (SDL_GL_GetProcAddress). False, with the names that are
// missing, when the context lacks any.
bool LoadFunctions(void* (*getProc)(const char*), std::string* missing = nullptr);

// Shader source prologue for the current context: "#version 300 es" or "#version 330 core".
enum class ContextKind { Es3, Core33 };
// Only stores the value; nothing is detected from the context. Without a call the kind is Es3, so
// a desktop core context must be announced before the first prologue is asked for. A later change
// does not reach shaders already compiled.
void SetContextKind(ContextKind kind);
// Gives back the stored kind without asking GL, so it is right only if SetContextKind was told the
// truth.
ContextKind CurrentContextKind();
// The text belongs at the very start of a shader source, since only white space and comments may
// stand before a #version directive. It ends with a line break, so the shader's own code can
// follow directly. The Es3 text also sets high precision for float, int and sampler2D: ES fragment
// shaders have no default precision for float, and sampler2D would otherwise be low. The result
// points to a string literal, so it stays valid and must not be freed.
const char* ShaderPrologue();

} // namespace engine::gl
