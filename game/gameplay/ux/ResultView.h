#pragma once
#include <vector>

#include "engine/time/Scheduler.h"
#include "engine/ui/AnimationController.h"
#include "engine/ui/Text.h"
#include "game/ui/components/Modal.h"

namespace skyace {

// What the two result modals share: opened over the flight view with the level's kills, they show
// the stars earned, the kills and the coins won, and offer a plain collect and, when a rewarded
// video is ready, a doubled collect behind it. Collecting credits the coins once, closes the modal
// and leaves the flight view for the hangar.
class ResultView : public Modal<int> {
    SKY_ABSTRACT_TYPE(ResultView, Modal<int>)
public:
    static constexpr float DelayedActionTime = 2.5f;
    static constexpr float DelayedActionGrow = 0.25f;

    Ref<Text> m_CoinsInfo;
    Ref<Text> m_FragsInfo;
    std::vector<Ref<GameObject>> m_Stars;   // star i shown when earned
    // Under star i while it is not earned: the kills it takes, so a player knows what the next one needs.
    std::vector<Ref<Text>> m_StarGoals;
    std::vector<Ref<GameObject>> m_Actions; // 0: plain collect without a video; 1: doubled collect; 2: plain collect, later

    int Reward() const { return reward; }
    bool IsCollected() const { return m_Collected; }

    void OnEnable() override;
    void Dispose() override;
    void Pop() override;

    // Plain collect: may show an interstitial, then credits the reward and closes.
    void Get();
    // Doubled collect: shows a rewarded video; only when the reward is granted are twice the coins
    // credited and the modal closed.
    void GetX2();

    void Reflect(Reflector& r) override {
        Modal<int>::Reflect(r);
        r.Field("m_CoinsInfo", m_CoinsInfo);
        r.Field("m_FragsInfo", m_FragsInfo);
        r.Field("m_Stars", m_Stars);
        r.Field("m_StarGoals", m_StarGoals);
        r.Field("m_Actions", m_Actions);
    }
    void OnValidate() override;

protected:
    int ApplyData(int kills) override;
    // Whether collecting moves the player on to the next level.
    virtual bool AdvancesLevel() const = 0;

    Ref<engine::AnimationController> animator;
    int reward = 0;

private:
    engine::Routine EnterRoutine();
    engine::Routine ExitRoutine();
    void Collect(int coins);
    GameObject* Action(size_t i) const { return i < m_Actions.size() ? m_Actions[i].get() : nullptr; }

    bool m_Collected = false;
};

// The result of a won level: collecting also advances to the next level.
class CompleteView : public ResultView {
    SKY_TYPE(CompleteView, ResultView)
protected:
    bool AdvancesLevel() const override { return true; }
};

// The result of a lost level: the same level is played again.
class FailView : public ResultView {
    SKY_TYPE(FailView, ResultView)
protected:
    bool AdvancesLevel() const override { return false; }
};

} // namespace skyace
