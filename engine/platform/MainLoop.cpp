#include "engine/platform/MainLoop.h"

#include "engine/Engine.h"
#include "engine/platform/Backend.h"

namespace engine {

LoopResult RunMainLoop(Engine& engine, Backend& backend, const LoopSettings& s) {
    LoopResult r;
    while (!(s.stop && *s.stop)) {
        // A hair of slack, so float frame steps summing to 0.99999 s still end a 1 s run.
        if (s.runFor && r.gameTime >= *s.runFor - 1e-5) break;
        if (s.maxFrames > 0 && r.frames >= s.maxFrames) break;
        if (!backend.PumpEvents(engine)) {
            r.quit = true;
            break;
        }
        float dt = backend.NextFrameDelta(engine);
        engine.Step(dt);
        backend.Present(engine);
        r.gameTime += dt;
        r.frames += 1;
        if (s.onFrame) s.onFrame(dt);
    }
    return r;
}

} // namespace engine
