#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ReferenceFrame.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/ux/FieldEdgeWarning.h"
#include "game/gameplay/ux/FirstBattleHints.h"
#include "game/gameplay/ux/MissleSelectView.h"
#include "game/gameplay/ux/PauseControl.h"
#include "game/gameplay/ux/ResultView.h"
#include "game/services/ISProvider.h"
#include "game/ui/components/ViewManager.h"
#include "support/GlFixture.h"

using namespace skyace;
using engine::GameObject;
using Rect = engine::RectTransform::Rect;

namespace {

struct Shape {
    int width, height;
};

// The shipped screens in real windows of many shapes: the portrait screens keep their layout whole
// in a centred portrait column, the battle spreads over the whole window, and on every screen the
// buttons and labels lie inside the window and clear of each other.
class WindowShapesTest : public testing_support::GlTest, public ::testing::WithParamInterface<Shape> {
protected:
    std::string AssetsDir() const override { return SKYACE_ASSETS_DIR; }
    engine::WindowSettings Window() const override {
        engine::WindowSettings w;
        w.width = GetParam().width;
        w.height = GetParam().height;
        w.vsync = false;
        return w;
    }
    void Start(bool consentAnswered = true) {
        if (consentAnswered) engine().prefs().SetInt("gdpr", 1);
        engine().prefs().SetInt(FirstBattleHints::ShownKey, FirstBattleHints::Count);
        engine().LoadScene("Game");
        Settle(20);
        manager = scene().FindObjectOfType<ViewManager>();
        ASSERT_NE(manager, nullptr);
    }
    void Settle(int frames = 25) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    void Press(GameObject& within, const std::string& button) {
        for (auto* b : within.GetComponentsInChildren<engine::Button>())
            if (b->gameObject().name == button) return b->Press();
        FAIL() << "no button " << button;
    }
    void Save(const std::string& name) {
        const char* dir = std::getenv("SKYACE_SCREENSHOT_DIR");
        if (!dir) return;
        backend->Present(engine());
        backend->SaveScreenshot(std::string(dir) + "/shape-" + name + "-" + std::to_string(GetParam().width) + "x" +
                                std::to_string(GetParam().height) + ".png");
    }

    // The centred portrait column of the reference's shape, as tall as the window.
    Rect Column() const {
        const float w = static_cast<float>(width()), h = static_cast<float>(height());
        const float cw = std::min(w, h * 1080.0f / 1920.0f);
        return {(w - cw) * 0.5f, 0, cw, h};
    }
    static Rect OnScreen(const GameObject& g) {
        Rect r = g.GetComponent<engine::RectTransform>()->WorldRect();
        Rect clip;
        if (engine::RectMask::ClipFor(g, clip)) r = r.Intersect(clip);
        return r;
    }
    // Where a label's letters are: its rectangle is often wider than they are.
    static Rect Letters(const engine::Text& t) {
        Rect r = OnScreen(t.gameObject());
        const float k = engine::ReferenceFrame::PixelsPerUnit(t.transform());
        const float w = std::min(r.width, t.PreferredWidth() * k), h = std::min(r.height, t.PreferredHeight() * k);
        const int a = static_cast<int>(t.alignment);
        const float fx = (a % 3) * 0.5f, fy = 1.0f - (a / 3) * 0.5f; // 0 left / 1 top
        // Lines keep room above the capitals and below the baseline: a tenth of their height each.
        const float room = 0.1f * h;
        return {r.x + (r.width - w) * fx, r.y + (r.height - h) * fy + room, w, h - 2 * room};
    }
    static bool Inside(const Rect& r, const Rect& in) {
        const float e = 1.5f; // rounding of the layout to pixels
        return r.x >= in.x - e && r.y >= in.y - e && r.x + r.width <= in.x + in.width + e &&
               r.y + r.height <= in.y + in.height + e;
    }
    static bool Under(const GameObject* g, const GameObject* ancestor) {
        for (; g; g = g->Parent())
            if (g == ancestor) return true;
        return false;
    }
    static std::string Describe(const GameObject& g, const Rect& r) {
        return g.name + " [" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
               std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + "]";
    }

