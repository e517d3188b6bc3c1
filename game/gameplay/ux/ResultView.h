#pragma once
#include <vector>

#include "engine/time/Scheduler.h"
#include "engine/ui/AnimationController.h"
#include "engine/ui/Text.h"
#include "game/ui/components/Modal.h"

namespace skyace {

// What the two result modals share: stars, kills and coins for the kill count they are opened with,
// and a plain collect (maybe after an interstitial) or a doubled one behind a rewarded video. They
// are not registered on activation: the view manager initialises them once their data is set.
class ResultView : public Modal<int> {
    SKY_ABSTRACT_TYPE(ResultView, Modal<int>)
public:
    static constexpr float DelayedActionWait = 2.5f;
    static constexpr float DelayedActionGrow = 0.25f;

    void Get();
    void GetX2();
    void Pop() override;
    void Dispose() override;
    void OnEnable() override;
    int Reward() const { return reward; }

    void Reflect(engine::Reflector& r) override {
        Modal<int>::Reflect(r);
        r.Field("m_CoinsInfo", m_CoinsInfo);
        r.Field("m_FragsInfo", m_FragsInfo);
        r.Field("m_Stars", m_Stars);
        r.Field("m_Actions", m_Actions);
    }
    void OnValidate() override;

protected:
    int ApplyData(int kills) override;
    // A victory moves on to the next level; a defeat plays the same one again.
    virtual bool AdvancesLevel() const = 0;
    void Collect(int coins);

    engine::Ref<engine::Text> m_CoinsInfo;
    engine::Ref<engine::Text> m_FragsInfo;
    std::vector<engine::Ref<engine::GameObject>> m_Stars;
    std::vector<engine::Ref<engine::GameObject>> m_Actions; // plain collect, doubled collect, delayed plain collect
    engine::Ref<engine::AnimationController> animator;
    int reward = 0;

private:
    void NextLevel();
    engine::Routine Entrance();
    engine::Routine Exit();
};

} // namespace skyace
