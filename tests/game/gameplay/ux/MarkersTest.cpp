#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/AnimationController.h"
#include "game/gameplay/ux/EnemyInfo.h"
#include "game/gameplay/ux/EnemyTarget.h"
#include "game/gameplay/ux/PlayerInfo.h"
#include "game/ui/components/ViewInteractables.h"
#include "FlightHud.h"

using namespace ux_testing;
using engine::Vector2;
using engine::Vector3;

namespace {

class MarkersTest : public FlightHud {
protected:
    // A fresh copy of a marker template under the flight view's interactables, bound to nothing.
    template <class T> T* NewMarker(const std::string& path) {
        engine::GameObject* t = Core().Assets().Get(path);
        auto* parent = Core().Entities().Get<ViewInteractables>();
        return scene().Instantiate(*t, &parent->transform())->GetComponent<T>();
    }
    // Where a marker's centre is on the screen, in pixels, and where its aircraft is.
    static Vector2 OnScreen(engine::Component& marker) {
        Vector3 p = marker.transform().position();
        return {p.x, p.y};
    }
    static Vector2 Seen(engine::Component& aircraft) {
        Vector3 s = engine::Camera::Main()->WorldToScreenPoint(aircraft.transform().position());
        return {s.x, s.y};
    }
    // A line's z rotation in degrees, from -180 to 180.
    static float Z(engine::RectTransform& r) {
        float z = std::fmod(r.transform().localEulerAngles().z, 360.0f);
        if (z > 180) z -= 360;
        if (z <= -180) z += 360;
        return z;
    }
    std::vector<EnemyTarget*> Sights() { return Core().Entities().GetAll<EnemyTarget>(); }
    // The player's marker and the enemies' (`enemies` of them), each over its aircraft on the screen.
    void ExpectEveryAircraftMarkedWhereItIsSeen(size_t enemies) {
        PlayerInfo* mine = Core().Entities().Get<PlayerInfo>();
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->Aircraft(), Player());
        auto theirs = Core().Entities().GetAll<EnemyInfo>();
        ASSERT_EQ(theirs.size(), enemies);
        std::vector<engine::Component*> markers{mine};
        markers.insert(markers.end(), theirs.begin(), theirs.end());
        for (engine::Component* marker : markers) {
            SCOPED_TRACE(marker->TypeName());
            engine::Component* aircraft = marker == mine ? static_cast<engine::Component*>(Player())
                                                         : static_cast<engine::Component*>(static_cast<EnemyInfo*>(marker)->Aircraft());
            Vector2 at = OnScreen(*marker), seen = Seen(*aircraft);
            EXPECT_NEAR(at.x, seen.x, 1.0f);
            EXPECT_NEAR(at.y, seen.y, 1.0f);
        }
    }
};

// As a headless run: nothing is drawn, so the markers are placed only when asked.
class MarkersDrawingNothing : public MarkersTest {
protected:
    void SetUp() override {
        drawUi = false;
        MarkersTest::SetUp();
    }
};

} // namespace

TEST_F(MarkersTest, EveryAircraftIsMarkedWhereItIsSeenAndTheMarkerTurnsWithIt) {
    Fly(1); // four enemies
    Frames(10);
    ExpectEveryAircraftMarkedWhereItIsSeen(4);
    PlayerInfo* mine = Core().Entities().Get<PlayerInfo>();

    // Heading 90 degrees (towards +x, screen right): the marker's top points right.
    Player()->transform().SetLocalEulerAngles(Vector3(0, 90, 0));
    engine().PrepareDraw();
    Vector3 up = mine->transform().up();
    EXPECT_NEAR(up.x, 1, 1e-4f);
    EXPECT_NEAR(up.y, 0, 1e-4f);
}

// What a player would see, had a frame been drawn: the script's screen reader asks so in a headless run.
TEST_F(MarkersDrawingNothing, AskedBeforeADrawEveryMarkerIsWhereItsAircraftIsSeen) {
    Fly(1);
    Frames(10);
    engine().PrepareDraw();
    ExpectEveryAircraftMarkedWhereItIsSeen(4);
}

