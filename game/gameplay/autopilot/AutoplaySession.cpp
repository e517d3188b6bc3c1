#include "game/gameplay/autopilot/AutoplaySession.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/gameplay/shop/StartView.h"
#include "game/gameplay/ux/PauseControl.h"
#include "game/gameplay/ux/ResultView.h"
#include "game/services/ISProvider.h"
#include "game/ui/components/IViewManager.h"
#include "game/ui/components/ViewManager.h"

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

// The game's screens, with the hangar to start from, rather than a bare level space.
bool AutoplaySession::Screens() const { return Manager() != nullptr && Assets().Get("StartView") != nullptr; }

// The result modal the level opened, if it is open: the result screens stay out of the entity
// registry, so the bot asks the view manager.
ResultView* AutoplaySession::OpenResult() const {
    auto* manager = dynamic_cast<ViewManager*>(Manager());
    if (!manager) return nullptr;
    if (ResultView* won = manager->GetModal<CompleteView>()) return won;
    return manager->GetModal<FailView>();
}

void AutoplaySession::Begin(Level* level, float now) {
    m_Level = Ref<Level>(level);
    m_Report.enemies = level ? level->TotalEnemies() : 0;
    m_StartedAt = now;
    m_State = State::Playing;
}

void AutoplaySession::Tick() {
    auto* space = dynamic_cast<LevelSpace*>(Space());
    if (!space) {
        Log::Error("Autoplay: the scene has no LevelSpace");
        onUpdate().Remove(this, &AutoplaySession::Tick);
        return;
    }
    // The bot sits through an advert as a player would, and closes it as soon as it may.
    auto& ads = engine::Engine::Current().ads();
    if (ads.IsShowingAd()) {
        if (ads.CanClose()) ads.Close();
        return;
    }
    if (AnswerConsent()) return;
    // A battle paused (the window lost the focus) is resumed, as a player would.
    if (PauseControl* pause = Entities().Get<PauseControl>(); pause && pause->IsPaused()) pause->Resume();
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
        if (Level* live = space->CurrentLevel(); live && live->gameObject().activeInHierarchy() && !(m_Previous == live)) {
            Begin(live, now);
        } else if (!Screens()) {
            Begin(space->LoadLevel(), now);
        } else if (StartView* hangar = Entities().Get<StartView>(); hangar && hangar->IsInitialized()) {
            hangar->StartGame();
            m_AskedAt = now;
            m_State = State::Starting;
        }
        break;
    case State::Starting: {
        // The flight view loads the level on its first frame.
        Level* level = Entities().Get<Level>();
        if (level && !(m_Previous == level)) Begin(level, now);
        else if (now - m_AskedAt > 5) m_State = State::Loading; // the press did not take: again
        break;
    }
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
        // The result screen opens after the level's delay; kills made meanwhile still count.
        if (now - m_DecidedAt < Level::ResultDelay) break;
        m_Report.kills = m_Level ? m_Level->Kills() : 0;
        if (!Screens()) {
            End(m_Report.result);
        } else if (ResultView* result = OpenResult()) {
            result->Get();
            End(m_Report.result);
        } else if (now - m_DecidedAt > Level::ResultDelay + 5) {
            End("timeout"); // no result screen came
        }
        break;
    case State::Finished:
        break;
    }
}

// The first-start consent window sits over the hangar until it is answered: the bot taps its first
// button, the accept, as most players do, and carries on in the next frame.
bool AutoplaySession::AnswerConsent() {
    auto* ads = StaticInstances::GetInstance<ISProvider>();
    GameObject* window = ads ? ads->m_GdprWindow.get() : nullptr;
    if (!window || !window->activeInHierarchy()) return false;
    if (auto* accept = window->GetComponentInChildren<engine::Button>()) {
        accept->Press();
        Log::Info("Autoplay: consent window answered with " + accept->gameObject().name);
    } else {
        Log::Error("Autoplay: the consent window has no button to answer it with");
        window->SetActive(false);
    }
    return true;
}

void AutoplaySession::End(const std::string& result) {
    auto* space = dynamic_cast<LevelSpace*>(Space());
    m_Report.result = result;
    if (!Screens()) {
        space->DestroyLevel();
        if (result == "won") space->NextLevel();
    } else if (result == "timeout") {
        // Leave the flight view; the level goes with it.
        if (IViewManager* manager = Manager()) manager->Pop();
    }
    m_Previous = m_Level;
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
