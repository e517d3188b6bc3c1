/*
 * Runs the game with a bot and adds up how its levels went. The constructor puts the bot and its
 * level session into the scene, the session calls Report as a level ends, and Report feeds the
 * totals that PrintSummary writes and RunHeadless turns into an exit code. Without autoplay there
 * is no session: Finished stays false and no summary is printed.
 */
#include "app/Autoplay.h"

#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <ostream>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "game/gameplay/autopilot/Autopilot.h"
#include "game/gameplay/autopilot/AutoplaySession.h"
#include "game/gameplay/autopilot/FlightRecorder.h"

namespace app {

ScratchDir::~ScratchDir() {
    if (m_Path.empty()) return;
    engine::files::SetThrowawayFolder("");
    // The error-code overload reports a failed removal through ec, so it does not throw out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
}

const std::string& ScratchDir::Create() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skyace-autoplay-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in place, so pattern holds the real
    // path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a data directory for the autoplay run");
    m_Path = pattern;
    engine::files::SetThrowawayFolder(m_Path); // gone at the end of the run: no need to wait for the disk
    return m_Path;
}

AutoplayRun::AutoplayRun(engine::Engine& engine, const Options& options, std::ostream& out)
    : m_Engine(engine), m_Out(out) {
    if (!options.record.empty()) {
        m_Recorder = std::make_unique<skyace::FlightRecorder>();
        // A record file that does not open costs only the recording; the run goes on without it.
        if (m_Recorder->Open(options.record)) m_Recorder->Attach(engine);
        else m_Recorder.reset();
    }
    if (!options.autoplay) return;
    engine::GameObject* bot = engine.scene().CreateObject("Autoplay");
    bot->AddComponent<skyace::Autopilot>()->circleOnly = options.circleOnly;
    m_Session = bot->AddComponent<skyace::AutoplaySession>();
    m_Session->levels = options.levels;
    m_Session->onLevelEnd = [this](const skyace::LevelReport& r) { Report(r); };
}

AutoplayRun::~AutoplayRun() {
    // The callback captures this, while the session sits on an object in the scene, so the link is
    // cut before this goes.
    if (m_Session) m_Session->onLevelEnd = nullptr;
}

bool AutoplayRun::Finished() const { return m_Session && m_Session->Done(); }

void AutoplayRun::Report(const skyace::LevelReport& r) {
    if (r.result == "won") ++m_Won;
    else if (r.result == "lost") ++m_Lost;
    else ++m_Undecided;
    m_Kills += r.kills;
    m_Seconds += r.seconds;
    m_Out << r.Describe() << std::endl;
}

void AutoplayRun::PrintSummary() {
    if (!m_Session || m_Summarised) return;
    m_Summarised = true;
    m_Out << "summary levels " << (m_Won + m_Lost + m_Undecided) << " won " << m_Won << " lost " << m_Lost
          << " undecided " << m_Undecided << " kills " << m_Kills << " time " << std::fixed << std::setprecision(2)
          << m_Seconds << "s" << std::endl;
}

// Returns 2 without a session, 3 when some level ended neither won nor lost, otherwise 0. A null
// stop means there is no outside signal to end the run.
int AutoplayRun::RunHeadless(const volatile std::sig_atomic_t* stop) {
    if (!m_Session) return 2;
    // The game's own frame rate: the cadence of guns and searches is what a player gets.
    const float frame = 1.0f / 60.0f;
    while (!Finished() && !(stop && *stop)) m_Engine.Step(frame);
    PrintSummary();
    return m_Undecided == 0 ? 0 : 3;
}

} // namespace app
