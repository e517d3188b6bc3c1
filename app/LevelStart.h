#pragma once

namespace engine {
class Engine;
}

namespace app {

// Going straight into a battle from the command line, without the hangar.
//
// With the game scene loaded and before its first frame, ChooseLevel checks that the level exists
// (numbers count from 1) and makes it the stored level; false, with the reason logged, when it does
// not. EnterBattle then runs the start-up frame, puts the in-flight view over the hangar and the
// first-start consent window away unanswered (it asks again at the next ordinary start), and loads
// the level unless something else (the in-flight view, a bot) has loaded one already.
bool ChooseLevel(engine::Engine& engine, int number);
void EnterBattle(engine::Engine& engine);

} // namespace app
