/*
 * Runs the first battles' hints as one coroutine. Start hides all the hint objects and starts Play
 * while the stored count is below Count; Play then shows the unseen hints in order, polling
 * BattleOver and Followed once a frame. The stored count is the index of the next hint and moves
 * on only when a hint ends with the battle still running.
 */
#include "game/gameplay/ux/FirstBattleHints.h"

#include <algorithm>

#include "engine/assets/AssetError.h"
#include "engine/assets/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/gameplay/space/Gun.h"
#include "game/gameplay/space/Joystick.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/space/Slot.h"

namespace skyace {

int FirstBattleHints::Shown() {
    // Clamped because Play uses the count as a loop start: a stored 7 reads as 3 and starts
    // nothing, a stored -2 reads as 0.
    return std::clamp(Engine::Current().prefs().GetInt(ShownKey, 0), 0, Count);
}

GameObject* FirstBattleHints::HintObject(int hint) const {
    switch (hint) {
    case Steer: return m_Steer.get();
    case FindEnemy: return m_FindEnemy.get();
    case Fire: return m_Fire.get();
    default: return nullptr;
    }
}

void FirstBattleHints::Start() {
    for (int i = 0; i < Count; ++i)
        if (GameObject* hint = HintObject(i)) hint->SetActive(false);
    if (Shown() < Count) Engine::Current().scheduler().Start(Play(), this);
}

bool FirstBattleHints::BattleOver() const {
    Level* level = Entities().Get<Level>();
    return !level || level->IsComplete();
}

// Reads the controls as they are at this moment and remembers nothing, so a stick let go before
// the minimum time does not count.
bool FirstBattleHints::Followed(int hint) const {
    if (hint == Steer) {
        DynamicJoystick* stick = Entities().Get<DynamicJoystick>();
        return stick && stick->IsHeld();
    }
    if (hint == Fire) {
        PlayerCombatAircraft* player = Entities().Get<PlayerCombatAircraft>();
        GunSlot* mount = player ? player->gunMount() : nullptr;
        auto* gun = mount ? engine::TypeCast<Gun>(mount->GetWeapon()) : nullptr;
        return gun && gun->IsShooting();
    }
    return false; // the arrows are only looked at
}

void FirstBattleHints::SetVisible(GameObject& hint, bool visible) {
    auto* group = hint.GetComponent<engine::CanvasGroup>();
    // Drops a fade still running on the group, so that two do not write its alpha at once.
    Engine::Current().tweens().KillAll(group);
    if (visible) {
        hint.SetActive(true);
        if (group) {
            group->alpha = 0;
            engine::tween::Fade(*group, 1, FadeDuration);
        }
        hint.transform().SetLocalScale(Vector3(0.85f));
        engine::tween::Scale(hint.transform(), 1, FadeDuration * 2, {}, engine::Ease::OutBack);
    } else if (group) {
        // The object may be gone when the fade ends, so the callback holds a Ref and checks it.
        Ref<GameObject> self(&hint);
        engine::tween::Fade(*group, 0, FadeDuration, [self] {
            if (GameObject* g = self.get()) g->SetActive(false);
        });
    } else {
        hint.SetActive(false);
    }
}

engine::Routine FirstBattleHints::Play() {
    const Clock& clock = Engine::Current().clock();
    co_await engine::WaitSeconds{m_Delay};
    for (int i = Shown(); i < Count; ++i) {
        GameObject* hint = HintObject(i);
        // A missing hint stores nothing itself; the next one shown covers it, as Fire stores 3
        // even if FindEnemy is absent.
        if (!hint) continue;
        m_Current = i;
        SetVisible(*hint, true);
        const float shownAt = clock.time;
        bool over = false;
        for (;;) {
            co_await engine::NextFrame{};
            const float on = clock.time - shownAt;
            if ((over = BattleOver())) break;
            // With 2 s and 6 s, a stick held since 0.5 s ends the hint at 2 s, while FindEnemy
            // runs the full 6 s.
            if (on >= m_MaxShow || (on >= m_MinShow && Followed(i))) break;
        }
        // Looked up again, since the object may have been destroyed during the waits.
        if ((hint = HintObject(i))) SetVisible(*hint, false);
        m_Current = -1;
        // A hint cut short by the battle's end shows again next time.
        if (over) co_return;
        Engine::Current().prefs().SetInt(ShownKey, i + 1);
        co_await engine::WaitSeconds{m_Gap};
    }
}

void FirstBattleHints::OnValidate() {
    if (m_MinShow < 0 || m_MaxShow < m_MinShow)
        throw engine::AssetError("FirstBattleHints on '" + gameObject().name +
                                 "': a hint must show at least 0 s and at most no less than that");
}

void FirstBattleHints::Reflect(Reflector& r) {
    CoreBehaviour::Reflect(r);
    r.Field("m_Steer", m_Steer);
    r.Field("m_FindEnemy", m_FindEnemy);
    r.Field("m_Fire", m_Fire);
    r.Field("m_Delay", m_Delay);
    r.Field("m_MinShow", m_MinShow);
    r.Field("m_MaxShow", m_MaxShow);
    r.Field("m_Gap", m_Gap);
}

} // namespace skyace
