/*
 * Owns the running engine's start, frame and end. The constructor claims the single instance,
 * opens the data directory and preferences, and connects the scene to physics; Step then moves the
 * clock, the scene, timed routines and tweens forward in a fixed order. The list of pause holders
 * decides whether game time advances and which input the game reads. Shutdown announces the loss
 * of focus but frees nothing; that is left to the destructor.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/sdk/PublisherKit.h"

namespace engine {
Engine::Engine(EngineOptions options) : m_Options(std::move(options)) {
    if (s_Current) throw std::logic_error("only one engine may run at a time");
    // Claimed first, so code called from the rest of the constructor can already use
    // Engine::Current().
    s_Current = this;
    m_DataDir = m_Options.dataDir.empty() ? files::DefaultDataDirectory("Skyace", "Skyace") : m_Options.dataDir;
    // Later code can rely on the closing slash: "/tmp/skyace-bench" becomes "/tmp/skyace-bench/".
    if (m_DataDir.back() != '/') m_DataDir += '/';
    files::CreateDirectories(m_DataDir);
    if (m_Options.logToFile) Log::SetFile(files::Join(m_DataDir, "skyace.log"));
    uint64_t seed = m_Options.seed;
    if (seed == 0) seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    m_Random.Seed(seed);
    m_Prefs.Open(files::Join(m_DataDir, m_Options.preferencesFile));
    RegisterEngineTypes(m_Types);
    InstallEngineModules(*this);
    m_Resources = std::make_unique<Resources>(m_Options.assetsDir, m_Types);
    m_Audio = std::make_unique<Audio>();
    m_Haptics = std::make_unique<Haptics>();
    onPhysicsStep = [this](float dt) { m_Physics.Step(dt); };
    // Every collider the pool keeps may join the world at once.
    m_Scene.onRoomMade = [this](const Scene& scene) {
        m_Physics.Reserve(m_Physics.Colliders().size() + scene.KeptComponents(Collider::StaticType()));
    };
}

Engine::~Engine() {
    // Cleared while s_Current is still set, because components may call Engine::Current() as they
    // go.
    m_Scene.Clear();
    m_Scheduler.Clear();
    m_Tweens.Clear();
    if (m_Options.logToFile) Log::SetFile("");
    s_Current = nullptr;
}

void Engine::NoCurrent() { throw std::logic_error("no engine is running"); }

void Engine::SetAudio(std::unique_ptr<Audio> audio) {
    if (!audio) return;
    // Read before the move below, which destroys the old backend and its settings with it.
    float volume = m_Audio ? m_Audio->ListenerVolume() : 1.0f;
    bool muted = m_Audio && m_Audio->Muted();
    m_Audio = std::move(audio);
    m_Audio->SetListenerVolume(volume);
    m_Audio->SetMuted(muted);
}

void Engine::SetHaptics(std::unique_ptr<Haptics> haptics) {
    bool enabled = m_Haptics ? m_Haptics->enabled : true;
    m_Haptics = std::move(haptics);
    m_Haptics->enabled = enabled;
}

void Engine::LoadScene(const std::string& name) {
    m_Scene.AdoptScene(m_Resources->BuildScene(name));
    // The publisher's kit joins every loaded application by itself.
    sdk::PublisherKit::OnApplicationLoaded(m_Scene);
}

void Engine::Step(float frameDelta) {
    // Preferences changed during the frame reach the file once, when it ends (a result screen sets
    // several at once).
    Prefs::Batch frameWrites(m_Prefs);
    const float real = std::min(std::max(frameDelta, 0.0f), m_Clock.maximumDeltaTime);
    // Read once, so a hold taken or released during the frame changes the passing of time only
    // from the next Step.
    const bool paused = IsGamePaused();
    const float dt = paused ? 0.0f : real;
    m_Clock.deltaTime = dt;
    m_Clock.unscaledDeltaTime = real;
    m_Clock.realtimeSinceStartup += frameDelta;
    if (paused) {
        // The let-go keys of a pause that began since the last frame read so for this whole frame.
        if (!m_IdleInputFresh) m_IdleInput.BeginFrame();
        m_IdleInputFresh = false;
        m_IdleInput.screenSize = m_Input.screenSize;
    }
    m_Scene.RunStarts();
    m_Clock.accumulator += dt;
    const float fixed = m_Clock.fixedDeltaTime;
    // A small tolerance keeps 1/50 s frames from drifting between one and two steps.
    while (m_Clock.accumulator >= fixed - 1e-6f) {
        // With a fixed step of 0.02, an accumulator of 0.045 gives two steps and carries 0.005
        // over. The tolerance can leave it just below zero, which the next frame makes up.
        m_Clock.accumulator -= fixed;
        m_Scene.RunFixedUpdate();
        if (onPhysicsStep) onPhysicsStep(fixed);
        m_Clock.fixedTime += fixed;
    }
    m_Scene.RunUpdate();
    // The clock still shows the frame's start, so the scheduler is given its end: at time 1.00
    // with dt 0.02 it gets 1.02, and a delay ending within this frame is not a frame late.
    m_Scheduler.Tick(m_Clock.time + dt, m_Clock.unscaledTime + real, m_Clock.frameCount + 1);
    m_Tweens.Tick(dt, real);
    m_Scene.RunLateUpdate();
    m_Clock.time += dt;
    m_Clock.unscaledTime += real;
    m_Clock.frameCount += 1;
    // Comes after the clock has moved, so delays are judged by the frame's end time.
    m_Scene.ProcessDestroys(m_Clock.time);
    for (auto& step : m_FrameEndSteps) step();
    if (onFrameEnd) onFrameEnd();
}

void Engine::SetFocus(bool hasFocus) {
    if (m_Focus == hasFocus) return;
    m_Focus = hasFocus;
    m_Scene.BroadcastFocus(hasFocus);
}

void Engine::SetPause(bool paused) { m_Scene.BroadcastPause(paused); }

void Engine::HoldGamePause(const void* holder) {
    if (std::find(m_PauseHolders.begin(), m_PauseHolders.end(), holder) != m_PauseHolders.end()) return;
    // Only the first holder takes the snapshot; a later one joins a pause whose idle input is
    // already set.
    if (m_PauseHolders.empty()) {
        // From now the game reads the keys it saw held as let go, and no pointers.
        m_IdleInput = m_Input;
        m_IdleInput.BeginFrame();
        m_IdleInput.ReleaseAll();
        m_IdleInputFresh = true;
    }
    m_PauseHolders.push_back(holder);
}

void Engine::ReleaseGamePause(const void* holder) { std::erase(m_PauseHolders, holder); }

void Engine::Shutdown() {
    if (m_Shutdown) return;
    // Set before the broadcast, so a focus handler that calls Shutdown again returns at once and
    // IsShuttingDown already answers true.
    m_Shutdown = true;
    if (m_Focus) SetFocus(false);
}

void Destroy(GameObject* object, float delay) { Engine::Current().scene().Destroy(object, delay); }
void Destroy(Component* component) { Engine::Current().scene().Destroy(component); }

} // namespace engine
