#include "engine/Engine.h"
#include "engine/platform/Backend.h"

namespace engine {

bool HeadlessBackend::PumpEvents(Engine& engine) {
    engine.input().BeginFrame();
    return true;
}

float HeadlessBackend::NextFrameDelta(Engine& engine) {
    // Steady frames at the target rate (60 by default), however fast the machine is.
    int rate = engine.targetFrameRate > 0 ? engine.targetFrameRate : 60;
    return 1.0f / static_cast<float>(rate);
}

} // namespace engine
