#include "app/window/FrameBench.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/gl/GlRenderer.h"

namespace app {

double Percentile(std::vector<double> v, double fraction) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    double rank = fraction * static_cast<double>(v.size() - 1);
    size_t lo = static_cast<size_t>(std::floor(rank)), hi = static_cast<size_t>(std::ceil(rank));
    return v[lo] + (v[hi] - v[lo]) * (rank - static_cast<double>(lo));
}

std::string FrameBenchResult::Describe() const {
    char buf[448];
    std::snprintf(buf, sizeof buf,
                  "frames %d: median %.2f ms (%.0f fps), 99th percentile %.2f ms, mean %.2f ms; "
                  "the game's side of a frame (its step and the draw calls) median %.2f ms, the step %.2f ms; "
                  "draw calls per frame %.1f (most %d); %.0f triangles, %.0f particles per frame",
                  frames, medianMs, medianMs > 0 ? 1000.0 / medianMs : 0.0, p99Ms, meanMs, submitMedianMs,
                  stepMedianMs, drawCallsPerFrame, maxDrawCalls, trianglesPerFrame, particlesPerFrame);
    return buf;
}

FrameBenchResult RunFrameBench(engine::Engine& engine, engine::SdlBackend& backend, int frames) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto ms = [freq](uint64_t ticks) { return static_cast<double>(ticks) * 1000.0 / freq; };
    const float step = 1.0f / 60.0f; // the game sees steady 60 fps frames, whatever the machine does
    engine::gl::GlRenderer& renderer = backend.renderer();
    // As with a swap chain of two buffers, the game prepares a frame while the GPU still draws the
    // one before, and waits for that one before it goes on: one frame in flight.
    constexpr size_t InFlight = 1;
    uint64_t stepTicks = 0, submitTicks = 0;
    auto frame = [&] {
        uint64_t start = SDL_GetPerformanceCounter();
        backend.PumpEvents(engine);
        uint64_t before = SDL_GetPerformanceCounter();
        engine.Step(step);
        stepTicks = SDL_GetPerformanceCounter() - before;
        backend.Present(engine);
        renderer.SubmitFrame();
        submitTicks = SDL_GetPerformanceCounter() - start;
        renderer.WaitForFrames(InFlight);
    };
    for (int i = 0; i < 10; ++i) frame(); // shaders, meshes and buffers settle
    renderer.WaitForFrames(0);

    // A frame's time is the gap between its being drawn and the one before it being drawn, what a
    // display shows; the frame before the first is the moment the timing starts.
    std::vector<uint64_t> drawn(frames);
    std::vector<double> steps, submits;
    steps.reserve(frames);
    submits.reserve(frames);
    long long calls = 0, triangles = 0, particles = 0;
    FrameBenchResult r;
    const uint64_t origin = SDL_GetPerformanceCounter();
    for (int i = 0; i < frames; ++i) {
        frame();
        // Back from the wait, so every frame before this one is drawn.
        if (i > 0) drawn[i - 1] = SDL_GetPerformanceCounter();
        steps.push_back(ms(stepTicks));
        submits.push_back(ms(submitTicks));
        const auto& stats = renderer.stats();
        int c = stats.drawCalls;
        triangles += stats.triangles;
        particles += stats.particles;
        calls += c;
        r.maxDrawCalls = std::max(r.maxDrawCalls, c);
    }
    renderer.WaitForFrames(0);
    if (frames > 0) drawn[frames - 1] = SDL_GetPerformanceCounter();

    std::vector<double> times;
    times.reserve(frames);
    for (int i = 0; i < frames; ++i) times.push_back(ms(drawn[i] - (i > 0 ? drawn[i - 1] : origin)));
    r.frames = frames;
    r.medianMs = Percentile(times, 0.5);
    r.p99Ms = Percentile(times, 0.99);
    r.submitMedianMs = Percentile(submits, 0.5);
    r.stepMedianMs = Percentile(steps, 0.5);
    r.meanMs = frames > 0 ? ms(drawn[frames - 1] - origin) / frames : 0;
    r.drawCallsPerFrame = frames ? static_cast<double>(calls) / frames : 0;
    r.trianglesPerFrame = frames ? static_cast<double>(triangles) / frames : 0;
    r.particlesPerFrame = frames ? static_cast<double>(particles) / frames : 0;
    return r;
}

} // namespace app
