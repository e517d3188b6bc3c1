#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Scene.h"
#include "game/gameplay/space/Bullet.h"
#include "game/gameplay/space/CombatAircraft.h"
#include "game/gameplay/space/Gun.h"
#include "game/gameplay/space/Missle.h"
#include "game/gameplay/space/Slot.h"
#include "SpaceTest.h"

using namespace space_testing;
using engine::Vector3;

namespace {

class WeaponsTest : public SpaceTest {
protected:
    // A combat aircraft of speed 20 and armour 50 with the fixture gun and the given missiles.
    CombatAircraft* Armed(Vector3 at = Vector3(0), std::vector<std::string> missles = {}) {
        auto* a = Spawn<CombatAircraft>("CombatAircraft", at);
        a->ApplyParts("Space/Wing_T", "Space/Body_T", "Space/Tail_T", "", "Space/Gun_T", missles);
        return a;
    }
    Gun* GunOf(CombatAircraft& a) { return dynamic_cast<Gun*>(a.gunMount()->GetWeapon()); }
    // A free missile (no owner) at `at`, facing +z.
    Missle* LooseMissle(Vector3 at) {
        engine::GameObject* go = scene().Instantiate(*Root().Assets().Get("Space/Missle_T"));
        go->transform().SetPosition(at);
        return go->GetComponent<Missle>();
    }
    static float Heading(const engine::Transform& t) { return std::atan2(t.forward().x, t.forward().z); }
};

} // namespace

TEST_F(WeaponsTest, AHeldTriggerFiresEveryFifthFrameWhateverTheFrameRate) {
    for (float dt : {0.02f, 0.01f, 1.0f / 60.0f}) {
        Restart();
        StartScene();
        Gun* gun = GunOf(*Armed());
        gun->Launch(Vector3(0, 0, 1));
        std::vector<int> shotFrames;
        for (int frame = 1; frame <= 16; ++frame) {
            int before = gun->ShotCount();
            Frames(1, dt);
            if (gun->ShotCount() > before) shotFrames.push_back(frame);
        }
        EXPECT_EQ(shotFrames, (std::vector<int>{1, 6, 11, 16})) << "frame time " << dt;
    }
}

TEST_F(WeaponsTest, TappingTheTriggerFiresNoFasterThanTheCountdownAndReleasingStopsTheRoutine) {
    StartScene();
    Gun* gun = GunOf(*Armed());
    for (int frame = 0; frame < 10; ++frame) {
        gun->Launch(Vector3(0, 0, 1));
        Frames(1);
        gun->StopLaunch();
    }
    EXPECT_EQ(gun->ShotCount(), 2);
    EXPECT_TRUE(gun->IsSubscribed()); // cooling down
    Frames(5);
    EXPECT_FALSE(gun->IsSubscribed());
    EXPECT_EQ(gun->ShotCount(), 2);
}

TEST_F(WeaponsTest, ABulletFliesAtTheOwnersSpeedPlusTheGunsAndPassesThroughItsOwner) {
    StartScene();
    CombatAircraft* a = Armed();
    GunOf(*a)->Launch(Vector3(0, 0, 1));
    Frames(1);
    GunOf(*a)->StopLaunch();
    auto bullets = scene().FindObjectsOfType<Bullet>();
    ASSERT_EQ(bullets.size(), 1u);
    Bullet* b = bullets[0];
    EXPECT_FLOAT_EQ(b->Speed(), 50);
    EXPECT_EQ(b->Owner(), a);
    float z = b->transform().position().z;
    Frames(1); // it starts inside its own aircraft's colliders
    EXPECT_NEAR(b->transform().position().z - z, 50 * 0.02f, 1e-4);
    EXPECT_FLOAT_EQ(a->Armor(), 50);
    EXPECT_TRUE(b->gameObject().activeSelf());
}

TEST_F(WeaponsTest, ABulletHittingAnotherAircraftDealsTheGunsDamageLeavesTheHitEffectAndGoes) {
    StartScene();
    CombatAircraft* shooter = Armed();
    CombatAircraft* victim = Armed({0, 0, 12});
    victim->ApplyMove(false);
    GunOf(*shooter)->Launch(Vector3(0, 0, 1));
    Frames(1);
    GunOf(*shooter)->StopLaunch();
    engine::Ref<Bullet> bullet(scene().FindObjectsOfType<Bullet>().at(0));
    Frames(12);
    EXPECT_FLOAT_EQ(victim->Armor(), 45);
    EXPECT_FALSE(bullet);
    EXPECT_NE(scene().Find("Hit_T"), nullptr);
}

