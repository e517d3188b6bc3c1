#pragma once
#include "engine/time/Scheduler.h"
#include "game/core/CoreBehaviour.h"

namespace skyace {

// Three short hints in the player's first battles, one after the other: drag to steer, follow the
// edge arrows to the enemy, hold FIRE. A hint shows for at least `m_MinShow` seconds of battle, then
// until the player does what it says or `m_MaxShow` has passed. The number of hints seen is kept in
// the preferences, so each shows once in the player's career, a battle left halfway going on from
// the first one not yet seen. They take no touches, wait while the game is paused and go when the
// battle is decided.
class FirstBattleHints : public CoreBehaviour {
    SKY_TYPE(FirstBattleHints, CoreBehaviour)
public:
    static constexpr const char* ShownKey = "hintsShown";
    static constexpr int Count = 3;
    enum Hint { Steer, FindEnemy, Fire };
    static constexpr float FadeDuration = 0.25f;

    Ref<GameObject> m_Steer;
    Ref<GameObject> m_FindEnemy;
    Ref<GameObject> m_Fire;
    float m_Delay = 1.0f;   // battle time before the first hint
    float m_MinShow = 2.0f;
    float m_MaxShow = 6.0f;
    float m_Gap = 0.75f;    // between one hint going and the next coming

    // How many hints the player has seen, from the preferences.
    static int Shown();
    // The hint on screen, or -1.
    int Current() const { return m_Current; }

    void Start() override;
    void OnValidate() override;
    void Reflect(Reflector& r) override;

private:
    engine::Routine Play();
    GameObject* HintObject(int hint) const;
    bool Followed(int hint) const;
    bool BattleOver() const;
    void SetVisible(GameObject& hint, bool visible);

    int m_Current = -1;
};

} // namespace skyace
