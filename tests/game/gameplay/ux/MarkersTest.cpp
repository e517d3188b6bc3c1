#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"
#include "game/gameplay/space/SpaceTest.h"
#include "game/gameplay/ux/EnemyInfo.h"
#include "game/gameplay/ux/LaunchButton.h"
#include "game/gameplay/ux/PlayerInfo.h"
#include "game/ui/components/ViewInteractables.h"
#include "game/ui/components/ViewManager.h"
#include "support/UiFixture.h"

using namespace skyace;
using nlohmann::json;
using testing_support::UiNode;

namespace {

// A camera looking straight down on the field, the screens' canvas with a marker container over it,
// and aircraft that bring their markers from the fixture templates.
class MarkersTest : public space_testing::SpaceTest {
protected:
    void SetUp() override {
        SpaceTest::SetUp();
        engine::Camera::ScreenSize() = {1080, 1920};
        json stretch = {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
        json manager = {{"type", "ViewManager"},
                        {"m_ViewManagerInternalSettings",
                         {{"ViewsRoot", {{"ref", "markers"}}}, {"ModalRoot", {{"ref", "markers"}}},
                          {"NotificationRoot", {{"ref", "markers"}}}}}};
        json markers = UiNode("Markers", stretch, json::array({{{"type", "ViewInteractables"}}}));
        markers["id"] = "markers";
        json ui = UiNode("UI", stretch, json::array({{{"type", "Canvas"}}, manager}), json::array({markers}));
        json camera = {{"name", "Camera"}, {"position", {0, 100, 0}}, {"rotation", {90, 0, 0}},
                       {"components", {{{"type", "Camera"}}}}};
        StartScene(json::array({camera, ui}), false);
    }
    PlayerCombatAircraft* SpawnPlayer(engine::Vector3 at = engine::Vector3(0)) {
        return Spawn<PlayerCombatAircraft>("PlayerCombatAircraft", at,
                                           {{"_settings", {{"playerCombatAircraftUserInterface", "Markers/Player"}}}});
    }
    EnemyCombatAircraft* SpawnEnemy(engine::Vector3 at) {
        return Spawn<EnemyCombatAircraft>("EnemyCombatAircraft", at,
                                          {{"enemySettings", {{"enemyInfoUserInterface", "Markers/Enemy"}}}});
    }
    engine::GameObject& Container() { return *scene().Find("Markers"); }
    template <class T> std::vector<T*> Under() { return Container().GetComponentsInChildren<T>(); }
    // An angle in degrees brought into (-180, 180].
    static float Signed(float degrees) {
        float a = std::fmod(degrees, 360.0f);
        if (a > 180) a -= 360;
        if (a <= -180) a += 360;
        return a;
    }
    static engine::Vector2 Anchored(engine::Component& c) { return c.GetComponent<engine::RectTransform>()->anchoredPosition; }
};

} // namespace

TEST_F(MarkersTest, ThePlayersMarkerFollowsTheAircraftAndTurnsWithItsHeading) {
    auto* player = SpawnPlayer();
    auto markers = Under<PlayerInfo>();
    ASSERT_EQ(markers.size(), 1u);
    PlayerInfo* marker = markers[0];
    // The centre of the view is the canvas's centre.
    Frames(1);
    EXPECT_NEAR(Anchored(*marker).x, 0, 0.5f);
    EXPECT_NEAR(Anchored(*marker).y, 0, 0.5f);
    player->transform().SetLocalEulerAngles({0, 90, 0});
    Frames(1);
    EXPECT_NEAR(Signed(marker->transform().localEulerAngles().z), -90, 0.01f);
    // The search lines open to the aircraft's cone, half each side.
    auto* left = scene().Find("Left");
    EXPECT_TRUE(left->activeSelf());
    EXPECT_NEAR(Signed(left->transform().localEulerAngles().z), 30, 0.01f);
    EXPECT_NEAR(Signed(scene().Find("Right")->transform().localEulerAngles().z), -30, 0.01f);
    marker->SetSearchTargetAngle(0);
    EXPECT_NEAR(Signed(left->transform().localEulerAngles().z), 0, 0.01f);
    // The armour bar shows what is left.
    player->OnDamage.Raise(30, 120);
    EXPECT_FLOAT_EQ(scene().Find("Armor")->GetComponent<engine::Image>()->fillAmount, 0.25f);
}

TEST_F(MarkersTest, OneLockOnMarkFollowsTheLockedEnemyAndGoesWithIt) {
    SpawnPlayer();
    PlayerInfo* marker = Under<PlayerInfo>()[0];
    auto* a = SpawnEnemy({10, 0, 0});
    auto* b = SpawnEnemy({-10, 0, 0});
    marker->ApplyTarget(a);
    engine::Ref<EnemyTarget> first(marker->Target());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject().Parent(), &Container());
    EXPECT_NE(first->gameObject().name.find("(" + a->gameObject().name + ")"), std::string::npos);
    EXPECT_GT(Anchored(*first).x, 0);