// Bullets come from the template pool: the one that hit is the next one fired.
TEST_F(WeaponsTest, ARecycledBulletFliesAsANewOneAndKeepsNothingOfItsLastShot) {
    StartScene();
    CombatAircraft* first = Armed();
    CombatAircraft* victim = Armed({0, 0, 12});
    victim->ApplyMove(false);
    // Two more far away, made now: each gun made has its bullets made ahead, and the kept bullet
    // handed out next is the one that came back last.
    CombatAircraft* a = Armed({100, 0, 0});
    CombatAircraft* b = Armed({-100, 0, 0});
    GunOf(*first)->ApplyTarget(victim);
    GunOf(*first)->Launch(Vector3(0, 0, 1));
    Frames(1);
    GunOf(*first)->StopLaunch();
    Bullet* used = scene().FindObjectsOfType<Bullet>().at(0);
    engine::Ref<Bullet> lastShot(used);
    Frames(12);
    ASSERT_FALSE(lastShot) << "the first bullet hit";

    // Two new shots side by side, neither with a target: one gets the bullet that hit, the other
    // one made ahead for the guns that has not flown yet.
    a->transform().SetForward({1, 0, 1});
    b->transform().SetForward({1, 0, 1});
    GunOf(*a)->Launch(Vector3(0, 0, 1));
    GunOf(*b)->Launch(Vector3(0, 0, 1));
    Frames(1);
    GunOf(*a)->StopLaunch();
    GunOf(*b)->StopLaunch();
    auto bullets = scene().FindObjectsOfType<Bullet>();
    ASSERT_EQ(bullets.size(), 2u);
    Bullet* recycled = bullets[0] == used ? bullets[0] : bullets[1];
    Bullet* fresh = bullets[0] == used ? bullets[1] : bullets[0];
    ASSERT_EQ(recycled, used) << "the kept bullet was not reused";
    auto offset = [](Bullet* x) { return x->transform().position() - x->Owner()->transform().position(); };
    struct Check {
        const char* what;
        bool same;
    };
    const Check checks[] = {
        {"speed", recycled->Speed() == fresh->Speed()},
        {"damage", recycled->Weapon().GetDamage() == fresh->Weapon().GetDamage()},
        {"target", recycled->Target() == fresh->Target()},
        {"place from its gun", glm::distance(offset(recycled), offset(fresh)) < 1e-4f},
        {"heading", glm::distance(recycled->transform().forward(), fresh->transform().forward()) < 1e-5f},
        {"scale", recycled->transform().localScale() == fresh->transform().localScale()},
        {"parent", recycled->transform().parent() == fresh->transform().parent()},
        {"name", recycled->gameObject().name == fresh->gameObject().name},
        {"layer", recycled->gameObject().layer == fresh->gameObject().layer},
        {"active", recycled->gameObject().activeSelf() == fresh->gameObject().activeSelf()},
        {"collider in the world",
         recycled->GetComponent<engine::SphereCollider>()->InWorld() == fresh->GetComponent<engine::SphereCollider>()->InWorld()},
    };
    for (const Check& c : checks) EXPECT_TRUE(c.same) << c.what << " was left from the last shot";
    EXPECT_EQ(recycled->Target(), nullptr);
    EXPECT_TRUE(recycled->Owner() == a || recycled->Owner() == b);

    // Both live their two seconds from this shot, not from the last one.
    engine::Ref<Bullet> r(recycled), f(fresh);
    Frames(98);
    EXPECT_TRUE(r);
    EXPECT_TRUE(f);
    Frames(3);
    EXPECT_FALSE(r);
    EXPECT_FALSE(f);
}

// A gun has ready as many bullets and hit effects as it can have alive at once (one shot per
// delay, each living its lifetime): a long burst at a target takes them all from the pool.
TEST_F(WeaponsTest, AGunsBulletsAndHitsAreMadeWithItAndALongBurstMakesNoMore) {
    StartScene();
    CombatAircraft* shooter = Armed();
    CombatAircraft* victim = Armed({0, 0, 12});
    shooter->ApplyMove(false);
    victim->ApplyMove(false);
    victim->ApplyArmor(1e6f);
    Gun* gun = GunOf(*shooter);
    const engine::GameObject& bullet = gun->gunSettings.bulletTemplate->gameObject();
    const engine::GameObject& hit = *gun->gunSettings.bulletTemplate->m_Explode;
    const engine::TemplatePool& pool = scene().pool();
    // Two guns of delay 0.1: bullets of 2 s, 21 each; hits of 0.2 s, 3 each.
    EXPECT_EQ(pool.ReservedCount(bullet), 42u);
    EXPECT_EQ(pool.ReservedCount(hit), 6u);
    EXPECT_EQ(pool.CopyCount(bullet), 42u);
    EXPECT_EQ(pool.CopyCount(hit), 6u);

    gun->ApplyTarget(victim);
    gun->Launch(Vector3(0, 0, 1));
    const float armour = victim->Armor();
    Frames(300);
    EXPECT_GT(gun->ShotCount(), 50);
    EXPECT_LT(victim->Armor(), armour - 50 * 5) << "the burst was meant to hit";
    EXPECT_EQ(pool.CopyCount(bullet), 42u);
    EXPECT_EQ(pool.CopyCount(hit), 6u);

    // A gun that goes gives its room back; the copies stay.
    engine::Destroy(&shooter->gameObject());
    Frames(1);
    EXPECT_EQ(pool.ReservedCount(bullet), 21u);
    EXPECT_EQ(pool.ReservedCount(hit), 3u);
}