TEST_F(MarkersTest, TheSearchLinesOpenToTheConeOnce) {
    Fly(0);
    PlayerInfo* mine = Core().Entities().Get<PlayerInfo>();
    auto& s = mine->_internalSettings;
    EXPECT_TRUE(s.left->gameObject().activeSelf());
    EXPECT_NEAR(Z(*s.left), 30, 1e-3f); // the shipped aircraft search a 60-degree cone
    EXPECT_NEAR(Z(*s.right), -30, 1e-3f);
    s.left->transform().SetLocalEulerAngles(Vector3(0, 0, 5));
    mine->SetSearchTargetAngle(60); // the same cone again: nothing to do
    EXPECT_NEAR(Z(*s.left), 5, 1e-3f);
    mine->SetSearchTargetAngle(90);
    EXPECT_NEAR(Z(*s.left), 45, 1e-3f);
    EXPECT_NEAR(Z(*s.right), -45, 1e-3f);

    PlayerInfo* fresh = NewMarker<PlayerInfo>("PlayerInfo");
    fresh->_internalSettings.left->transform().SetLocalEulerAngles(Vector3(0, 0, 5));
    fresh->SetSearchTargetAngle(0); // a closed cone on a new marker: already so
    EXPECT_NEAR(Z(*fresh->_internalSettings.left), 5, 1e-3f);
}

TEST_F(MarkersTest, TheArmourBarShowsTheArmourLeft) {
    Fly(0);
    PlayerInfo* mine = Core().Entities().Get<PlayerInfo>();
    mine->DamageHandler(30, 120);
    EXPECT_FLOAT_EQ(mine->_internalSettings.ArmorBar->fillAmount, 0.25f);
    Player()->ApplyImpact(Hit(Player()->TotalArmor() / 4, nullptr));
    EXPECT_NEAR(mine->_internalSettings.ArmorBar->fillAmount, 0.75f, 1e-5f);

    EnemyInfo* theirs = Core().Entities().Get<EnemyInfo>();
    EnemyCombatAircraft* enemy = theirs->Aircraft();
    enemy->ApplyImpact(Hit(enemy->TotalArmor() / 2, Player()));
    EXPECT_NEAR(theirs->_internalSettings.armorFill->fillAmount, 0.5f, 1e-5f);
}

TEST_F(MarkersTest, AHitFlashesTheEnemysRingAndThePlayersOwnHitsAreHeard) {
    Fly(0);
    EnemyInfo* theirs = Core().Entities().Get<EnemyInfo>();
    EnemyCombatAircraft* enemy = theirs->Aircraft();
    auto* flash = theirs->GetComponent<engine::AnimationController>();
    ASSERT_NE(flash, nullptr);
    ASSERT_FALSE(theirs->m_HitSound.empty());

    enemy->ApplyImpact(Hit(1, nullptr)); // a missile whose owner is gone, say
    EXPECT_EQ(flash->currentState(), "Hit");
    EXPECT_EQ(Playing(theirs->m_HitSound), 0) << "not the player's hit to hear";
    Seconds(0.5f);
    EXPECT_FALSE(flash->IsPlaying());

    enemy->ApplyImpact(Hit(1, Player()));
    EXPECT_TRUE(flash->IsPlaying());
    EXPECT_EQ(Playing(theirs->m_HitSound), 1);
}

TEST_F(MarkersTest, OneSightFollowsTheLockedEnemyUntilItIsGone) {
    Fly(1);
    PlayerInfo* marker = NewMarker<PlayerInfo>("PlayerInfo");
    marker->Initialize(*Player());
    size_t before = Sights().size(); // the aircraft's own marker may have locked on already
    EnemyCombatAircraft* a = Enemy(0);
    EnemyCombatAircraft* b = Enemy(1);

    marker->ApplyTarget(a);
    EnemyTarget* first = marker->Target();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name, "EnemyTarget (" + a->gameObject().name + ")");
    EXPECT_EQ(first->transform().parent(), marker->transform().parent());

    marker->ApplyTarget(b);
    EnemyTarget* second = marker->Target();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(Sights().size(), before + 1);
    Frames(2);
    Vector2 at = OnScreen(*second), seen = Seen(*b);
    EXPECT_NEAR(at.x, seen.x, 1.0f);
    EXPECT_NEAR(at.y, seen.y, 1.0f);

    Kill(b);
    Frames(2);
    EXPECT_EQ(marker->Target(), nullptr);
    EXPECT_EQ(marker->LockedEnemy(), nullptr);
    marker->ApplyTarget(a); // the spy was dropped with the sight: a new lock brings one back
    Frames(1);
    EXPECT_NE(marker->Target(), nullptr);
}

TEST_F(MarkersTest, AnEnemyMarkerWhoseAircraftWentRemovesItself) {
    Fly(1);
    EnemyInfo* marker = NewMarker<EnemyInfo>("EnemyInfo");
    EnemyCombatAircraft* enemy = Enemy(0);
    marker->Initialize(*enemy);
    engine::Ref<EnemyInfo> alive(marker);
    Frames(1);
    EXPECT_TRUE(alive);
    enemy->Dispose();
    Frames(2);
    EXPECT_FALSE(alive);
}
