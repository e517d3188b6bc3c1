#pragma once
#include <string>

#include "game/core/CoreBehaviour.h"
#include "game/gameplay/ux/CoreResultView.h"

namespace skyace {

class Level;
class PauseControl;

// The pause panel: the in-flight screen shown over a paused battle. Claiming goes back to the
// battle; declining leaves it, which counts as a defeat. Its sound and vibration switches are the
// settings control's.
class PauseView : public inflight::FailView {
    SKY_TYPE(PauseView, inflight::FailView)
public:
    void Claim() override;
    void NoThanks() override;

private:
    PauseControl* Control() const;
};

// Pauses a battle in progress: Escape (the phone's Back reads as Escape), the on-screen pause button
// or the window losing the focus hold the game still and open the pause panel; Escape again or the
// panel's resume let the battle go on. Leaving from the panel gives the battle up: the defeat's
// result opens at once over the still battle, which stays held until the flight view goes.
class PauseControl : public CoreBehaviour {
    SKY_TYPE(PauseControl, CoreBehaviour)
public:
    std::string m_PanelView = "PauseView"; // template of the panel, made on the first pause

    // Whether this control holds the game's pause.
    bool IsPaused() const { return m_Holding; }
    // The panel, once made (none before the first pause).
    PauseView* Panel() const { return m_Panel.get(); }

    // Nothing happens outside a battle in progress or while already paused.
    void Pause();
    void Resume();
    void Leave();
    // Lets go of the pause without touching the panel (the flight view is leaving).
    void Release();

    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    Level* Battle() const; // the level in progress, or none once it is decided
    PauseView* MakePanel();

    Ref<PauseView> m_Panel;
    bool m_Holding = false;
};

} // namespace skyace
