#pragma once
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/repositories/MoneyStorage.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/ShopStorage.h"
#include "game/ui/components/ViewManager.h"
#include "support/UiFixture.h"

namespace ux_testing {

using namespace skyace;
using Strings = std::vector<std::string>;

// The shipped game scene and screens, started on the hangar. Adverts are decided by the test: with
// `videos` off the simulated network never fills a rewarded video.
class UxTest : public testing_support::UiTest {
protected:
    std::string AssetsDir() const override { return SKYACE_ASSETS_DIR; }
    void SetUp() override {
        UiTest::SetUp();
        engine().prefs().SetInt("gdpr", 1);
    }
    void StartGame(bool videos = false) {
        engine().ads().settings.fillRate = videos ? 1.0f : 0.0f;
        engine().ads().settings.showFailRate = 0;
        engine().LoadScene("Game");
        Frames(1);
        m_Manager = scene().FindObjectOfType<ViewManager>();
        ASSERT_NE(m_Manager, nullptr);
        // Long enough for the ad service to start and load what it can.
        if (videos) Frames(100);
    }
    ViewManager& vm() { return *m_Manager; }
    CoreEngine& Core() { return *StaticInstances::GetInstance<CoreEngine>(); }
    MoneyStorage& Money() { return *Core().Storage().Get<MoneyStorage>(); }
    PlayerStorage& Loadout() { return *Core().Storage().Get<PlayerStorage>(); }
    ShopStorage& Shop() { return *Core().Storage().Get<ShopStorage>(); }
    template <class T> T* Live(const std::string& view) { return dynamic_cast<T*>(vm().Live(view)); }

    // The object of that name inside a screen, inactive ones included.
    static engine::GameObject* Child(engine::Component& screen, const std::string& name) {
        for (auto* t : screen.GetComponentsInChildren<engine::RectTransform>(true))
            if (t->gameObject().name == name) return &t->gameObject();
        return nullptr;
    }
    static void Click(engine::Component& screen, const std::string& name) {
        engine::GameObject* g = Child(screen, name);
        ASSERT_NE(g, nullptr) << name;
        auto* b = g->GetComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << name;
        b->Press();
    }
    // Seconds of game time in frames of 0.02 s.
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }

    ViewManager* m_Manager = nullptr;
};

} // namespace ux_testing
