#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/space/FieldEdge.h"
#include "game/gameplay/space/Joystick.h"
#include "game/gameplay/space/PlayerControl.h"
#include "game/gameplay/space/Slot.h"
#include "game/gameplay/space/Weapon.h"
#include "game/gameplay/ux/EnemyArrows.h"
#include "game/gameplay/ux/EnemyInfo.h"
#include "game/gameplay/ux/EnemyTarget.h"
#include "game/gameplay/ux/FieldEdgeWarning.h"
#include "FlightHud.h"

using namespace ux_testing;

namespace {

class FindingEnemiesTest : public FlightHud {
protected:
    EnemyArrows* Arrows(MainView& view) { return view.GetComponentInChildren<EnemyArrows>(); }
    FieldEdgeWarning* Warning(MainView& view) { return view.GetComponentInChildren<FieldEdgeWarning>(); }
    PlayerControl* Control() { return Player()->GetComponentInParent<PlayerControl>(); }
    // Enemies out of the way: their pilots would fly off or shoot in the middle of a check.
    void RemoveEnemies() {
        for (auto& e : CurrentLevel()->EnemyList()) e->gameObject().SetActive(false);
    }
    // Enemies held where they are put, still in play.
    void HoldEnemies() {
        for (auto& e : CurrentLevel()->EnemyList()) e->ApplyMove(false);
    }
    static void Place(Aircraft& a, Vector3 at, Vector3 heading) {
        a.transform().SetPosition(at);
        a.transform().SetForward(heading);
    }
    // Enemy i at first + i * step, ahead of a player at the origin looking along +z.
    struct Group {
        const char* where;
        Vector3 first, step;
    };
    const std::vector<EnemyArrows::Shown>& FlyGroup(EnemyArrows& arrows, const Group& g) {
        Place(*Player(), {0, 0, 0}, {0, 0, 1});
        for (size_t i = 0; i < CurrentLevel()->EnemyList().size(); ++i)
            Place(*Enemy(i), g.first + g.step * static_cast<float>(i), {1, 0, 0});
        HoldEnemies();
        Frames(2);
        return arrows.shown();
    }
    // A rectangle's lower and upper corners on the arrows' area.
    static std::pair<Vector2, Vector2> OnArea(const engine::RectTransform& area, const engine::RectTransform& r) {
        engine::Vector3 c[4];
        r.GetWorldCorners(c);
        Vector2 a = area.WorldToLocal(c[0]), b = area.WorldToLocal(c[2]);
        return {glm::min(a, b), glm::max(a, b)};
    }
    // How far an arrow at `p` is from the rectangle; its disc (half its drawn size) needs 42.
    static float Clearance(const engine::RectTransform& area, const engine::RectTransform& r, Vector2 p) {
        const auto [lo, hi] = OnArea(area, r);
        return glm::distance(p, glm::clamp(p, lo, hi));
    }
    // Where the camera shows a world point on the arrows' area, in its units from the centre.
    static Vector2 SeenAt(const engine::RectTransform& area, Vector3 world) {
        Vector3 v = engine::Camera::Main()->WorldToViewportPoint(world);
        return {(v.x - 0.5f) * area.size().x, (v.y - 0.5f) * area.size().y};
    }
    // The point of the flight plane, searched over x and z ranges, in front of the camera and seen
    // nearest the middle of `rect`; and how far from it it is seen.
    static std::pair<Vector3, float> PointSeenUnder(const engine::RectTransform& area, const engine::RectTransform& rect,
                                                    Vector2 xs, Vector2 zs) {
        engine::Vector3 corners[4];
        rect.GetWorldCorners(corners);
        const Vector2 target = (area.WorldToLocal(corners[0]) + area.WorldToLocal(corners[2])) * 0.5f;
        Vector3 under{0};
        float best = 1e9f;
        for (float x = xs.x; x <= xs.y; x += 0.5f)
            for (float z = zs.x; z <= zs.y; z += 0.5f)
                if (float d = glm::distance(SeenAt(area, {x, 0, z}), target);
                    d < best && engine::Camera::Main()->WorldToViewportPoint({x, 0, z}).z > 0) {
                    best = d;
                    under = {x, 0, z};
                }
        return {under, best};
    }
    // Seconds of flight until `a` is inside the field, at most `limit`.
    float SecondsUntilInside(Aircraft& a, float limit) {
        float t = 0;
        while (t < limit && FieldEdge::Overshoot(a.transform().position(), CurrentLevel()->MapLength()) > 0) {
            Frames(1);
            t += 0.02f;
        }
        return t;
    }
};

float HeadingDegrees(const Aircraft& a) {
    Vector3 f = a.transform().forward();
    return glm::degrees(std::atan2(f.z, f.x));
}

float AngleBetween(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

} // namespace

TEST_F(FindingEnemiesTest, EveryEnemyOutOfViewHasAnArrowOnTheEdgePointingAtIt) {
    MainView* view = Fly(6);
    ASSERT_NE(view, nullptr);
    Level* level = CurrentLevel();
    ASSERT_GE(level->EnemyList().size(), 3u);
    PlayerCombatAircraft* player = Player();
    EnemyArrows* arrows = Arrows(*view);
    ASSERT_NE(arrows, nullptr);
    const Vector2 size = arrows->GetComponent<engine::RectTransform>()->size();
    engine::Camera* cam = engine::Camera::Main();

    struct Case {
        const char* where;
        Vector3 at;
        float angle; // roughly, on the screen
    };
    const Case cases[] = {
        {"right", {180, 0, 10}, 0},
        {"left", {-170, 0, -20}, 180},
        {"down and right", {120, 0, -90}, -37},
        {"behind the camera", {0, 0, -400}, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Enemy 0 where the case puts it, enemy 1 ahead in the player's cone (locked), the rest
        // beside the player to the left, in view but out of its cone and clear of the buttons.
        Place(*player, {0, 0, 0}, {0, 0, 1});
        Place(*Enemy(0), c.at, {1, 0, 0});
        Place(*Enemy(1), {5, 0, 150}, {1, 0, 0});
        for (size_t i = 2; i < level->EnemyList().size(); ++i) Place(*Enemy(i), {-8, 0, 1.5f * i}, {1, 0, 0});
        HoldEnemies();
        Frames(2);
        ASSERT_EQ(player->Target(), Enemy(1));

        std::map<EnemyCombatAircraft*, EnemyArrows::Shown> byEnemy;
        for (const auto& s : arrows->shown()) byEnemy[s.enemy] = s;
        ASSERT_EQ(byEnemy.size(), 2u);
        ASSERT_EQ(byEnemy.count(Enemy(0)), 1u);
        ASSERT_EQ(byEnemy.count(Enemy(1)), 1u);
        const EnemyArrows::Shown& s = byEnemy[Enemy(0)];
        EXPECT_FALSE(s.locked);
        EXPECT_TRUE(byEnemy[Enemy(1)].locked);
        EXPECT_LT(AngleBetween(byEnemy[Enemy(1)].angle, 90), 5.0f);

        // From the player's point on the screen toward the enemy's.
        const Vector3 p = cam->WorldToViewportPoint(player->transform().position());
        const Vector3 e = cam->WorldToViewportPoint(Enemy(0)->transform().position());
        if (e.z > 0) {
            Vector2 d{(e.x - p.x) * size.x, (e.y - p.y) * size.y};
            EXPECT_LT(AngleBetween(s.angle, glm::degrees(std::atan2(d.y, d.x))), 1.0f);
        }
        EXPECT_LT(AngleBetween(s.angle, c.angle), 12.0f);
        // On an edge, inside the view.
        const Vector2 lo = arrows->m_InsetLowerLeft, hi = arrows->m_InsetUpperRight;
        const bool onLeft = std::abs(s.position.x - (-size.x * 0.5f + lo.x)) < 1;
        const bool onRight = std::abs(s.position.x - (size.x * 0.5f - hi.x)) < 1;
        const bool onBottom = std::abs(s.position.y - (-size.y * 0.5f + lo.y)) < 1;
        const bool onTop = std::abs(s.position.y - (size.y * 0.5f - hi.y)) < 1;
        EXPECT_TRUE(onLeft || onRight || onTop || onBottom) << s.position.x << "," << s.position.y;
        EXPECT_LE(std::abs(s.position.x), size.x * 0.5f);
        EXPECT_LE(std::abs(s.position.y), size.y * 0.5f);

        // Drawn: one arrow object each, the locked one in its own colour and larger.
        auto drawn = arrows->GetComponentsInChildren<EnemyArrow>();
        ASSERT_EQ(drawn.size(), 2u);
        int lockedDrawn = 0;
        for (EnemyArrow* a : drawn) {
            bool locked = a->m_Head->color == arrows->m_LockedColor;
            lockedDrawn += locked;
            EXPECT_FLOAT_EQ(a->transform().localScale().x, locked ? arrows->m_LockedScale : 1.0f);
        }
        EXPECT_EQ(lockedDrawn, 1);
    }

    // An enemy gone takes its arrow with it.
    EnemyCombatAircraft* gone = Enemy(0);
    EnemyCombatAircraft* locked = Enemy(1);
    Kill(gone);
    Frames(1);
    EXPECT_EQ(arrows->GetComponentsInChildren<EnemyArrow>().size(), 1u);
    ASSERT_EQ(arrows->shown().size(), 1u);
    EXPECT_EQ(arrows->shown()[0].enemy, locked);
}

TEST_F(FindingEnemiesTest, AnEnemyHiddenUnderTheKillPanelCountsAsOutOfView) {
    MainView* view = Fly(6);
    ASSERT_NE(view, nullptr);
    PlayerCombatAircraft* player = Player();
    EnemyArrows* arrows = Arrows(*view);
    auto* area = arrows->GetComponent<engine::RectTransform>();
    Place(*player, {0, 0, 0}, {0, 0, 1});
    for (size_t i = 0; i < CurrentLevel()->EnemyList().size(); ++i) Place(*Enemy(i), {-300.0f - 10 * i, 0, 0}, {1, 0, 0});
    HoldEnemies();
    Frames(1);
    // The point of the flight plane seen at the middle of the kills panel in the top-left corner.
    engine::GameObject* panel = Child(*view, "Kills");
    ASSERT_NE(panel, nullptr);
    const auto [under, best] = PointSeenUnder(*area, *panel->GetComponent<engine::RectTransform>(), {-60, 0}, {0, 120});
    ASSERT_LT(best, 20.0f);
    Place(*Enemy(0), under, {1, 0, 0});
    Frames(1);
    // Pointed at from the player's place on the screen, up and to the left.
    const Vector2 d = SeenAt(*area, Enemy(0)->transform().position()) - SeenAt(*area, player->transform().position());
    bool pointedAt = false;
    for (const auto& s : arrows->shown())
        if (s.enemy == Enemy(0)) pointedAt = AngleBetween(s.angle, glm::degrees(std::atan2(d.y, d.x))) < 5;
    EXPECT_TRUE(pointedAt);
}

TEST_F(FindingEnemiesTest, AGroupOutOfViewGetsAnArrowEachButOnlyTheNearestTellsItsDistance) {
    MainView* view = Fly(6);
    ASSERT_NE(view, nullptr);
    const size_t n = CurrentLevel()->EnemyList().size();
    ASSERT_GE(n, 3u);
    EnemyArrows* arrows = Arrows(*view);
    Place(*Player(), {0, 0, 0}, {0, 0, 1});
    // All but the last in a loose group far to the right, the nearest in the middle of it; the
    // last alone to the left.
    for (size_t i = 0; i + 1 < n; ++i) Place(*Enemy(i), {i == 1 ? 190.0f : 200.0f + 12.0f * i, 0, 3.0f * i}, {1, 0, 0});
    Place(*Enemy(n - 1), {-220, 0, 0}, {1, 0, 0});
    HoldEnemies();
    Frames(1);
    ASSERT_EQ(arrows->shown().size(), n);
    std::vector<EnemyCombatAircraft*> labelled;
    for (size_t i = 0; i < n; ++i)
        if (arrows->IsLabelled(i)) labelled.push_back(arrows->shown()[i].enemy);
    std::sort(labelled.begin(), labelled.end());
    std::vector<EnemyCombatAircraft*> expected{Enemy(1), Enemy(n - 1)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(labelled, expected);
    // The labels drawn are those.
    size_t drawnLabels = 0;
    for (EnemyArrow* a : arrows->GetComponentsInChildren<EnemyArrow>()) drawnLabels += a->m_Distance->gameObject().activeSelf();
    EXPECT_EQ(drawnLabels, 2u);

    // With the player shot down there is nothing to measure from: no distance is told.
    Player()->ApplyImpact(Hit(1e6f, Enemy(0)));
    Frames(1);
    ASSERT_FALSE(arrows->shown().empty());
    for (EnemyArrow* a : arrows->GetComponentsInChildren<EnemyArrow>()) EXPECT_FALSE(a->m_Distance->gameObject().activeSelf());
}

TEST_F(FindingEnemiesTest, ArrowsKeepOffTheButtonsAndTheHintsAndApartFromEachOther) {
    MainView* view = Fly(6);
    ASSERT_NE(view, nullptr);
    const size_t n = CurrentLevel()->EnemyList().size();
    ASSERT_GE(n, 3u);
    EnemyArrows* arrows = Arrows(*view);
    auto* area = arrows->GetComponent<engine::RectTransform>();
    const Group cases[] = {
        {"a fan toward the lower right, under the buttons", {160, 0, -30}, {0, 0, -25}},
        {"a tight group low and to the left, over the stick hint", {-140, 0, -120}, {-4, 0, -3}},
        {"a tight group straight down", {0, 0, -260}, {3, 0, 0}},
    };
    // With no first-battle hint up, then with each of them in turn.
    const char* hints[] = {nullptr, "Steer", "FindEnemy", "Fire"};
    for (const char* hint : hints)
    for (const Group& c : cases) {
        SCOPED_TRACE(std::string(c.where) + (hint ? std::string(", the hint ") + hint + " up" : ""));
        // What the arrows must keep off: the kept-clear rectangles and the hint that is up.
        std::vector<engine::RectTransform*> keepOff;
        for (const auto& keep : arrows->m_KeepClear) keepOff.push_back(keep.get());
        for (const char* h : {"Steer", "FindEnemy", "Fire"}) {
            engine::GameObject* g = Child(*view, h);
            ASSERT_NE(g, nullptr) << h;
            const bool up = hint && std::string(h) == hint;
            g->SetActive(up);
            if (up) keepOff.push_back(g->GetComponent<engine::RectTransform>());
        }
        const auto& shown = FlyGroup(*arrows, c);
        ASSERT_EQ(shown.size(), n);
        for (size_t i = 0; i < n; ++i) {
            const Vector2 p = shown[i].position;
            for (engine::RectTransform* keep : keepOff) {
                if (!keep->gameObject().activeInHierarchy()) continue; // a hint not up
                EXPECT_GE(Clearance(*area, *keep, p), 42.0f) << keep->gameObject().name << " at " << p.x << "," << p.y;
            }
            for (size_t j = 0; j < i; ++j) EXPECT_GE(glm::distance(p, shown[j].position), arrows->m_Spacing - 0.5f) << i << " and " << j;
        }
    }
}

// The floating stick sits wherever the thumb came down and the field-edge banner comes and goes:
// wherever they are, the arrows make way for them as for the fixed buttons.
TEST_F(FindingEnemiesTest, ArrowsMakeWayForTheStickWhereverItIsAndForTheFieldEdgeBanner) {
    MainView* view = Fly(6);
    ASSERT_NE(view, nullptr);
    const size_t n = CurrentLevel()->EnemyList().size();
    ASSERT_GE(n, 3u);
    EnemyArrows* arrows = Arrows(*view);
    auto* area = arrows->GetComponent<engine::RectTransform>();
    FieldEdgeWarning* warning = Warning(*view);
    ASSERT_NE(warning, nullptr);
    warning->SetEnabled(false); // the banner stays as the test puts it
    const Group cases[] = {
        {"a group to the left", {-220, 0, 10}, {-3, 0, 4}},
        {"a group to the right", {220, 0, 30}, {3, 0, -4}},
        {"a group behind", {20, 0, -260}, {4, 0, 0}},
    };
    for (const char* piece : {"Banner", "Base"}) {
        engine::GameObject* g = Child(*view, piece);
        ASSERT_NE(g, nullptr) << piece;
        auto* rect = g->GetComponent<engine::RectTransform>();
        const Vector2 rest = rect->anchoredPosition;
        for (const Group& c : cases) {
            SCOPED_TRACE(std::string(piece) + " over the first arrow of " + c.where);
            g->SetActive(false);
            const Vector2 first = FlyGroup(*arrows, c).at(0).position;
            // Over the spot the first arrow took.
            g->SetActive(true);
            const auto [lo, hi] = OnArea(*area, *rect);
            rect->SetAnchoredPosition(rect->anchoredPosition + first - (lo + hi) * 0.5f);
            const auto& shown = FlyGroup(*arrows, c);
            ASSERT_EQ(shown.size(), n);
            const auto [a, b] = OnArea(*area, *rect);
            ASSERT_LT(glm::distance((a + b) * 0.5f, first), 1.0f) << "the piece moved away";
            for (const auto& s : shown)
                EXPECT_GE(Clearance(*area, *rect, s.position), 42.0f) << "an arrow at " << s.position.x << "," << s.position.y;
        }
        rect->SetAnchoredPosition(rest);
        g->SetActive(false);
    }
}

// Wherever the enemies are on the screen, what marks them stays clear of the counters at the top,
// the pause button and the fire buttons: a marker that would reach under one is not drawn and its enemy gets
// an arrow instead, so every enemy is marked one way, never both.
TEST_F(FindingEnemiesTest, MarkersAndArrowsStayClearOfTheCountersAndTheButtons) {
    MainView* view = Fly(6);
    ASSERT_NE(view, nullptr);
    const size_t n = CurrentLevel()->EnemyList().size();
    EnemyArrows* arrows = Arrows(*view);
    using Rect = engine::RectTransform::Rect;
    std::vector<std::pair<std::string, Rect>> bars;
    for (const char* name : {"Kills", "Enemies", "PauseButton", "Gun", "Missle"}) {
        engine::GameObject* g = Child(*view, name);
        ASSERT_NE(g, nullptr) << name;
        bars.push_back({name, g->GetComponent<engine::RectTransform>()->WorldRect()});
    }
    // What of `marker` is drawn overlaps none of the bars.
    auto expectClear = [&](engine::GameObject& marker, const char* what) {
        for (auto* graphic : marker.GetComponentsInChildren<engine::Graphic>()) {
            const Rect r = graphic->GetComponent<engine::RectTransform>()->WorldRect();
            for (const auto& [name, bar] : bars)
                EXPECT_FALSE(r.Overlaps(bar)) << what << " " << graphic->gameObject().name << " under " << name;
        }
    };
    auto drawn = [](engine::Component& marker) {
        for (auto* graphic : marker.GetComponentsInChildren<engine::Graphic>())
            if (graphic->gameObject().activeInHierarchy()) return true;
        return false;
    };
    // Every point of a grid over the flight plane the camera sees, the enemies a few at a time.
    std::vector<Vector3> points;
    for (float z = -34; z <= 52; z += 3.5f)
        for (float x = -24; x <= 24; x += 4) points.push_back({x, 0, z});
    int markersDrawn = 0, arrowsShown = 0, sightsDrawn = 0;
    // Held still and unarmed, so they all stay in play and no hit flashes a marker larger.
    for (size_t i = 0; i < n; ++i)
        if (Weapon* gun = Enemy(i)->gunMount()->GetWeapon()) gun->gameObject().SetActive(false);
    for (size_t first = 0; first < points.size(); first += n) {
        Place(*Player(), {0, 0, 0}, {0, 0, 1});
        for (size_t i = 0; i < n; ++i) Place(*Enemy(i), points[std::min(first + i, points.size() - 1)], {1, 0, 0});
        HoldEnemies();
        Frames(20); // the sight's lock-on zoom and a marker's hit flash over: markers at rest
        std::map<EnemyCombatAircraft*, int> marks;
        for (EnemyInfo* marker : view->GetComponentsInChildren<EnemyInfo>()) {
            if (!drawn(*marker)) continue;
            ++marks[marker->Aircraft()];
            ++markersDrawn;
            expectClear(marker->gameObject(), "marker");
        }
        for (EnemyTarget* sight : view->GetComponentsInChildren<EnemyTarget>())
            if (drawn(*sight)) {
                ++sightsDrawn;
                expectClear(sight->gameObject(), "sight");
            }
        for (const auto& shown : arrows->shown()) ++marks[shown.enemy];
        for (EnemyArrow* arrow : arrows->GetComponentsInChildren<EnemyArrow>()) {
            ++arrowsShown;
            expectClear(arrow->gameObject(), "arrow");
        }
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(marks[Enemy(i)], 1) << "enemy at " << Enemy(i)->transform().position().x << "," << Enemy(i)->transform().position().z;
    }
    // The grid reaches both under the bars and into the open.
    EXPECT_GT(markersDrawn, 20);
    EXPECT_GT(arrowsShown, 20);
    EXPECT_GT(sightsDrawn, 0);
}

TEST_F(FindingEnemiesTest, AnEnemyUnderTheFireButtonGetsAnArrowBesideIt) {
    MainView* view = Fly(6);
    ASSERT_NE(view, nullptr);
    EnemyArrows* arrows = Arrows(*view);
    auto* area = arrows->GetComponent<engine::RectTransform>();
    Place(*Player(), {0, 0, 0}, {0, 0, 1});
    for (size_t i = 0; i < CurrentLevel()->EnemyList().size(); ++i) Place(*Enemy(i), {-300.0f - 10 * i, 0, 0}, {1, 0, 0});
    HoldEnemies();
    Frames(1);
    // The point on the flight plane seen at the FIRE button's centre, and one in the open beside the
    // player.
    engine::RectTransform* fire = arrows->m_KeepClear[0].get();
    const auto [under, best] = PointSeenUnder(*area, *fire, {-80, 80}, {-80, 80});
    ASSERT_LT(best, 20.0f);
    engine::Vector3 corners[4];
    fire->GetWorldCorners(corners);
    Place(*Enemy(0), under, {1, 0, 0});
    Place(*Enemy(1), {6, 0, 8}, {1, 0, 0});
    Frames(1);
    std::map<EnemyCombatAircraft*, EnemyArrows::Shown> byEnemy;
    for (const auto& s : arrows->shown()) byEnemy[s.enemy] = s;
    ASSERT_EQ(byEnemy.count(Enemy(0)), 1u);
    EXPECT_EQ(byEnemy.count(Enemy(1)), 0u);
    // Beside the button, not on it.
    const Vector2 p = byEnemy[Enemy(0)].position;
    const Vector2 a = area->WorldToLocal(corners[0]), b = area->WorldToLocal(corners[2]);
    EXPECT_GE(glm::distance(p, glm::clamp(p, glm::min(a, b), glm::max(a, b))), 42.0f);
}

TEST_F(FindingEnemiesTest, APlayerFlyingAwayFromTheFieldIsTurnedBackAndIsInsideWithinABoundedTime) {
    MainView* view = Fly(0);
    ASSERT_NE(view, nullptr);
    RemoveEnemies();
    PlayerCombatAircraft* player = Player();
    PlayerControl* control = Control();
    DynamicJoystick* stick = control->joystick();
    ASSERT_NE(stick, nullptr);
    const float L = CurrentLevel()->MapLength();
    const FieldEdge& edge = control->fieldEdge();
    // A U-turn at the turn-back rate, the way back over the margin, and some slack.
    const float bound = 180 / edge.turnRate + (edge.margin + 2 * player->Speed() / glm::radians(edge.turnRate)) / player->Speed() + 2;
    for (Vector2 out : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, 1), Vector2(0, -1), Vector2(0.7071f, -0.7071f)}) {
        SCOPED_TRACE(testing::Message() << out.x << "," << out.y);
        // Just inside the edge, the stick held away from the field.
        Place(*player, Vector3(out.x, 0, out.y) * (L - 1), {out.x, 0, out.y});
        stick->Deflect(out);
        Frames(1);
        EXPECT_FALSE(control->IsReturning());
        EXPECT_FALSE(Warning(*view)->IsShown());
        // Out past the margin the steering is taken over and the screen says so.
        float t = 0;
        while (!control->IsReturning() && t < 10) {
            Frames(1);
            t += 0.02f;
        }
        ASSERT_TRUE(control->IsReturning());
        EXPECT_GT(FieldEdge::Overshoot(player->transform().position(), L), edge.margin);
        Frames(1);
        EXPECT_TRUE(Warning(*view)->IsShown());
        // Turned gently, however hard the stick pulls away.
        float before = HeadingDegrees(*player);
        Frames(10);
        float turned = AngleBetween(HeadingDegrees(*player), before);
        EXPECT_GT(turned, 0.1f * edge.turnRate);
        EXPECT_LT(turned, 0.2f * edge.turnRate + 1);

        EXPECT_LT(SecondsUntilInside(*player, bound), bound);
        Frames(1);
        EXPECT_FALSE(control->IsReturning());
        EXPECT_FALSE(Warning(*view)->IsShown());
        // Inside, the held stick steers again.
        Frames(40);
        EXPECT_LT(AngleBetween(HeadingDegrees(*player), glm::degrees(std::atan2(out.y, out.x))), 5.0f);
        stick->Release();
    }
}

// The battle won or lost with the aircraft beyond the edge: the result, not the banner, is what the
// screen tells.
TEST_F(FindingEnemiesTest, TheFieldEdgeBannerGoesWhenTheBattleIsDecided) {
    MainView* view = Fly(0);
    ASSERT_NE(view, nullptr);
    HoldEnemies();
    const float L = CurrentLevel()->MapLength();
    Place(*Player(), {L + 60, 0, 0}, {1, 0, 0});
    Frames(2);
    ASSERT_TRUE(Control()->IsReturning());
    ASSERT_TRUE(Warning(*view)->IsShown());
    for (size_t i = CurrentLevel()->EnemyList().size(); i-- > 0;) Kill(Enemy(i));
    Frames(2);
    ASSERT_TRUE(CurrentLevel()->IsComplete());
    EXPECT_TRUE(Control()->IsReturning()); // still flying back
    EXPECT_FALSE(Warning(*view)->IsShown());
}

TEST_F(FindingEnemiesTest, AnEnemyThatWanderedFarOutComesBackToTheField) {
    Fly(0);
    EnemyCombatAircraft* enemy = Enemy(0);
    const float L = CurrentLevel()->MapLength();
    Place(*enemy, {L + 200, 0, 30}, {1, 0, 0});
    Frames(1);
    EXPECT_TRUE(enemy->IsReturning());
    const float bound = (200 + 30) / enemy->Speed() + 6;
    EXPECT_LT(SecondsUntilInside(*enemy, bound), bound);
    Frames(1);
    EXPECT_FALSE(enemy->IsReturning());
}
