#include "game/gameplay/ux/FieldEdgeWarning.h"

#include <cmath>

#include "game/gameplay/space/PlayerControl.h"

namespace skyace {

void FieldEdgeWarning::Initialize() {
    CoreBehaviour::Initialize();
    onUpdate().Remove(this, &FieldEdgeWarning::UpdateHandler);
    onUpdate().Add(this, &FieldEdgeWarning::UpdateHandler);
    if (GameObject* banner = m_Banner.get()) banner->SetActive(false);
}

void FieldEdgeWarning::OnDisable() {
    onUpdate().Remove(this, &FieldEdgeWarning::UpdateHandler);
    CoreBehaviour::OnDisable();
}

bool FieldEdgeWarning::IsShown() const {
    GameObject* banner = m_Banner.get();
    return banner && banner->activeSelf();
}

void FieldEdgeWarning::UpdateHandler() {
    PlayerControl* control = Entities().Get<PlayerControl>();
    bool show = control && control->IsReturning();
    GameObject* banner = m_Banner.get();
    if (!banner) return;
    if (show && !banner->activeSelf()) m_Clock = 0;
    if (banner->activeSelf() != show) banner->SetActive(show);
    if (!show) return;
    m_Clock += Time().deltaTime;
    if (Graphic* g = m_Pulse.get()) g->SetAlpha(0.65f + 0.35f * std::cos(m_Clock * m_PulseRate));
}

} // namespace skyace
