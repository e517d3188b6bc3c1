#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/Audio.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/render/TextureStore.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Analytics.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Tweens.h"

#ifndef SKYACE_ASSETS_DIR
#define SKYACE_ASSETS_DIR "assets"
#endif

namespace engine {

struct EngineOptions {
    std::string assetsDir = SKYACE_ASSETS_DIR;
    std::string dataDir;      // empty: the per-user data directory
    uint64_t seed = 0;        // 0: seeded from the clock
    bool logToFile = true;    // a log file in the data directory
    std::string preferencesFile = "preferences.json";
    bool drawUi = true;       // build the canvases' draw list every frame; off when nothing shows it
};

// The running engine: scene, clock, randomness, preferences, timed routines, tweens, resources,
// input, audio and haptics. One at a time; game code reaches it through Engine::Current().
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;

    // Inline: game code asks for it many times a step.
    static Engine& Current() {
        if (!s_Current) NoCurrent();
        return *s_Current;
    }
    static bool HasCurrent() { return s_Current != nullptr; }

    Scene& scene() { return m_Scene; }
    Clock& clock() { return m_Clock; }
    Random& random() { return m_Random; }
    Prefs& prefs() { return m_Prefs; }
    Scheduler& scheduler() { return m_Scheduler; }
    Tweens& tweens() { return m_Tweens; }
    TypeRegistry& types() { return m_Types; }
    Resources& resources() { return *m_Resources; }
    // The devices' keys and pointers, as the backends feed them and the UI reads them.
    Input& input() { return m_Input; }
    // What the game itself reads (steering, firing): the devices' input, or nothing while the game is
    // paused (the keys held when the pause began read as let go), so a tap on a menu over a paused
    // game does not also steer the aircraft.
    const Input& gameInput() const { return IsGamePaused() ? m_IdleInput : m_Input; }
    Audio& audio() { return *m_Audio; }
    Haptics& haptics() { return *m_Haptics; }
    sdk::Analytics& analytics() { return m_Analytics; }
    sdk::AdMediation& ads() { return m_Ads; }
    // The UI's images and this frame's UI triangles, drawn by the renderer after the cameras.
    TextureStore& textures() { return m_Textures; }
    UiDrawList& uiDrawList() { return m_UiDrawList; }
    PhysicsWorld& physics() { return m_Physics; }
    const std::string& DataDir() const { return m_DataDir; }
    const EngineOptions& options() const { return m_Options; }

    // Per-engine state of a module the engine does not know (the UI's glyph atlas and sprite cache):
    // made on first use, destroyed with the engine.
    template <class T> T& Module() {
        auto& slot = m_Modules[std::type_index(typeid(T))];
        if (!slot) slot = std::shared_ptr<void>(std::make_shared<T>());
        return *static_cast<T*>(slot.get());
    }

    // Installs an audio backend; the listener's volume carries over. Sounds already playing on the
    // previous backend end with it.
    void SetAudio(std::unique_ptr<Audio> audio);
    void SetHaptics(std::unique_ptr<Haptics> haptics);

    // Builds assets/scenes/<name>.json into the scene and starts it.
    void LoadScene(const std::string& name);

    // One frame of `frameDelta` seconds: physics steps at the fixed step, then frame, timed
    // routines, tweens, after-frame steps and deferred destruction.
    void Step(float frameDelta);
    // Hooks run after each physics step's components (the physics world) and after each frame
    // (rendering); set by the modules that need them.
    std::function<void(float)> onPhysicsStep;
    std::function<void()> onFrameEnd;
    // Steps of the engine's own modules at the end of every frame, after deferred destruction and
    // before onFrameEnd (the UI fills the frame's draw list here).
    void AddFrameEndStep(std::function<void()> step) { m_FrameEndSteps.push_back(std::move(step)); }
    // Handlers that only place what is drawn (the markers over the aircraft, the arrows at the
    // screen's edge) and that nothing in the game reads. They run once a frame right before the UI's
    // draw list is built, so a run that draws nothing skips them; whoever reads what they place
    // without drawing (a test, the script's screen reader) asks for them with PrepareDraw. A handler
    // removes itself before its receiver goes.
    Event<>& onBeforeDraw() { return m_OnBeforeDraw; }
    void PrepareDraw() { m_OnBeforeDraw.Raise(); }

    bool HasFocus() const { return m_Focus; }
    void SetFocus(bool hasFocus);
    // The application is suspended or resumed by the system (components hear OnApplicationPause).
    void SetPause(bool paused);

    // The game's own pause, held by any number of owners at once (the pause menu, an ad...): while
    // one holds it, game time stands still (deltaTime 0, no physics steps, game-time delays and
    // tweens wait) and the game reads no input; the UI still gets input and plays in real time.
    // Holding twice is holding once; releasing what one does not hold does nothing. An owner that
    // goes away must release its hold.
    void HoldGamePause(const void* holder);
    void ReleaseGamePause(const void* holder);
    bool IsGamePaused() const { return !m_PauseHolders.empty(); }
    // Ends the run: the application loses focus first, so everything that saves on focus loss saves.
    void Shutdown();
    bool IsShuttingDown() const { return m_Shutdown; }

    int targetFrameRate = -1;

private:
    [[noreturn]] static void NoCurrent();
    static inline Engine* s_Current = nullptr;
    EngineOptions m_Options;
    std::string m_DataDir;
    Clock m_Clock;
    Random m_Random;
    Prefs m_Prefs;
    TypeRegistry m_Types;
    std::unique_ptr<Resources> m_Resources;
    Input m_Input;
    std::unique_ptr<Audio> m_Audio;
    std::unique_ptr<Haptics> m_Haptics;
    sdk::Analytics m_Analytics;
    sdk::AdMediation m_Ads;
    Scheduler m_Scheduler;
    Tweens m_Tweens;
    TextureStore m_Textures;
    UiDrawList m_UiDrawList;
    PhysicsWorld m_Physics;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_Modules;
    std::vector<std::function<void()>> m_FrameEndSteps;
    Event<> m_OnBeforeDraw;
    std::vector<const void*> m_PauseHolders;
    Input m_IdleInput; // the game's input while paused
    bool m_IdleInputFresh = false;
    Scene m_Scene; // last member: destroyed first, while everything it may call still exists
    bool m_Focus = true;
    bool m_Shutdown = false;
};

// Short ways to the running engine's parts.
inline Clock& Time() { return Engine::Current().clock(); }
inline Random& Rng() { return Engine::Current().random(); }

void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component);

} // namespace engine
