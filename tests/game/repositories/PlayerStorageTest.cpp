/*
 * Checks the player's loadout and the enemy templates that hand out randomly coloured copies.
 * PlayerStorage keeps a saved record and a list of parts in use, and each change has to update
 * both and announce itself once, so the tests compare the two and count events. After a restart
 * the list is rebuilt from the record. EnemyData::Get returns a separate copy, whose first Color
 * call draws from the engine's random numbers and fixes the result for that copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/core/StaticInstances.h"
#include "game/repositories/EnemyData.h"
#include "game/repositories/PlayerStorage.h"
#include "support/EngineFixture.h"
#include "RepositoryTestSupport.h"

using namespace skyace;
using namespace testing_support;
using nlohmann::json;
using Names = std::vector<std::string>;

namespace {

class PlayerStorageTest : public EngineTest {
protected:
    // A player storage with four empty slots on its default record, loaded from the data directory.
    std::unique_ptr<PlayerStorage> Make() {
        // The four empty names set the number of slots; every other field keeps its built-in
        // default.
        auto p = MakeAsset<PlayerStorage>({{"m_Data", {{"Slots", json::array({"", "", "", ""})}}}});
        p->Initialize();
        p->OnChanged.Add([this](PlayerStorageData&) { ++events; });
        return p;
    }
    // Counts announcements from the end of Make onwards, because the handler is added after
    // Initialize.
    int events = 0;
};

TEST_F(PlayerStorageTest, AFreshRecordUsesTheDefaultLoadout) {
    // The capture has to exist before Make, since the loadout summary is logged while the storage
    // initializes.
    LogCapture log;
    auto p = Make();
    EXPECT_EQ(p->PartsList(), (Names{"Body_0", "Gun_0", "Tail_0", "Wing_0", "Color_0"}));
    for (const char* part : {"Body_0", "Wing_0", "Tail_0", "Gun_0", "Color_0"}) EXPECT_TRUE(p->ContainsPart(part));
    // Empty slots leave no entry in the in-use list.
    EXPECT_FALSE(p->ContainsPart(""));
    EXPECT_FALSE(p->ContainsPart("Body_1"));
    EXPECT_TRUE(log.Contains("Body => Body_0\nWing => Wing_0\nTail => Tail_0\nGun => Gun_0\nSlots => [4]"));
    EXPECT_EQ(StaticInstances::GetInstance<PlayerStorage>(), p.get());
}

TEST_F(PlayerStorageTest, TheStoredLoadoutCountsAsInUseAfterARestart) {
    {
        // The inner scope destroys this storage before Restart, so only the saved file can carry
        // the loadout over.
        auto p = Make();
        p->ApplyBody("Body_2");
        p->ApplyColor("Color_3");
        p->ApplyMissle(0, "Missle_1");
        p->ApplyMissle(3, "Missle_1");
        p->Save();
    }
    Restart();
    LogCapture log;
    auto p = Make();
    // The rebuilt list has a fixed order: body, gun, tail, wing, colour, then the filled slots by
    // index. A missile in two slots is listed twice.
    EXPECT_EQ(p->PartsList(), (Names{"Body_2", "Gun_0", "Tail_0", "Wing_0", "Color_3", "Missle_1", "Missle_1"}));
    EXPECT_FALSE(p->ContainsPart("Color_0"));
    EXPECT_EQ(p->GetPartCount("Missle_1"), 2);
    EXPECT_TRUE(log.Contains("Body => Body_2\nWing => Wing_0\nTail => Tail_0\nGun => Gun_0\nSlots => [4]"));
}

TEST_F(PlayerStorageTest, ReplacingAPartWithItselfChangesNothing) {
    auto p = Make();
    p->ApplyBody("Body_0");
    p->ApplyWings("Wing_0");
    p->ApplyTail("Tail_0");
    p->ApplyGun("Gun_0");
    p->ApplyColor("Color_0");
    // Fitting the part that is already there returns without an announcement.
    EXPECT_EQ(events, 0);
    EXPECT_EQ(p->PartsList().size(), 5u);
}

TEST_F(PlayerStorageTest, ReplacingEachPartSwapsItInTheInUseList) {
    auto p = Make();
    // Each row pairs an apply method with the getter of the field it must change, through member
    // pointers, so one loop covers all five kinds of part.
    struct Case {
        void (PlayerStorage::*apply)(const std::string&);
        const std::string& (PlayerStorageData::*read)() const;
        const char *before, *after;
    };
    const Case cases[] = {{&PlayerStorage::ApplyBody, &PlayerStorageData::Body, "Body_0", "Body_1"},
                          {&PlayerStorage::ApplyWings, &PlayerStorageData::Wings, "Wing_0", "Wing_1"},
                          {&PlayerStorage::ApplyTail, &PlayerStorageData::Tail, "Tail_0", "Tail_1"},
                          {&PlayerStorage::ApplyGun, &PlayerStorageData::Gun, "Gun_0", "Gun_1"},
                          {&PlayerStorage::ApplyColor, &PlayerStorageData::Color, "Color_0", "Color_1"}};
    int expectedEvents = 0;
    for (const Case& c : cases) {
        (p.get()->*c.apply)(c.after);
        EXPECT_EQ((p->Data().*c.read)(), c.after);
        EXPECT_FALSE(p->ContainsPart(c.before)) << c.before;
        EXPECT_EQ(p->GetPartCount(c.after), 1) << c.after;
        // The increment is part of the check: one announcement for each replacement, no more and
        // no fewer.
        EXPECT_EQ(events, ++expectedEvents) << c.after;
    }
    EXPECT_EQ(p->PartsList().size(), 5u);
}

TEST_F(PlayerStorageTest, NewWingsEmptyEverySlotAndKeepTheirNumber) {
    auto p = Make();
    p->ApplyMissle(0, "Missle_0");
    p->ApplyMissle(2, "Missle_2");
    // Fitting the two missiles raised events to 2; the reset leaves only what the new wings cause.
    events = 0;
    p->ApplyWings("Wing_2");
    // Changing the wings and emptying the slots counts as one change, so listeners do not see a
    // state in between.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(p->Data().Slots(), (Names{"", "", "", ""}));
    EXPECT_FALSE(p->ContainsPart("Missle_0"));
    EXPECT_FALSE(p->ContainsPart("Missle_2"));
    // A replacement removes the old name and appends the new one, so Wing_2 comes last here.
    // Loading the same record would list the wing ahead of the colour.
    EXPECT_EQ(p->PartsList(), (Names{"Body_0", "Gun_0", "Tail_0", "Color_0", "Wing_2"}));
}

TEST_F(PlayerStorageTest, AMissileInTwoSlotsCountsTwice) {
    auto p = Make();
    p->ApplyMissle(0, "Missle_0");
    p->ApplyMissle(2, "Missle_0");
    EXPECT_EQ(p->GetPartCount("Missle_0"), 2);
    EXPECT_EQ(events, 2);
    p->ApplyMissle(2, "Missle_0"); // already there
    EXPECT_EQ(events, 2);
    p->ApplyMissle(0);
    // Emptying slot 0 takes out one occurrence of the name, not all of them; slot 2 still uses the
    // missile.
    EXPECT_EQ(p->GetPartCount("Missle_0"), 1);
    EXPECT_EQ(p->Data().Slots(), (Names{"", "", "Missle_0", ""}));
    p->ApplyMissle(2, "Missle_1"); // replacing takes the old one out
    EXPECT_EQ(p->GetPartCount("Missle_0"), 0);
    EXPECT_EQ(p->GetPartCount("Missle_1"), 1);
}

TEST_F(PlayerStorageTest, EmptyingASlotAlwaysAnnounces) {
    auto p = Make();
    p->ApplyMissle(1);
    // The slot was empty already and the call announces anyway, unlike fitting a part that is
    // already in place.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(p->PartsList().size(), 5u);
    // Filling with an empty name is emptying: the in-use list holds no empty names.
    p->ApplyMissle(1, "Missle_0");
    p->ApplyMissle(1, "");
    EXPECT_FALSE(p->ContainsPart(""));
    EXPECT_EQ(p->PartsList().size(), 5u);
}

TEST_F(PlayerStorageTest, ASlotOutsideTheListRaisesAndChangesNothing) {
    auto p = Make();
    p->ApplyMissle(3, "Missle_0");
    events = 0;
    // Both snapshots are copies. A reference would follow the storage, and the comparison below
    // could not fail.
    const PlayerStorageData before = p->Data();
    const Names list = p->PartsList();
    // -1 and 4 lie directly outside the valid range 0 to 3. The index has to be checked before
    // anything is touched, in both forms of the call.
    for (int index : {-1, 4, 100}) {
        EXPECT_THROW(p->ApplyMissle(index, "Missle_1"), std::out_of_range) << index;
        EXPECT_THROW(p->ApplyMissle(index), std::out_of_range) << index;
    }
    EXPECT_TRUE(p->Data() == before);
    EXPECT_EQ(p->PartsList(), list);
    EXPECT_EQ(events, 0);
}

TEST_F(PlayerStorageTest, BaseLevelIsStoredAndAnnouncedUnlessAutoApplyIsOff) {
    auto p = Make();
    p->SetBaseLevel(3);
    EXPECT_EQ(p->BaseLevel(), 3);
    EXPECT_EQ(p->Data().BaseLevel, 3);
    EXPECT_EQ(events, 1);
    p->SetAutoApply(false);
    p->SetBaseLevel(4);
    EXPECT_EQ(events, 1);
}

class EnemyDataTest : public EngineTest {
protected:
    // The colours are a parameter so that a test can pass an empty list. The gap in the slots
    // shows whether copies keep empty positions.
    std::unique_ptr<EnemyData> Make(json colors) {
        return MakeAsset<EnemyData>({{"Body", "Body_1"},
                                     {"Wings", "Wing_1"},
                                     {"Tail", "Tail_2"},
                                     {"Gun", "Gun_1"},
                                     {"Slots", json::array({"Missle_0", "", "Missle_1"})},
                                     {"m_Colors", colors}},
                                    "Enemies/Test");
    }
};

TEST_F(EnemyDataTest, EveryCopyDrawsItsOwnColourOnceAndKeepsIt) {
    auto asset = Make(json::array({"Color_0", "Color_1", "Color_2", "Color_3", "Color_4"}));
    std::set<std::string> seen;
    // Forty copies share five colours, so seeing a single one throughout would mean that copies do
    // not draw for themselves.
    for (int i = 0; i < 40; ++i) {
        std::shared_ptr<EnemyData> copy = asset->Get();
        ASSERT_NE(copy.get(), asset.get());
        EXPECT_EQ(copy->Body(), "Body_1");
        EXPECT_EQ(copy->Wings(), "Wing_1");
        EXPECT_EQ(copy->Tail(), "Tail_2");
        EXPECT_EQ(copy->Gun(), "Gun_1");
        EXPECT_EQ(copy->Slots(), (Names{"Missle_0", "", "Missle_1"}));
        // Held by value, so the second call is compared with what the first returned and not with
        // itself.
        const std::string first = copy->Color();
        EXPECT_EQ(copy->Color(), first);
        EXPECT_NE(std::find(asset->Colors().begin(), asset->Colors().end(), first), asset->Colors().end());
        seen.insert(first);
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(EnemyDataTest, ACopyOfACopyWithAColourDrawsAgain) {
    auto asset = Make(json::array({"Color_0", "Color_1"}));
    auto copy = asset->Get();
    // The copy must have its colour before it is copied again. If Get passed that colour on, the
    // thirty draws below would all give one name and the set would hold 1 instead of 2.
    copy->Color();
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) seen.insert(copy->Get()->Color());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(EnemyDataTest, ColoursComeFromTheEnginesSeededRandomNumbers) {
    auto asset = Make(json::array({"Color_0", "Color_1", "Color_2", "Color_3", "Color_4"}));
    auto draw = [&] {
        // Seeding inside the lambda starts both sequences from the same state. Twelve draws from
        // five colours have 5^12, about 244 million, possible outcomes, so a match by chance is
        // very unlikely.
        engine().random().Seed(99);
        Names out;
        for (int i = 0; i < 12; ++i) out.push_back(asset->Get()->Color());
        return out;
    };
    EXPECT_EQ(draw(), draw());
}

TEST_F(EnemyDataTest, NoColoursToChooseFromRaisesOutOfRange) {
    auto asset = Make(json::array());
    // Copying a template without colours works; the error comes only when a colour is drawn, from
    // the copy or from the template itself.
    auto copy = asset->Get();
    EXPECT_THROW(copy->Color(), std::out_of_range);
    EXPECT_THROW(asset->Color(), std::out_of_range);
}

} // namespace
