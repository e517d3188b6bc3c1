#include "game/gameplay/autopilot/AutoplaySession.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"

namespace skyace {

std::string LevelReport::Describe() const {
    char line[160];
    std::snprintf(line, sizeof line, "level %d index %d %s kills %d/%d time %.2fs", number, index, result.c_str(), kills,
                  enemies, seconds);
    return line;
}

void AutoplaySession::Initialize() {
    CoreBehaviour::Initialize();
    onUpdate().Add(this, &AutoplaySession::Tick);
}

void AutoplaySession::Tick() {
    auto* space = dynamic_cast<LevelSpace*>(Space());
    if (!space) {
        Log::Error("Autoplay: the scene has no LevelSpace");
        onUpdate().Remove(this, &AutoplaySession::Tick);
        return;
    }
    const float now = Time().time;
    switch (m_State) {
    case State::Loading:
        if (Done()) {
            m_State = State::Finished;
            return;
        }
        m_Report = LevelReport{};
        m_Report.number = m_Played + 1;
        m_Report.index = space->LevelIndex();
        // A level already in play (loaded by the in-flight view) is flown, not doubled.
        if (Level* live = space->CurrentLevel(); live && live->gameObject().activeInHierarchy())
            m_Level = Ref<Level>(live);
        else
            m_Level = Ref<Level>(space->LoadLevel());
        m_Report.enemies = m_Level ? m_Level->TotalEnemies() : 0;
        m_StartedAt = now;
        m_State = State::Playing;
        break;
    case State::Playing: {
        Level* level = m_Level.get();
        if (level && level->IsComplete()) {
            m_DecidedAt = now;
            m_Report.result = level->IsFailed() ? "lost" : "won";
            m_Report.seconds = now - m_StartedAt;
            m_State = State::Deciding;
        } else if (!level || now - m_StartedAt >= maxLevelSeconds) {
            m_Report.seconds = now - m_StartedAt;
            m_Report.kills = level ? level->Kills() : 0;
            End("timeout");
        }
        break;
    }
    case State::Deciding:
        // The result screen opens after the same delay; kills made meanwhile still count.
        if (now - m_DecidedAt >= Level::ResultDelay) {
            m_Report.kills = m_Level ? m_Level->Kills() : 0;
            End(m_Report.result);
        }
        break;
    case State::Finished:
        break;
    }
}

void AutoplaySession::End(const std::string& result) {
    auto* space = dynamic_cast<LevelSpace*>(Space());
    m_Report.result = result;
    space->DestroyLevel();
    if (result == "won") space->NextLevel();
    m_Level.Reset();
    ++m_Played;
    m_State = State::Loading;
    if (onLevelEnd) onLevelEnd(m_Report);
}

void AutoplaySession::Reflect(Reflector& r) {
    CoreBehaviour::Reflect(r);
    r.Field("levels", levels);
    r.Field("maxLevelSeconds", maxLevelSeconds);
}

} // namespace skyace