    // What a player reads and presses under `root`: every shown button or toggle, and every shown
    // label that is not a button's caption. All inside `bounds`, and no two overlapping (a label
    // inside a button is part of it).
    void CheckElements(GameObject& root, const Rect& bounds, const std::string& screen) {
        SCOPED_TRACE(screen);
        struct Element {
            GameObject* object;
            Rect rect;
        };
        std::vector<Element> elements;
        auto shown = [](GameObject& g) {
            return g.activeInHierarchy() && engine::CanvasGroup::GroupAlpha(g) > 0.01f;
        };
        const Rect window{0, 0, static_cast<float>(width()), static_cast<float>(height())};
        for (auto* s : root.GetComponentsInChildren<engine::Selectable>()) {
            if (!shown(s->gameObject())) continue;
            const Rect r = OnScreen(s->gameObject());
            if (Inside(window, r)) continue; // a backdrop that closes a panel when tapped beside it
            elements.push_back({&s->gameObject(), r});
        }
        for (auto* t : root.GetComponentsInChildren<engine::Text>()) {
            GameObject& g = t->gameObject();
            if (!shown(g) || t->text.empty() || t->color.a <= 0.01f) continue;
            if (g.GetComponentInParent<engine::Selectable>()) continue;
            elements.push_back({&g, Letters(*t)});
        }
        ASSERT_FALSE(elements.empty());
        std::erase_if(elements, [](const Element& e) { return e.rect.width <= 0 || e.rect.height <= 0; }); // clipped away
        for (const Element& e : elements)
            EXPECT_TRUE(Inside(e.rect, bounds)) << Describe(*e.object, e.rect) << " outside " << Describe(root, bounds);
        for (size_t i = 0; i < elements.size(); ++i)
            for (size_t j = i + 1; j < elements.size(); ++j) {
                const Element &a = elements[i], &b = elements[j];
                if (Under(a.object, b.object) || Under(b.object, a.object)) continue;
                if (a.rect == b.rect) continue; // layers of one thing: a filled star over its outline
                Rect shrunk = {a.rect.x + 1, a.rect.y + 1, a.rect.width - 2, a.rect.height - 2};
                EXPECT_FALSE(shrunk.Overlaps(b.rect)) << Describe(*a.object, a.rect) << " overlaps " << Describe(*b.object, b.rect);
            }
    }

    // A portrait screen: its frame is the centred column (bars beside it in a wide window, the
    // whole window in a tall one) and everything of it lies in the column.
    void CheckPortrait(const std::string& view, bool spansWindow = false) {
        CheckPortraitObject(manager->Live(view)->gameObject(), view, spansWindow);
    }
    void CheckPortraitObject(GameObject& screen, const std::string& name, bool spansWindow) {
        auto* frame = screen.GetComponentInChildren<engine::ReferenceFrame>();
        ASSERT_NE(frame, nullptr) << name;
        const Rect framed = frame->gameObject().GetComponent<engine::RectTransform>()->WorldRect();
        const Rect window{0, 0, static_cast<float>(width()), static_cast<float>(height())};
        const Rect expected = spansWindow ? window : Column();
        EXPECT_NEAR(framed.x, expected.x, 1.5f) << name;
        EXPECT_NEAR(framed.width, expected.width, 1.5f) << name;
        EXPECT_NEAR(framed.y, 0, 1.5f) << name;
        EXPECT_NEAR(framed.height, height(), 1.5f) << name;
        CheckElements(screen, Column(), name);
    }

    ViewManager* manager = nullptr;
};

} // namespace

TEST_P(WindowShapesTest, TheHangarAndTheShopKeepThePortraitColumn) {
    Start();
    Save("hangar");
    CheckPortrait("StartView");
    Press(manager->Live("StartView")->gameObject(), "Shop");
    Settle();
    Save("shop");
    CheckPortrait("ShopView");
}

TEST_P(WindowShapesTest, TheConsentWindowAndTheMissileChoiceAreCentredPanels) {
    Start(false);
    auto* ads = scene().FindObjectOfType<ISProvider>();
    ASSERT_NE(ads, nullptr);
    GameObject* consent = ads->m_GdprWindow.get();
    ASSERT_TRUE(consent && consent->activeInHierarchy());
    Save("consent");
    CheckPortraitObject(*consent, "consent", true);
    ads->GdprAccept(true);
    manager->Modal("MissleSelectView", 0);
    Settle();
    Save("missiles");
    CheckPortraitObject(manager->GetModal<MissleSelectView>()->gameObject(), "MissleSelectView", true);
}

