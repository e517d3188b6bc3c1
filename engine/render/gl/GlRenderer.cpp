/*
 * Turns the engine's scene into one finished frame per Render call. Scene-wide work comes first:
 * lighting is resolved, meshes, particles and UI are gathered, and cameras and sky occluders are
 * collected. Each camera then gets a CameraFrame, with a reduced depth texture if it asks for one,
 * and only after all of those does drawing to the screen begin, camera by camera with its own UI
 * batches. The frame counter ties depth textures to frames, for reuse and for release. SubmitFrame
 * and WaitForFrames separately keep a queue of fences that limits how far the GPU may fall behind.
 */
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyOccluder.h"
#include "engine/render/gl/GlMeshPass.h"
#include "engine/render/gl/GlParticlePass.h"
#include "engine/render/gl/GlSkyPass.h"
#include "engine/render/gl/GlUiPass.h"
#include "engine/scene/GameObject.h"

namespace engine::gl {
namespace {

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

Lighting ResolveLighting() {
    Lighting l;
    const RenderSettings& s = RenderSettings::Current();
    l.skyTop = Rgb(s.skyTopColor);
    l.skyHorizon = Rgb(s.skyHorizonColor);
    l.skyBottom = Rgb(s.skyBottomColor);
    l.fog = s.fog;
    l.fogStart = s.fogStart;
    l.fogEnd = s.fogEnd;
    l.fogDensity = s.fogDensity;
    l.rim = s.rimStrength;
    if (Light* light = Light::Main()) {
        l.lightDirection = math::Normalized(light->direction());
        // A light whose direction comes out as zero shines straight down instead.
        if (l.lightDirection == Vector3(0)) l.lightDirection = {0, -1, 0};
        l.lightColor = Rgb(light->color) * light->intensity;
        l.ambient = Rgb(light->ambientColor);
    } else {
        // No sun in the scene: a default one, high and from behind the left shoulder.
        const Light defaults;
        l.lightDirection = glm::normalize(Vector3(0.35f, -0.8f, 0.5f));
        l.lightColor = Rgb(defaults.color) * defaults.intensity;
        l.ambient = Rgb(defaults.ambientColor);
    }
    return l;
}

// Clip space keeps -w <= x <= w, and the same for y and z, so each bound is the last matrix row
// plus or minus another row: left, right, bottom, top, near, far. The matrix is indexed column
// first, hence m[column][i] for row i. The plane normals point inwards, and dividing by the
// normal's length makes a plane's dot product with a point (w = 1) a signed distance in world
// units, which can be compared with a radius.
void ExtractFrustum(CameraFrame& f) {
    const Matrix4& m = f.viewProjection;
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Vector4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        float len = glm::length(Vector3(planes[i]));
        f.frustum[i] = len > 0 ? planes[i] / len : planes[i];
    }
}

} // namespace

GlRenderer::GlRenderer()
    : m_Meshes(std::make_unique<GlMeshPass>()), m_Particles(std::make_unique<GlParticlePass>()),
      m_Sky(std::make_unique<GlSkyPass>()), m_Ui(std::make_unique<GlUiPass>()) {}

// Deletes GL objects, so the context must still be current here. The passes are destroyed after
// this body, with the members.
GlRenderer::~GlRenderer() {
    for (GLsync frame : m_FramesInFlight)
        if (frame) glDeleteSync(frame);
    for (auto& [camera, history] : m_DepthHistories)
        for (DepthTarget& t : history.targets) Release(t);
}

size_t GlRenderer::CachedMeshCount() const { return m_Meshes->CachedMeshCount(); }

// A non-zero framebuffer name marks a live target. The reset clears the size and frame number as
// well, so nothing of the old texture's history carries over to a new one.
void GlRenderer::Release(DepthTarget& t) {
    if (!t.framebuffer) return;
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.depth);
    t = {};
}

// Cheap when the size is unchanged, so it can be called for every depth pass. A new size makes a
// new texture whose contents are undefined until the pass clears it. Leaves framebuffer 0 bound
// whenever it creates one.
void GlRenderer::Ensure(DepthTarget& t, int width, int height) {
    if (t.framebuffer && t.width == width && t.height == height) return;
    Release(t);
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.depth);
    glBindTexture(GL_TEXTURE_2D, t.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Blending neighbouring depths across an outline would give a depth where no surface lies, so
    // texels are read unfiltered.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    // There is no colour attachment, so drawing and reading colour are both switched off for this
    // framebuffer.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        // Released before the throw, so no half-made target is taken for a usable one on the next
        // call.
        Release(t);
        throw std::runtime_error("the depth texture target is not supported");
    }
}

