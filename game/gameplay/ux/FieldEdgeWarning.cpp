/*
 * Shows a banner while the player's control is returning and the level is not complete, and pulses
 * a graphic with it. Each update settles visibility first, then lets Stack place the banner, then
 * advances the pulse. Initialize records the resting position that Stack measures from, so it has
 * to run while the banner is still there.
 */
#include "game/gameplay/ux/FieldEdgeWarning.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/PlayerControl.h"

namespace skyace {

void FieldEdgeWarning::Initialize() {
    CoreBehaviour::Initialize();
    onUpdate().Remove(this, &FieldEdgeWarning::UpdateHandler);
    onUpdate().Add(this, &FieldEdgeWarning::UpdateHandler);
    if (GameObject* banner = m_Banner.get()) {
        banner->SetActive(false);
        if (auto* rect = banner->GetComponent<RectTransform>()) m_Rest = rect->anchoredPosition;
    }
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
    // Once the battle is decided the aircraft still flies, but the result is all there is to read.
    Level* level = Entities().Get<Level>();
    bool show = control && control->IsReturning() && !(level && level->IsComplete());
    GameObject* banner = m_Banner.get();
    if (!banner) return;
    if (show && !banner->activeSelf()) m_Clock = 0;
    if (banner->activeSelf() != show) banner->SetActive(show);
    if (!show) return;
    Stack(*banner);
    m_Clock += Time().deltaTime;
    // Swings between 0.3 and 1; the clock restarts at each showing, so the pulse begins near full
    // alpha.
    if (Graphic* g = m_Pulse.get()) g->SetAlpha(0.65f + 0.35f * std::cos(m_Clock * m_PulseRate));
}

void FieldEdgeWarning::Stack(GameObject& banner) {
    auto* rect = banner.GetComponent<RectTransform>();
    auto* parent = banner.Parent() ? banner.Parent()->GetComponent<RectTransform>() : nullptr;
    if (!rect || !parent) return;
    float drop = 0;
    RectTransform* above = m_StackUnder.get();
    if (above && above->gameObject().activeInHierarchy()) {
        Vector3 a[4], b[4];
        above->GetWorldCorners(a);
        rect->GetWorldCorners(b);
        const float aboveBottom = std::min(parent->WorldToLocal(a[0]).y, parent->WorldToLocal(a[2]).y);
        const float top = std::max(parent->WorldToLocal(b[0]).y, parent->WorldToLocal(b[2]).y);
        // Takes out the drop already applied. Without this, a lowered banner would measure as
        // clear and jump back up on the next update.
        const float topAtRest = top - (rect->anchoredPosition.y - m_Rest.y);
        // With the top at rest at 400, the bottom above at 380 and a gap of 10, the limit is 370
        // and the drop 30.
        drop = std::max(0.0f, topAtRest - (aboveBottom - m_StackGap));
    }
    const Vector2 at{m_Rest.x, m_Rest.y - drop};
    if (rect->anchoredPosition != at) rect->SetAnchoredPosition(at);
}

} // namespace skyace