TEST_P(WindowShapesTest, TheBattleSpreadsOverTheWindowAndItsPauseAndResultArePortraitPanels) {
    Start();
    Press(manager->Live("StartView")->gameObject(), "Start");
    Settle(30);
    Save("battle");
    GameObject& hud = manager->Live("MainView")->gameObject();
    const Rect window{0, 0, static_cast<float>(width()), static_cast<float>(height())};
    // The HUD: the top bar spans the window's top, the fire buttons sit in its lower-right corner.
    GameObject* top = nullptr;
    GameObject* gun = nullptr;
    for (auto* rt : hud.GetComponentsInChildren<engine::RectTransform>()) {
        if (rt->gameObject().name == "TopBar") top = &rt->gameObject();
        if (rt->gameObject().name == "Gun") gun = &rt->gameObject();
    }
    ASSERT_TRUE(top && gun);
    const Rect bar = OnScreen(*top), fire = OnScreen(*gun);
    EXPECT_GT(bar.width, 0.85f * width());
    EXPECT_GT(bar.y + bar.height, 0.9f * height());
    EXPECT_GT(fire.x + fire.width, 0.85f * width());
    EXPECT_LT(fire.y, 0.15f * height());
    for (const char* part : {"TopBar", "FireButtons", "Pause"})
        for (auto* rt : hud.GetComponentsInChildren<engine::RectTransform>())
            if (rt->gameObject().name == part) CheckElements(rt->gameObject(), window, part);

    auto* pause = hud.GetComponentInChildren<PauseControl>();
    ASSERT_NE(pause, nullptr);
    pause->Pause();
    Settle();
    Save("pause");
    ASSERT_NE(pause->Panel(), nullptr);
    CheckPortraitObject(pause->Panel()->gameObject(), "PauseView", true);
    pause->Resume();
    Settle(20);

    manager->Modal("CompleteView", 3);
    Settle();
    Save("result");
    CheckPortraitObject(manager->GetModal<CompleteView>()->gameObject(), "CompleteView", true);
}

// In a first battle a player may stray beyond the field while the hint about the arrows is up: the
// banner that says so and the hint are both read, neither over the other nor over the top bar.
TEST_P(WindowShapesTest, TheFieldEdgeBannerAndTheHintToTheArrowsShowTogetherApart) {
    Start();
    engine().prefs().SetInt(FirstBattleHints::ShownKey, FirstBattleHints::FindEnemy);
    Press(manager->Live("StartView")->gameObject(), "Start");
    Frames(2);
    GameObject& hud = manager->Live("MainView")->gameObject();
    auto* hints = hud.GetComponentInChildren<FirstBattleHints>();
    auto* warning = hud.GetComponentInChildren<FieldEdgeWarning>();
    Level* level = StaticInstances::GetInstance<CoreEngine>()->Entities().Get<Level>();
    ASSERT_TRUE(hints && warning && level && level->Player());
    engine::Transform& player = level->Player()->transform();
    player.SetPosition({level->MapLength() + 60, 0, 0});
    player.SetForward({1, 0, 0});
    // Until both show and the hint has grown to its size.
    float shownFor = 0;
    for (int i = 0; i < 500 && shownFor < 0.6f; ++i) {
        Frames(1);
        shownFor = hints->Current() == FirstBattleHints::FindEnemy && warning->IsShown() ? shownFor + 0.02f : 0;
    }
    ASSERT_GE(shownFor, 0.6f);
    Frame();
    Save("edge-and-hint");
    GameObject* top = nullptr;
    for (auto* rt : hud.GetComponentsInChildren<engine::RectTransform>())
        if (rt->gameObject().name == "TopBar") top = &rt->gameObject();
    ASSERT_TRUE(top && warning->m_Banner && hints->m_FindEnemy);
    const Rect banner = OnScreen(*warning->m_Banner), hint = OnScreen(*hints->m_FindEnemy), bar = OnScreen(*top);
    const Rect window{0, 0, static_cast<float>(width()), static_cast<float>(height())};
    EXPECT_FALSE(banner.Overlaps(hint)) << Describe(*warning->m_Banner, banner) << " " << Describe(*hints->m_FindEnemy, hint);
    EXPECT_FALSE(banner.Overlaps(bar)) << Describe(*warning->m_Banner, banner);
    EXPECT_FALSE(hint.Overlaps(bar)) << Describe(*hints->m_FindEnemy, hint);
    EXPECT_TRUE(Inside(banner, window) && Inside(hint, window));
}

// A window resized while the game runs lays the screens out again.
TEST_P(WindowShapesTest, AResizedWindowLaysTheHangarOutAgain) {
    Start();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, GetParam().height, GetParam().width); // turned on its side
    Settle(10);
    ASSERT_EQ(width(), GetParam().height);
    // No screenshot: SDL's offscreen surface keeps its first size, only the layout follows.
    CheckPortrait("StartView");
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowShapesTest,
                         ::testing::Values(Shape{540, 960}, Shape{1280, 720}, Shape{960, 960}, Shape{1920, 1080},
                                           Shape{540, 1200}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