void GlRenderer::RenderDepthTexture(const Camera& camera, CameraFrame& f, int width, int height) {
    // A texel of two to four pixels, so the texture stays near 270 texels across on any screen: the
    // soft edges look the same, and a big screen does not pay four times the fill for them.
    const int Reduction = std::clamp(std::min(width, height) / 270, 2, 4);
    // Rounded up so the last pixels still have a texel: 1281 pixels at a reduction of 2 need 641.
    const int w = (width + Reduction - 1) / Reduction, h = (height + Reduction - 1) / Reduction;
    DepthHistory& history = m_DepthHistories[&camera];
    // The slots rotate with the frame number: frame 7 draws into slot 1 and looks for the frame
    // before in slot 0. Render has raised the number to at least 1 by now, so the subtraction
    // cannot wrap.
    const size_t slot = m_FrameNumber % DepthHistory::Kept, previous = (m_FrameNumber - 1) % DepthHistory::Kept;
    DepthTarget& target = history.targets[slot];
    Ensure(target, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    // The viewport is widened outwards to whole texels, so its edge pixels are covered. At a
    // reduction of 4, pixels 101 to 301 become texels 25 to 76.
    int x0 = f.x / Reduction, y0 = f.y / Reduction;
    int x1 = (f.x + f.width + Reduction - 1) / Reduction, y1 = (f.y + f.height + Reduction - 1) / Reduction;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClearDepthf(1);
    glDepthFunc(GL_LESS);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The narrower culling mask goes into a copy, because the caller's frame still has to draw
    // everything the camera sees.
    CameraFrame depthFrame = f;
    depthFrame.cullingMask &= camera.depthTextureCullingMask;
    m_Meshes->DrawDepth(depthFrame, m_Stats);
    m_Meshes->DepthBounds(depthFrame, history.bounds);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    target.frame = m_FrameNumber;
    // The particles read the depth of the frame before when the camera drew one: a software GPU
    // that still has this frame's depth pass to draw when the particles sample it first finishes
    // every frame sent before, so the game could not prepare a frame while the last is drawn. A
    // frame's movement is within the texture's coarse texels.
    const DepthTarget& before = history.targets[previous];
    // Both tests are needed. After a pause the slot holds an older frame, and after a resize its
    // texels no longer line up. In frame 1 the untouched slot has frame 0, which passes the first
    // test, but its width of 0 fails the second. When not fresh, the texture just drawn is used.
    const bool fresh = before.frame + 1 == m_FrameNumber && before.width == w && before.height == h;
    f.depthTexture = fresh ? before.depth : target.depth;
    f.depthTextureScale = 1.0f / Reduction;
    // The pointer outlives this call: elements of an unordered_map stay in place when others are
    // added, and histories are erased only at the start of a later Render.
    f.depthBounds = &history.bounds;
}

// A history goes once none of its targets was drawn in the last few frames. With three kept, a
// texture last drawn in frame 10 survives frames 11 and 12 and is released in frame 13. It relies
// on the frame number having been raised already. A camera that stops asking for depth loses its
// history in the same way as one that is gone.
void GlRenderer::ForgetDepthOfCamerasGone() {
    for (auto it = m_DepthHistories.begin(); it != m_DepthHistories.end();) {
        bool used = false;
        for (const DepthTarget& t : it->second.targets) used = used || t.frame + DepthHistory::Kept > m_FrameNumber;
        if (used) {
            ++it;
            continue;
        }
        for (DepthTarget& t : it->second.targets) Release(t);
        it = m_DepthHistories.erase(it);
    }
}

void GlRenderer::Render(Engine& engine, int width, int height) {
    m_Stats = {};
    if (width <= 0 || height <= 0) return;
    // Counted only for frames that are drawn, so a window of no size does not age the depth
    // histories.
    m_FrameNumber += 1;
    ForgetDepthOfCamerasGone();
    Scene& scene = engine.scene();
    Lighting lighting = ResolveLighting();
    m_Meshes->Gather(scene);
    m_Particles->Gather(scene);
    const UiDrawList& ui = engine.uiDrawList();
    m_Ui->Prepare(ui, engine.textures());

    m_Cameras.clear();
    for (auto& root : scene.Roots()) root->GetComponentsInChildren<Camera>(m_Cameras, false);
    m_Cameras.erase(std::remove_if(m_Cameras.begin(), m_Cameras.end(), [](Camera* c) { return !c->enabled(); }),
                    m_Cameras.end());
    // Stable, so cameras of equal depth keep the order in which they were collected and do not
    // swap from frame to frame.
    std::stable_sort(m_Cameras.begin(), m_Cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    m_OccluderComponents.clear();
    m_Occluders.clear();
    for (auto& root : scene.Roots()) root->GetComponentsInChildren<SkyOccluder>(m_OccluderComponents, false);
    for (SkyOccluder* o : m_OccluderComponents) {
        if (!o->enabled()) continue;
        const Transform& t = o->transform();
        // The smallest scale keeps the sphere inside a stretched ball, so it never claims more sky
        // than the ball covers: radius 0.5 at scale (2, 1, 3) stays 0.5. The absolute value lets
        // mirrored scales through.
        Vector3 s = glm::abs(t.lossyScale());
        m_Occluders.push_back({t.position(), o->radius * std::min(s.x, std::min(s.y, s.z)),
                               1u << (o->gameObject().layer & 31)});
    }

    // The state every pass starts from.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthRangef(0, 1);
    glClearDepthf(1);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // Every camera's depth texture first: each is a pass into its own target, and passes that
    // took turns with the screen's would split the frame into more pieces for the GPU.
    m_Passes.clear();
    for (Camera* camera : m_Cameras) {
        CameraPass pass{camera, {}, false};
        pass.draws = FrameFor(*camera, width, height, pass.frame);
        pass.frame.occluders = &m_Occluders;
        if (pass.draws && camera->depthTextureMode == DepthTextureMode::Depth)
            RenderDepthTexture(*camera, pass.frame, width, height);
        m_Passes.push_back(pass);
    }

    // The depth passes leave the scissor test on and their own viewport set, which would confine
    // the clear below to part of the screen.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // Clearing is a large part of a frame on fill-bound GPUs: skip it when the first camera covers
    // the screen and fills it anyway.
    bool firstCovers = false;
    if (!m_Cameras.empty()) {
        const Camera& first = *m_Cameras.front();
        Vector4 r = first.rect;
        firstCovers = r.x <= 0 && r.y <= 0 && r.x + r.z >= 1 && r.y + r.w >= 1 &&
                      (first.clearFlags == CameraClear::Skybox || first.clearFlags == CameraClear::SolidColor);
    }
    // A first camera that clears only depth, or nothing, would otherwise show colours left from an
    // earlier frame.
    if (!firstCovers) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // A camera's UI batches follow its scene directly, so a later camera can draw over them. They
    // are drawn even when the camera's viewport is empty.
    for (const CameraPass& pass : m_Passes) {
        if (pass.draws) DrawCamera(*pass.camera, pass.frame, lighting);
        Camera* camera = pass.camera;
        m_Ui->Draw(ui, width, height, m_Stats, [camera](const UiBatch& b) { return b.camera.get() == camera; });
    }
    // The overlay: batches of no camera, or of one that did not draw.
    m_Ui->Draw(ui, width, height, m_Stats, [this](const UiBatch& b) {
        // Cameras with an empty viewport are still in m_Cameras, so their batches, drawn in the
        // loop above, are not drawn a second time.
        Camera* c = b.camera.get();
        return !c || std::find(m_Cameras.begin(), m_Cameras.end(), c) == m_Cameras.end();
    });
}

// Both edges are rounded and the size is their difference, so neighbouring viewports meet without
// a gap or overlap. On 1281 pixels, the left half ends at 641 and the right half starts there, 640
// wide. On false only the pixel rectangle is set; the matrices and planes must not be used.
bool GlRenderer::FrameFor(const Camera& camera, int width, int height, CameraFrame& f) {
    Vector4 r = camera.rect;
    float x0 = math::Clamp01(r.x), y0 = math::Clamp01(r.y);
    float x1 = math::Clamp01(r.x + r.z), y1 = math::Clamp01(r.y + r.w);
    f.x = static_cast<int>(std::lround(x0 * width));
    f.y = static_cast<int>(std::lround(y0 * height));
    f.width = static_cast<int>(std::lround(x1 * width)) - f.x;
    f.height = static_cast<int>(std::lround(y1 * height)) - f.y;
    if (f.width <= 0 || f.height <= 0) return false;

    f.view = camera.ViewMatrix();
    f.projection = camera.ProjectionMatrix();
    f.viewProjection = f.projection * f.view;
    f.inverseViewProjection = glm::inverse(f.viewProjection);
    const Transform& t = camera.transform();
    f.position = t.position();
    f.right = t.right();
    f.up = t.up();
    f.forward = t.forward();
    f.nearPlane = camera.nearClipPlane;
    f.farPlane = camera.farClipPlane;
    f.cullingMask = camera.cullingMask;
    // A sight line at the view's corner is the longest to the near plane.
    const float tx = f.projection[0][0] != 0 ? 1.0f / f.projection[0][0] : 0;
    const float ty = f.projection[1][1] != 0 ? 1.0f / f.projection[1][1] : 0;
    // For a perspective projection tx and ty are the tangents of the half angles of view. With
    // both at 1 and a near plane of 0.1, the reach is 0.1 * sqrt(3), about 0.173.
    f.nearReach = f.nearPlane * std::sqrt(1 + tx * tx + ty * ty);
    ExtractFrustum(f);
    return true;
}

void GlRenderer::DrawCamera(const Camera& camera, const CameraFrame& f, const Lighting& sceneLighting) {
    // A copy, so switching fog off for this camera leaves it on for the next.
    Lighting lighting = sceneLighting;
    if (!camera.fog) lighting.fog = false;
    m_Stats.cameras += 1;
    glViewport(f.x, f.y, f.width, f.height);
    // glClear ignores the viewport but obeys the scissor, so without it one camera's clear would
    // wipe the others' pictures.
    glEnable(GL_SCISSOR_TEST);
    glScissor(f.x, f.y, f.width, f.height);
    switch (camera.clearFlags) {
    case CameraClear::Skybox: // the sky fills every pixel left empty
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::SolidColor: {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClear::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
    }

    m_Meshes->DrawOpaque(f, lighting, m_Stats);
    // After the opaque meshes, so the depth test drops sky behind them; before the transparent
    // ones and particles, which blend over what is already there.
    if (camera.clearFlags == CameraClear::Skybox) m_Sky->Draw(f, lighting, m_Occluders, m_Stats);
    m_Meshes->DrawTransparent(f, lighting, m_Stats);
    m_Particles->Draw(f, m_Stats);
    glDisable(GL_SCISSOR_TEST);
}

// The fence goes in before the flush so that it is sent too; WaitForFrames relies on this, as it
// waits without flushing.
void GlRenderer::SubmitFrame() {
    m_FramesInFlight.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    glFlush();
}

// Takes the oldest fences first: with three queued and `unfinished` at 1, it waits for two. Zero
// waits for everything submitted. A null fence, from a failed glFenceSync, is dropped without a
// wait. Each wait lasts up to a second and is repeated on timeout, while any other result, a
// failure included, ends it.
void GlRenderer::WaitForFrames(size_t unfinished) {
    while (m_FramesInFlight.size() > unfinished) {
        GLsync frame = m_FramesInFlight.front();
        m_FramesInFlight.pop_front();
        if (!frame) continue;
        // Flushed already, so the wait cannot hang on commands never sent.
        while (glClientWaitSync(frame, 0, 1'000'000'000) == GL_TIMEOUT_EXPIRED) {}
        glDeleteSync(frame);
    }
}

std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    if (width <= 0 || height <= 0) return pixels;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom.
    size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from the outside in; with an odd height the middle row stays. Five rows swap 0
    // with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + y * stride;
        uint8_t* b = pixels.data() + (height - 1 - y) * stride;
        std::copy(a, a + stride, row.begin());
        std::copy(b, b + stride, a);
        std::copy(row.begin(), row.end(), b);
    }
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

} // namespace engine::gl
