#pragma once

namespace engine {

// Frame and physics-step time of the game.
struct Clock {
    float deltaTime = 0;          // duration of the current frame
    float fixedDeltaTime = 0.02f; // duration of one physics step
    float time = 0;               // game time at the start of the current frame
    float fixedTime = 0;          // game time of the current physics step
    double realtimeSinceStartup = 0;
    long frameCount = 0;
    float maximumDeltaTime = 0.3333f; // a long stall runs at most this much game time
    float accumulator = 0;
};

} // namespace engine
