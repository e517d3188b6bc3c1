#pragma once
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/script/ScreenReader.h"
#include "app/script/Script.h"

namespace engine {
class Engine;
}

namespace app::script {

class ScriptedBackend;

// Plays a script against the running game, a frame at a time: it reads the screen as a player
// does and acts through the backend's input, never by calling the game. Each frame it runs lines
// until one has to wait (for the next frame, for time to pass or for something to show).
class ScriptPlayer {
public:
    ScriptPlayer(Script script, engine::Engine& engine, ScriptedBackend& backend, std::ostream& log);

    // After each frame of the main loop.
    void Tick();
    bool Finished() const { return m_Finished; }
    bool Failed() const { return !m_Failure.empty(); }
    // "file:line: what went wrong", empty while nothing failed.
    const std::string& Failure() const { return m_Failure; }

    static constexpr float DefaultTimeout = 30;

private:
    enum class Step { Next, NextFrame, Wait };
    struct Frame {
        const std::vector<Statement>* lines;
        size_t pc = 0;
        const Statement* block = nullptr; // the repeat or if whose body this is; none at the top
        float startedAt = 0;              // real time the repeat began
        int round = 0;
    };
    struct Finger {
        bool down = false;
        engine::Vector2 at{0};     // window pixels
        engine::Vector2 from{0};   // a timed drag's start
        engine::Vector2 anchor{0}; // steer: where the stick was touched
        bool steering = false;
    };

    Step Run(const Statement& s);
    Step Tap(const Statement& s);
    Step PressOrDrag(const Statement& s);
    Step Steer(const Statement& s);
    Step WaitUntil(const Statement& s, bool expect);
    Step WaitTime(const Statement& s);
    Step Screenshot(const Statement& s);
    bool Holds(const Condition& c, std::string* seen = nullptr) const;
    // An element shown and, when `reachable`, a tap there would reach it; the reason when not.
    bool FindOne(const std::string& name, bool reachable, ScreenReader::Element& out, std::string& why) const;
    void EnterBlock(const Statement& s);
    bool EndOfBlock();
    void Fail(int line, const std::string& what);
    void Note(const Statement& s, const std::string& what);
    float Now() const;
    float Timeout(const Statement& s) const { return s.timeout ? *s.timeout : m_DefaultTimeout; }

    Script m_Script;
    engine::Engine& m_Engine;
    ScriptedBackend& m_Backend;
    ScreenReader m_Screen;
    std::ostream& m_Log;
    std::vector<Frame> m_Stack;
    std::map<int, Finger> m_Fingers;
    float m_DefaultTimeout = DefaultTimeout;
    // The current line's own state, from its first frame.
    bool m_StepBegun = false;
    float m_StepRealStart = 0, m_StepWaited = 0;
    int m_StepPhase = 0;
    std::string m_LastShotDir;
    bool m_Finished = false;
    bool m_Quitting = false;
    std::string m_Failure;
};

} // namespace app::script
