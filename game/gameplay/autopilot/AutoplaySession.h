#pragma once
#include <functional>
#include <string>

#include "game/core/CoreBehaviour.h"

namespace skyace {

class Level;
class LevelSpace;
class ResultView;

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

// Plays levels back to back. With the screens in the scene it goes through them as a player does:
// it answers the first-start consent window, presses "Start" on the hangar screen, flies, then takes
// the plain collect on the result screen, which pays the coins, moves on after a victory and returns
// to the hangar. Without screens it drives the level space itself the same way: loads the level to
// play, waits for the result and its delay, destroys the level and after a victory moves on. A lost
// level is played again.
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
    enum class State { Loading, Starting, Playing, Deciding, Finished };
    void Tick();
    void Begin(Level* level, float now);
    void End(const std::string& result);
    bool Screens() const;
    bool AnswerConsent();
    ResultView* OpenResult() const;

    State m_State = State::Loading;
    Ref<Level> m_Level;
    LevelReport m_Report;
    float m_StartedAt = 0;
    float m_DecidedAt = 0;
    float m_AskedAt = 0; // when "Start" was pressed
    Ref<Level> m_Previous;
    int m_Played = 0;
};

} // namespace skyace
