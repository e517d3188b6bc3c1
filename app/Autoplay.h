#pragma once
#include <csignal>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/Options.h"

namespace engine {
class Engine;
}
namespace skyace {
class AutoplaySession;
class FlightRecorder;
struct LevelReport;
} // namespace skyace

namespace app {

// A data directory of its own for a bot's run, so the player's saves are not touched and a seeded
// run starts from a new player every time. Removed when this goes.
class ScratchDir {
public:
    ~ScratchDir();
    const std::string& Create();

private:
    std::string m_Path;
};

// The bot, the level session and the flight record of one run, set up in the loaded game scene.
class AutoplayRun {
public:
    AutoplayRun(engine::Engine& engine, const Options& options, std::ostream& out);
    ~AutoplayRun();

    bool Finished() const;
    // Plays the levels with no window, frame after frame as fast as the machine allows, printing a
    // line per level and the summary. Returns the exit code.
    int RunHeadless(const volatile std::sig_atomic_t* stop);
    void PrintSummary();

private:
    void Report(const skyace::LevelReport& r);

    engine::Engine& m_Engine;
    std::ostream& m_Out;
    skyace::AutoplaySession* m_Session = nullptr;
    std::unique_ptr<skyace::FlightRecorder> m_Recorder;
    int m_Won = 0, m_Lost = 0, m_Undecided = 0, m_Kills = 0;
    double m_Seconds = 0;
    bool m_Summarised = false;
};

} // namespace app
