/*
 * Draws a frame's UI batches as blended triangles over whatever is already in the target. Prepare
 * must run before Draw in a frame: it brings the textures in line with the store and fills the one
 * vertex buffer that the batches index by firstVertex. Draw then calls Begin once, DrawBatch for
 * each accepted batch and End, which puts back the depth, cull, blend and scissor state. Batches
 * without an image use a second program that samples no texture, and m_PlainInUse tracks which of
 * the two is bound.
 */
#include "engine/render/gl/GlUiPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::gl {
namespace {
// Both programs bind their inputs to these locations, so one vertex array serves either of them.
enum Slot : GLuint { APosition = 0, AUv = 1, AColor = 2 };

// Maps pixels to clip space with y = 0 at the bottom edge: on a screen 800 wide, x = 200 gives 200
// / 800 * 2 - 1 = -0.5.
const char* VertexShader = R"(
in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* FragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";
// For batches of no image: a software renderer fills these pixels at about half the cost.
const char* PlainFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";
} // namespace

GlUiPass::GlUiPass() {
    m_Program.Build("ui", VertexShader, FragmentShader, {{APosition, "aPosition"}, {AUv, "aUv"}, {AColor, "aColor"}});
    m_Screen = m_Program.Uniform("uScreen");
    m_Texture = m_Program.Uniform("uTexture");
    m_Plain.Build("ui plain", VertexShader, PlainFragmentShader, {{APosition, "aPosition"}, {AUv, "aUv"}, {AColor, "aColor"}});
    m_PlainScreen = m_Plain.Uniform("uScreen");
    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Buffer);
    // The vertex array records m_Buffer with each attribute pointer, so Prepare may give that
    // buffer new storage without setting the attributes again.
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    glEnableVertexAttribArray(APosition);
    glEnableVertexAttribArray(AUv);
    glEnableVertexAttribArray(AColor);
    glVertexAttribPointer(APosition, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glVertexAttribPointer(AUv, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    // Normalized: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(AColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_White);
    glBindTexture(GL_TEXTURE_2D, m_White);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter needs mipmaps; with only level 0 present the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GlUiPass::~GlUiPass() {
    for (auto& [id, t] : m_Textures) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &m_White);
    glDeleteVertexArrays(1, &m_Vao);
    glDeleteBuffers(1, &m_Buffer);
}

void GlUiPass::Prepare(const UiDrawList& list, const TextureStore& store) {
    // Forget the images the UI has released.
    m_Stale.clear();
    // Ids are gathered first because erasing from the map inside this loop would invalidate its
    // iterator.
    for (auto& [id, t] : m_Textures)
        if (!store.Get(id)) m_Stale.push_back(id);
    for (TextureId id : m_Stale) {
        glDeleteTextures(1, &m_Textures[id].id);
        m_Textures.erase(id);
    }
    for (const UiBatch& b : list.Batches()) {
        if (b.texture == 0) continue;
        const TextureImage* image = store.Get(b.texture);
        if (!image) continue;
        // A new image gets an entry with id 0 here, which fails the check below and so is
        // uploaded.
        GpuTexture& t = m_Textures[b.texture];
        if (t.id && t.version == image->version) continue;
        // A changed image goes into a new texture: writing over the old one, which a frame still on
        // the GPU may be drawing with, would make the driver wait for that frame first.
        if (t.id) glDeleteTextures(1, &t.id);
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image->pixels.data());
        GLint filter = image->smooth ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t.version = image->version;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    if (list.Vertices().empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    size_t bytes = list.Vertices().size() * sizeof(UiVertex);
    // Grows at least twofold, so slowly growing lists don't resize each frame: from 1000 bytes, a
    // need of 1200 gives 2000 and a need of 5000 gives 5000.
    if (bytes > m_Capacity) m_Capacity = std::max(bytes, m_Capacity * 2);
    // Passing null asks for fresh storage, so the write below need not wait for a draw still
    // reading last frame's vertices.
    glBufferData(GL_ARRAY_BUFFER, m_Capacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, list.Vertices().data());
}

// An image the store didn't have during Prepare falls back to the white texel, so its batch shows
// in its vertex colours alone.
GLuint GlUiPass::TextureFor(TextureId id) {
    if (id == 0) return m_White;
    auto it = m_Textures.find(id);
    return it == m_Textures.end() ? m_White : it->second.id;
}

void GlUiPass::Begin(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha takes a source factor of one, so coverage adds up properly: 0.5 drawn over an opaque
    // 1.0 stays 0.5 + 0.5 = 1.0, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniforms belong to a program, so each one gets the screen size while it is bound. m_Program
    // comes last, to match m_PlainInUse = false.
    m_Plain.Use();
    glUniform2f(m_PlainScreen, static_cast<float>(width), static_cast<float>(height));
    m_Program.Use();
    glUniform2f(m_Screen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(m_Texture, 0);
    m_PlainInUse = false;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_Vao);
}

void GlUiPass::DrawBatch(const UiBatch& b, int width, int height, RenderStats& stats) {
    if (b.clipped) {
        // Rounds outwards so partly covered pixels are kept: x = 10.4 with width 5.2 gives 10 to
        // 16. Clamping keeps the box on the screen, and an empty box returns before glScissor
        // could get a negative size.
        int x0 = std::clamp(static_cast<int>(std::floor(b.clip.x)), 0, width);
        int y0 = std::clamp(static_cast<int>(std::floor(b.clip.y)), 0, height);
        int x1 = std::clamp(static_cast<int>(std::ceil(b.clip.x + b.clip.width)), 0, width);
        int y1 = std::clamp(static_cast<int>(std::ceil(b.clip.y + b.clip.height)), 0, height);
        if (x1 <= x0 || y1 <= y0) return;
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, x1 - x0, y1 - y0);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    const bool plain = b.texture == 0;
    // Switches programs only where the kind of batch changes, since batches must keep their order
    // and can't be sorted by program.
    if (plain != m_PlainInUse) {
        (plain ? m_Plain : m_Program).Use();
        m_PlainInUse = plain;
    }
    if (!plain) glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
    stats.drawCalls += 1;
    stats.uiBatches += 1;
}

void GlUiPass::End() {
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

} // namespace engine::gl
