/*
 * Takes a run from the command line into a battle in two steps around the first frame: ChooseLevel
 * checks and stores the level, then EnterBattle starts the game and brings that level up. Both log
 * an error and stop when the scene lacks what they need.
 */
#include "app/LevelStart.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/services/ISProvider.h"
#include "game/ui/components/IViewManager.h"

namespace app {

bool ChooseLevel(engine::Engine& engine, int number) {
    auto* space = engine.scene().FindObjectOfType<skyace::LevelSpace>();
    if (!space) {
        engine::Log::Error("cannot start level " + std::to_string(number) + ": the scene has no LevelSpace");
        return false;
    }
    const int count = static_cast<int>(space->Levels().size());
    if (number < 1 || number > count) {
        engine::Log::Error("there is no level " + std::to_string(number) + ": the game has levels 1 to " +
                           std::to_string(count));
        return false;
    }
    // Levels are counted from 0 inside the game, so level 1 is stored as index 0.
    space->SetLevelIndex(number - 1);
    return true;
}

void EnterBattle(engine::Engine& engine) {
    const float frame = 1.0f / 60.0f;
    engine.Step(frame); // the start-up pass: storages, screens, the hangar
    auto* core = skyace::StaticInstances::GetInstance<skyace::CoreEngine>();
    auto* space = core ? dynamic_cast<skyace::LevelSpace*>(core->GetWorldSpace()) : nullptr;
    if (!space) {
        engine::Log::Error("cannot start a battle: the scene has no CoreEngine with a LevelSpace");
        return;
    }
    if (auto* ads = skyace::StaticInstances::GetInstance<skyace::ISProvider>())
        if (engine::GameObject* window = ads->m_GdprWindow.get()) window->SetActive(false);
    // No null check on core is needed here: space was found through it.
    if (skyace::IViewManager* views = core->Manager()) views->Push("MainView");
    // This frame gives the pushed view its chance to load the level; the check below then avoids
    // loading it twice.
    engine.Step(frame);
    if (!space->CurrentLevel()) space->LoadLevel();
    const int index = space->LevelIndex();
    engine::Log::Info("in battle: level " + std::to_string(index + 1) + " (" + space->Levels()[index] + ")");
}

} // namespace app
