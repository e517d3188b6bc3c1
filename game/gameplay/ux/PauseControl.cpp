/*
 * Holds and releases the game's pause for a battle and drives the panel shown over it. The panel's
 * buttons come back to the PauseControl above it as Resume or Leave. m_Holding pairs each hold
 * with one release, whichever of the several ways out comes first.
 */
#include "game/gameplay/ux/PauseControl.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/ux/MainView.h"

namespace skyace {

PauseControl* PauseView::Control() const { return GetComponentInParent<PauseControl>(true); }

void PauseView::Claim() {
    if (PauseControl* control = Control()) control->Resume();
    else Hide();
}

void PauseView::NoThanks() {
    if (PauseControl* control = Control()) control->Leave();
    else Hide();
}

Level* PauseControl::Battle() const {
    MainView* view = GetComponentInParent<MainView>();
    // Outside a MainView the registered level is used. A decided level counts as none, which is
    // what keeps Pause and the key toggle out of the result screen.
    Level* level = view ? view->CurrentLevel() : Entities().Get<Level>();
    return level && !level->IsComplete() ? level : nullptr;
}

PauseView* PauseControl::MakePanel() {
    // The panel is made once and reused by later pauses.
    if (PauseView* panel = m_Panel.get()) return panel;
    PauseView* prototype = Assets().Get<PauseView>(m_PanelView);
    if (!prototype) {
        Log::Error("PauseControl: no pause panel template '" + m_PanelView + "'");
        return nullptr;
    }
    m_Panel = Ref<PauseView>(Create(prototype));
    return m_Panel.get();
}

void PauseControl::Pause() {
    if (m_Holding || !Battle()) return;
    m_Holding = true;
    Engine::Current().HoldGamePause(this);
    if (PauseView* panel = MakePanel()) panel->Show();
}

void PauseControl::Resume() {
    if (PauseView* panel = m_Panel.get()) panel->Hide();
    Release();
}

void PauseControl::Leave() {
    if (!m_Holding) return;
    if (PauseView* panel = m_Panel.get()) panel->Hide();
    // The hold is kept on purpose here: Release follows when this control is disabled or the
    // flight view is disposed.
    if (Level* level = Battle()) level->GiveUp();
}

void PauseControl::Release() {
    if (!m_Holding) return;
    // Cleared first, so OnDisable followed by OnDestroy releases once. The engine itself may
    // already be gone by then.
    m_Holding = false;
    if (Engine::HasCurrent()) Engine::Current().ReleaseGamePause(this);
}

void PauseControl::Update() {
    CoreBehaviour::Update();
    // Escape or a controller's Start only toggles during the battle: over its result it belongs to
    // the result screen.
    const engine::Input& in = Engine::Current().input();
    if (!(in.GetKeyDown(Key::Escape) || in.GetPadButtonDown(engine::PadButton::Start)) || !Battle()) return;
    if (m_Holding) Resume();
    else Pause();
}

void PauseControl::OnApplicationFocus(bool hasFocus) {
    // Back in focus the battle stays paused until the player resumes it.
    if (!hasFocus && !Engine::Current().IsShuttingDown()) Pause();
}

void PauseControl::OnDisable() {
    Release();
    CoreBehaviour::OnDisable();
}

void PauseControl::OnDestroy() { Release(); }

void PauseControl::Reflect(Reflector& r) {
    CoreBehaviour::Reflect(r);
    r.Field("m_PanelView", m_PanelView);
}

} // namespace skyace