TEST_F(WeaponsTest, AnOccupiedMountRefusesASecondWeapon) {
    StartScene();
    CombatAircraft* a = Armed();
    GunSlot* mount = a->gunMount();
    Gun* first = GunOf(*a);
    auto* spare = dynamic_cast<Gun*>(scene().Instantiate(*Root().Assets().Get("Space/Gun_T"))->GetComponent<Gun>());
    EXPECT_FALSE(mount->SetWeapon(spare));
    EXPECT_EQ(mount->GetWeapon(), first);
    EXPECT_EQ(spare->transform().parent(), nullptr);
}

TEST_F(WeaponsTest, AMissilesTurnRateRampsUpOverItsArmingTime) {
    StartScene();
    Aircraft* far = Spawn<Aircraft>("Aircraft", {100000, 0, 0});
    Missle* m = LooseMissle(Vector3(0));
    m->Launch(Vector3(0, 0, 1));
    m->ApplyTarget(far);
    // focusTime 1, turnSpeed 0.5: 0 rad/s at launch, 1 rad/s at 0.5 s, 2 rad/s from 1 s.
    auto rateAt = [&](int step) {
        while (static_cast<int>(std::lround(m->ElapsedTime() / 0.02f)) < step) Frames(1);
        float before = Heading(m->transform());
        Frames(1);
        return (Heading(m->transform()) - before) / 0.02f;
    };
    EXPECT_NEAR(rateAt(0), 0, 1e-3);
    EXPECT_NEAR(rateAt(25), 1, 1e-2);
    EXPECT_NEAR(rateAt(55), 2, 1e-2);
}

TEST_F(WeaponsTest, AMissileHomingOnATargetStraightBehindTurnsRoundInTheBattlePlane) {
    StartScene();
    Aircraft* behind = Spawn<Aircraft>("Aircraft", {0, 0, -100000});
    Missle* m = LooseMissle(Vector3(0));
    m->Launch(Vector3(0, 0, 1));
    m->ApplyTarget(behind);
    Frames(50);
    EXPECT_NEAR(m->transform().position().y, 0, 1e-5);
    EXPECT_NEAR(m->transform().forward().y, 0, 1e-5);
    EXPECT_GT(std::abs(Heading(m->transform())), 0.3f); // turned, about the vertical
}

TEST_F(WeaponsTest, AnArmedMissileDamagesEveryDamageableInItsRadiusOnceAndExplodes) {
    StartScene();
    // The first aircraft has two colliders (body and wing) in reach: it is damaged once.
    CombatAircraft* near = Armed({0, 0, 11});
    CombatAircraft* beside = Armed({2, 0, 11.5f});
    CombatAircraft* outside = Armed({9, 0, 11});
    for (auto* a : {near, beside, outside}) a->ApplyMove(false);
    Missle* m = LooseMissle(Vector3(0));
    engine::Ref<Missle> ref(m);
    testing_support::LogCapture log;
    m->Launch(Vector3(0, 0, 1));
    Frames(40); // not armed yet: it flies on through
    EXPECT_FLOAT_EQ(near->Armor(), 50);
    Frames(15);
    EXPECT_FLOAT_EQ(near->Armor(), 30);
    EXPECT_FLOAT_EQ(beside->Armor(), 30);
    EXPECT_FLOAT_EQ(outside->Armor(), 50);
    EXPECT_TRUE(log.Contains("Destroy"));
    Frames(1);
    EXPECT_FALSE(ref);
    engine::GameObject* boom = scene().Find("Boom");
    ASSERT_NE(boom, nullptr); // the explosion outlives the missile
    EXPECT_TRUE(boom->activeSelf());
    EXPECT_FLOAT_EQ(boom->transform().localScale().x, 2);
}

TEST_F(WeaponsTest, AMissileWithNothingAroundGoesStraightAndExplodesAtItsLifetimeLaunchingOnce) {
    StartScene();
    Missle* m = LooseMissle(Vector3(0));
    engine::Ref<Missle> ref(m);
    m->Launch(Vector3(0, 0, 1));
    m->Launch(Vector3(1, 0, 0)); // launched once only
    Frames(100);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(m->transform().position().z, 10 * 0.02f * 100, 1e-3);
    EXPECT_NEAR(m->transform().position().x, 0, 1e-5);
    Frames(160);
    EXPECT_FALSE(ref);
    EXPECT_NE(scene().Find("Boom"), nullptr);
}

TEST_F(WeaponsTest, AnotherMissileInRangeSetsItOffWithoutBeingDamaged) {
    StartScene();
    Missle* bystander = LooseMissle({0, 0, 11});
    engine::Ref<Missle> other(bystander);
    Missle* m = LooseMissle(Vector3(0));
    engine::Ref<Missle> ref(m);
    m->Launch(Vector3(0, 0, 1));
    Frames(55);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(other);
    EXPECT_FALSE(bystander->IsDisposed());
}