    marker->ApplyTarget(b);
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(Under<EnemyTarget>().size(), 1u);
    EXPECT_LT(Anchored(*marker->Target()).x, 0);

    engine::Ref<EnemyTarget> second(marker->Target());
    engine::Destroy(&b->gameObject());
    Frames(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(marker->LockedEnemy(), nullptr);
    EXPECT_TRUE(Under<EnemyTarget>().empty());
}

TEST_F(MarkersTest, AnEnemysMarkerShowsItsArmourAndRemovesItselfWhenTheAircraftIsGone) {
    auto* enemy = SpawnEnemy({0, 0, 20});
    auto infos = Under<EnemyInfo>();
    ASSERT_EQ(infos.size(), 1u);
    engine::Ref<EnemyInfo> info(infos[0]);
    Frames(1);
    EXPECT_GT(Anchored(*info).y, 0); // farther along +z is higher up the screen
    EXPECT_FLOAT_EQ(scene().Find("Fill")->GetComponent<engine::Image>()->fillAmount, 1);
    info->ApplyAircraftInfo(0.4f);
    EXPECT_FLOAT_EQ(scene().Find("Fill")->GetComponent<engine::Image>()->fillAmount, 0.4f);
    enemy->Dispose();
    Frames(2);
    EXPECT_FALSE(info);
}

namespace {
// Counts the gun and missile orders the buttons give.
class CountingPlayer : public PlayerCombatAircraft {
    SKY_TYPE(CountingPlayer, PlayerCombatAircraft)
public:
    int guns = 0, stops = 0, missiles = 0;
    void GunLaunch() override { ++guns; }
    void StopGunLaunch() override { ++stops; }
    int MissleLaunch() override {
        ++missiles;
        return -1;
    }
};
} // namespace

TEST_F(MarkersTest, TheGunFiresWhileHeldAndStopsWhenTheFingerSlidesOff) {
    engine().types().Register<CountingPlayer>();
    json button = UiNode("Gun", {{"sizeDelta", {200, 200}}},
                         json::array({{{"type", "Image"}}, {{"type", "GunLaunchButton"}}}));
    LoadObjects(testing_support::UiRoot(json::array({button})));
    engine().input().screenSize = {1080, 1920};
    auto pointer = [&](engine::PointerPhase phase, engine::Vector2 at) {
        engine().input().BeginFrame();
        engine().input().AddPointer({phase, 1, at});
        Frames(1);
        engine().input().BeginFrame();
    };
    // No aircraft: nothing to fire, nothing breaks.
    pointer(engine::PointerPhase::Down, {540, 960});
    pointer(engine::PointerPhase::Up, {540, 960});

    auto* player = Spawn<CountingPlayer>("CountingPlayer");
    pointer(engine::PointerPhase::Down, {540, 960});
    EXPECT_EQ(player->guns, 1);
    pointer(engine::PointerPhase::Move, {900, 960}); // off the button: stop
    EXPECT_EQ(player->stops, 1);
    pointer(engine::PointerPhase::Move, {540, 960}); // back on: no restart
    EXPECT_EQ(player->guns, 1);
    pointer(engine::PointerPhase::Up, {540, 960});
    EXPECT_GE(player->stops, 2);

    auto* missile = scene().Find("Gun")->AddComponent<MissleLaunchButton>();
    missile->Launch();
    EXPECT_EQ(player->missiles, 1);
}
