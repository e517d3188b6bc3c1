#pragma once

namespace engine {

// Which clock a delay or an animation follows: the game's, which stands still while the game is
// paused, or the real one, for what stays live over a paused game (menus, an ad).
enum class TimeBase { Game, Real };

// Frame and physics-step time of the game.
struct Clock {
    float deltaTime = 0;          // game time of the current frame: 0 while the game is paused
    float fixedDeltaTime = 0.02f; // duration of one physics step
    float time = 0;               // game time at the start of the current frame
    float fixedTime = 0;          // game time of the current physics step
    float unscaledDeltaTime = 0;  // real duration of the current frame, paused or not (capped like deltaTime)
    float unscaledTime = 0;       // real time at the start of the current frame, summed from the capped frames
    double realtimeSinceStartup = 0;
    long frameCount = 0;
    float maximumDeltaTime = 0.3333f; // a long stall runs at most this much game time
    float accumulator = 0;

    float Delta(TimeBase base) const { return base == TimeBase::Game ? deltaTime : unscaledDeltaTime; }
};

} // namespace engine
