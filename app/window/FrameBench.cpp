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
    char buf[384];
    std::snprintf(buf, sizeof buf,
                  "frames %d: median %.2f ms (%.0f fps), 99th percentile %.2f ms, mean %.2f ms "
                  "(the game's step %.2f ms of it); "
                  "draw calls per frame %.1f (most %d); %.0f triangles, %.0f particles per frame",
                  frames, medianMs, medianMs > 0 ? 1000.0 / medianMs : 0.0, p99Ms, meanMs, stepMedianMs, drawCallsPerFrame,
                  maxDrawCalls, trianglesPerFrame, particlesPerFrame);
    return buf;
}

FrameBenchResult RunFrameBench(engine::Engine& engine, engine::SdlBackend& backend, int frames) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const float step = 1.0f / 60.0f; // the game sees steady 60 fps frames, whatever the machine does
    uint64_t stepTicks = 0;
    auto frame = [&] {
        backend.PumpEvents(engine);
        uint64_t before = SDL_GetPerformanceCounter();
        engine.Step(step);
        stepTicks = SDL_GetPerformanceCounter() - before;
        backend.Present(engine);
        backend.renderer().Finish();
    };
    for (int i = 0; i < 10; ++i) frame(); // shaders, meshes and buffers settle
    std::vector<double> times, steps;
    times.reserve(frames);
    steps.reserve(frames);
    long long calls = 0, triangles = 0, particles = 0;
    FrameBenchResult r;
    for (int i = 0; i < frames; ++i) {
        uint64_t start = SDL_GetPerformanceCounter();
        frame();
        times.push_back(static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 / freq);
        steps.push_back(static_cast<double>(stepTicks) * 1000.0 / freq);
        const auto& stats = backend.renderer().stats();
        int c = stats.drawCalls;
        triangles += stats.triangles;
        particles += stats.particles;
        calls += c;
        r.maxDrawCalls = std::max(r.maxDrawCalls, c);
    }
    r.frames = frames;
    r.medianMs = Percentile(times, 0.5);
    r.p99Ms = Percentile(times, 0.99);
    r.stepMedianMs = Percentile(steps, 0.5);
    double sum = 0;
    for (double t : times) sum += t;
    r.meanMs = frames ? sum / frames : 0;
    r.drawCallsPerFrame = frames ? static_cast<double>(calls) / frames : 0;
    r.trianglesPerFrame = frames ? static_cast<double>(triangles) / frames : 0;
    r.particlesPerFrame = frames ? static_cast<double>(particles) / frames : 0;
    return r;
}

} // namespace app
