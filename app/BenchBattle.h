#pragma once

namespace engine {
class Engine;
}

namespace app {

// A stand-in battle for the frame benchmark and screenshots when no level is asked for: about 20
// aircraft of four part models each circling over an earth with clouds, 200 bullets in flight,
// missile trails, explosions and hit sparks, seen by a chase camera with a depth texture.
void BuildBenchBattle(engine::Engine& engine);

} // namespace app
