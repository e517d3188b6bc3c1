#pragma once
#include <string>
#include <vector>

namespace engine {
class Engine;
class SdlBackend;
} // namespace engine

namespace app {

struct FrameBenchResult {
    int frames = 0;
    double medianMs = 0, p99Ms = 0, meanMs = 0; // from one frame drawn to the next
    double submitMedianMs = 0; // the game's side of a frame: events, its step and the draw calls
    double stepMedianMs = 0;   // the game's own work (no drawing) in a median frame
    double drawCallsPerFrame = 0;
    int maxDrawCalls = 0;
    double trianglesPerFrame = 0, particlesPerFrame = 0;
    std::string Describe() const;
};

// Times `frames` whole frames (events, game step, drawing on the GPU) of the scene as it stands,
// after a short warm-up, the next frame prepared while the GPU draws the last.
FrameBenchResult RunFrameBench(engine::Engine& engine, engine::SdlBackend& backend, int frames);

// The median and the 99th percentile of a list of times.
double Percentile(std::vector<double> values, double fraction);

} // namespace app
