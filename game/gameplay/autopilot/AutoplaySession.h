#pragma once
#include <functional>
#include <string>

#include "game/core/CoreBehaviour.h"

namespace skyace {

class Level;
class LevelSpace;

// How one level of an autoplay run went.
struct LevelReport {
    int number = 0;     // 1 for the first level of the run
    int index = 0;      // the level's entry in the level list
    std::string result; // "won", "lost", or "timeout" when nothing was decided in time
    int kills = 0;
    int enemies = 0;    // enemies the level started with
    float seconds = 0;  // game time from the start to the decision
    std::string Describe() const;
};

// Plays levels back to back through the level space, as the flight view and the result screen do:
// loads the level to play, waits for its result and the result's delay, destroys the level, and
// after a victory moves on to the next level. A lost level is played again.
class AutoplaySession : public CoreBehaviour {
    SKY_TYPE(AutoplaySession, CoreBehaviour)
public:
    int levels = 0;                 // levels to play; 0 plays on for ever
    float maxLevelSeconds = 300;    // a level undecided by then is given up

    std::function<void(const LevelReport&)> onLevelEnd;

    void Initialize() override;
    bool Done() const { return levels > 0 && m_Played >= levels; }
    int Played() const { return m_Played; }
    Level* CurrentLevel() const { return m_Level.get(); }

    void Reflect(Reflector& r) override;

private:
    enum class State { Loading, Playing, Deciding, Finished };
    void Tick();
    void End(const std::string& result);

    State m_State = State::Loading;
    Ref<Level> m_Level;
    LevelReport m_Report;
    float m_StartedAt = 0;
    float m_DecidedAt = 0;
    int m_Played = 0;
};

} // namespace skyace
