/*
 * Checks the game data validator on a small made-up data set and then on the shipped content. In
 * GameDataTest the JSON members hold a correct set, a test breaks something in them, and Start
 * writes them to a temporary folder, loads a CoreEngine on it and returns the logged data errors.
 * A change therefore has to be made before Start is called. ShippedDataTest loads the Game scene
 * instead, and besides errors it looks at prices, the default loadout and the strength of the
 * enemies.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "engine/platform/Files.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/repositories/EnemyData.h"
#include "game/repositories/GameDataValidator.h"
#include "game/repositories/MoneyStorage.h"
#include "game/repositories/PartsStorage.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/ShopStorage.h"
#include "support/EngineFixture.h"

using namespace skyace;
using namespace testing_support;
using nlohmann::json;

namespace {

// Stands in for the flight code's missile mount, which wing templates carry.
class MissleSlot : public engine::Component {
    SKY_TYPE(MissleSlot, engine::Component)
};

json Part(const std::string& name, int mounts = 0) {
    // Both icon fields name the same path, so a single file serves the two. With no mounts given,
    // MissleMounts is left out of the entry altogether.
    json p = {{"Name", name}, {"Icon", "Icons/" + name}, {"IconAlternative", "Icons/" + name}, {"Speed", 0.5}};
    if (mounts) p["MissleMounts"] = mounts;
    return p;
}
json Entry(const std::string& name, int current, int max, int price) {
    return {{"Name", name}, {"CurrentCount", current}, {"MaxCount", max}, {"Price", price}};
}

// A whole game's data in a temporary asset folder: correct to begin with, each test breaks one thing
// and starts the root component on it.
class GameDataTest : public EngineTest {
protected:
    std::string AssetsDir() const override { return m_Assets.path(); }
    void SetUp() override {
        EngineTest::SetUp();
        // Has to come before a template naming MissleSlot is loaded, as the wing template test
        // does.
        engine().types().Register<MissleSlot>();
        // The order counts here and in the shop list: tests reach entries by index, such as
        // parts[2] for Wing_1, m_Data[3] for Tail_0 and m_Data[7] for Missle_0. New entries belong
        // at the end.
        parts = {{"type", "PartsStorage"},
                 {"parts", json::array({Part("Body_0"), Part("Wing_0", 2), Part("Wing_1", 3), Part("Tail_0"),
                                        Part("Gun_0"), Part("Color_0"), Part("Color_1"), Part("Missle_0")})}};
        // The parts of the default loadout are owned and free. Wing_1 and Color_1 are not owned
        // and have a price.
        shop = {{"type", "ShopStorage"},
                {"m_Data", json::array({Entry("Body_0", 1, 1, 0), Entry("Wing_0", 1, 1, 0), Entry("Wing_1", 0, 1, 700),
                                        Entry("Tail_0", 1, 1, 0), Entry("Gun_0", 1, 1, 0), Entry("Color_0", 1, 1, 0),
                                        Entry("Color_1", 0, 1, 250), Entry("Missle_0", 2, 8, 100)})}};
        // Names no parts, so the loadout falls back on the defaults of PlayerStorage. Three slots
        // are just enough for Wing_1, the widest wing here with 3 mounts.
        player = {{"type", "PlayerStorage"}, {"m_Data", {{"Slots", json::array({"", "", ""})}}}};
        enemies["Enemies/Enemy_0"] = {{"type", "EnemyData"},   {"Body", "Body_0"},
                                      {"Wings", "Wing_1"},     {"Tail", "Tail_0"},
                                      {"Gun", "Gun_0"},        {"Slots", json::array({"Missle_0", "", ""})},
                                      {"m_Colors", json::array({"Color_0", "Color_1"})}};
    }

    void Put(const std::string& path, const json& content) { m_Assets.PutResource(path, content.dump(2)); }

    // Writes the data, starts a root component with the storage list and returns the data errors.
    std::vector<std::string> Start() {
        Put("Storages/PartsStorage", parts);
        Put("Storages/ShopStorage", shop);
        Put("Storages/PlayerStorage", player);
        for (auto& [path, e] : enemies) Put(path, e);
        // Cleared on each start, so that icons written by an earlier Start can't hide that they
        // are missing in a later one.
        std::filesystem::remove_all(m_Assets.File("resources/Icons"));
        std::filesystem::create_directories(m_Assets.File("resources/Icons"));
        // The icon files are empty, as it is enough for the check that they exist.
        for (auto& p : parts["parts"])
            if (p.contains("Icon") && iconsPresent)
                std::ofstream(m_Assets.File("resources/" + p["Icon"].get<std::string>() + ".png")) << "";
        // Capturing begins before the load, because the check runs while the root component
        // starts.
        LogCapture log;
        // Only the storages are listed. The enemies are not, yet their errors are reported, so the
        // check finds them among the resources by itself.
        LoadObjects({{"name", "Core"},
                     {"components",
                      {{{"type", "CoreEngine"},
                        {"m_Storage",
                         {{"m_Storages", json::array({{{"asset", "Storages/PartsStorage"}},
                                                      {{"asset", "Storages/ShopStorage"}},
                                                      {{"asset", "Storages/PlayerStorage"}}})}}}}}}});
        std::vector<std::string> errors;
        // Lines with another beginning are passed over. Those that do count must have been logged
        // at Error level.
        for (auto& [level, line] : log.lines)
            if (line.rfind("data error", 0) == 0) {
                EXPECT_EQ(level, engine::LogLevel::Error) << line;
                errors.push_back(line);
            }
        return errors;
    }

    // The one error expected, with every piece of text it must name.
    void ExpectOneError(const std::vector<std::string>& errors, std::initializer_list<std::string> pieces) {
        // Exactly one, so damage that sets off a second error fails too. The assert also leaves
        // this helper before errors[0] is read from an empty list.
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        for (const std::string& piece : pieces) EXPECT_NE(errors[0].find(piece), std::string::npos) << errors[0];
    }
    // The error lines carry the path of the file on disk, so a resource path has to be turned into
    // one before it is searched for.
    std::string File(const std::string& path) { return engine().resources().FileOf(path); }

    TempDir m_Assets;

public: // the cases of a table break the data through a reference to the fixture
    json parts, shop, player;
    std::map<std::string, json> enemies;
    bool iconsPresent = true;
};

TEST_F(GameDataTest, CorrectDataGivesNoError) {
    auto errors = Start();
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(GameDataTest, AnEnemyWithNoColoursIsReportedAtStart) {
    // The copy lies in another folder than Enemy_0, so the test also shows that enemies are found
    // outside Enemies. Enemy_0 itself stays correct, which leaves one error.
    enemies["Levels/Hard/Ace"] = enemies["Enemies/Enemy_0"];
    enemies["Levels/Hard/Ace"]["m_Colors"] = json::array();
    ExpectOneError(Start(), {File("Levels/Hard/Ace"), "m_Colors", "no colour scheme"});
}

TEST_F(GameDataTest, NamesMissingFromTheCatalogueAreReportedWithFileAndEntry) {
    struct Case {
        const char* what;
        std::function<void(GameDataTest&)> breakIt;
        std::string file;
        std::vector<std::string> pieces;
    };
    // Each case names the one file it damages and the text its error must hold. Wing_7 is added
    // behind eight entries and so is reported as m_Data[8]. Since gun_0 differs from a real part
    // only in its capital letter, the case also shows that names must match exactly.
    const Case cases[] = {
        {"player body", [](GameDataTest& t) { t.player["m_Data"]["Body"] = "Body_9"; }, "Storages/PlayerStorage",
         {"m_Data.Body", "'Body_9'"}},
        {"player slot", [](GameDataTest& t) { t.player["m_Data"]["Slots"][1] = "Rocket_0"; },
         "Storages/PlayerStorage", {"m_Data.Slots[1]", "'Rocket_0'"}},
        {"inventory", [](GameDataTest& t) { t.shop["m_Data"].push_back(Entry("Wing_7", 0, 1, 10)); },
         "Storages/ShopStorage", {"m_Data[8]", "'Wing_7'"}},
        {"enemy gun", [](GameDataTest& t) { t.enemies["Enemies/Enemy_0"]["Gun"] = "gun_0"; }, "Enemies/Enemy_0",
         {"Gun", "'gun_0'"}},
        {"enemy missile", [](GameDataTest& t) { t.enemies["Enemies/Enemy_0"]["Slots"][0] = "Missle_5"; },
         "Enemies/Enemy_0", {"Slots[0]", "'Missle_5'"}},
        {"enemy colour", [](GameDataTest& t) { t.enemies["Enemies/Enemy_0"]["m_Colors"][1] = "Colour_1"; },
         "Enemies/Enemy_0", {"m_Colors[1]", "'Colour_1'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings back the correct data. The first two cases both damage PlayerStorage, and without
        // this the second would find two errors in that file.
        Restart();
        c.breakIt(*this);
        // Only the file that holds the name is looked at: a missing default part is also not owned.
        std::vector<std::string> errors;
        for (auto& e : Start())
            if (e.find(File(c.file)) != std::string::npos) errors.push_back(e);
        std::vector<std::string> pieces = c.pieces;
        pieces.push_back("not in the parts catalogue");
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        for (auto& piece : pieces) EXPECT_NE(errors[0].find(piece), std::string::npos) << errors[0];
    }
}

TEST_F(GameDataTest, AWingWithMoreMountsThanThePlayersSlotsIsReported) {
    // The player wears Wing_0, yet the error names Wing_2: the slots are measured against the
    // wings of the catalogue, not just the one in use. Four mounts are one more than the three
    // slots.
    parts["parts"].push_back(Part("Wing_2", 4));
    shop["m_Data"].push_back(Entry("Wing_2", 0, 1, 1600));
    ExpectOneError(Start(), {File("Storages/PlayerStorage"), "m_Data.Slots", "3 entries", "'Wing_2'", "4 missile mounts"});
}

TEST_F(GameDataTest, ASaveFileNamingAnUnknownPartIsMendedBeforeTheCheck) {
    // Put in place before Start, as the storage reads its save while starting. Wing_3 is not in
    // the catalogue, so the default Wing_0 takes its place before the check sees it.
    engine::files::WriteTextAtomic(m_DataDir.File("PlayerStorage.save"),
                                   R"({"Body":"Body_0","Wings":"Wing_3","Slots":["","",""]})");
    EXPECT_TRUE(Start().empty());
    EXPECT_EQ(StaticInstances::GetInstance<PlayerStorage>()->Data().Wings(), "Wing_0");
}

TEST_F(GameDataTest, AnAuthoredInventoryWithImpossibleCountsIsReported) {
    // One entry with two faults gives two errors, the count first and then the price.
    shop["m_Data"][7] = Entry("Missle_0", 9, 8, -1);
    auto errors = Start();
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("CurrentCount 9 is outside 0..8"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Price is negative"), std::string::npos) << errors[1];
}

TEST_F(GameDataTest, TheDefaultLoadoutMustBeOwned) {
    // Tail_0 is part of the default loadout although the player data does not name it, so owning
    // none of it is an error.
    shop["m_Data"][3] = Entry("Tail_0", 0, 1, 0);
    ExpectOneError(Start(), {File("Storages/ShopStorage"), "'Tail_0'", "not owned"});
}

TEST_F(GameDataTest, CatalogueStatsAndIconsAreChecked) {
    // Wing_1 is third in the list, hence parts[2] in the message.
    parts["parts"][2]["Armor"] = 1.5;
    ExpectOneError(Start(), {File("Storages/PartsStorage"), "parts[2] 'Wing_1'", "Armor", "outside 0..1"});
    Restart();
    iconsPresent = false;
    // Icon and IconAlternative of eight entries: the first ten lines, then the count of the rest.
    const std::vector<std::string> errors = Start();
    // Eight entries with two icon fields make 16 errors. Ten are listed and the closing line
    // stands for the other 6, which gives 11 lines.
    ASSERT_EQ(errors.size(), 11u);
    EXPECT_NE(errors.back().find(File("Storages/PartsStorage") + ": 6 more errors not shown"), std::string::npos)
        << errors.back();
}

TEST_F(GameDataTest, AWingTemplateMustCarryTheMountsTheCatalogueNames) {
    auto slot = [](const std::string& name) {
        return json{{"name", name}, {"components", json::array({{{"type", "MissleSlot"}}})}};
    };
    // Wing_0 has the two mounts its entry names and gives no error. In Wing_1 one mount hangs
    // directly below the root and one inside the inactive Pod. The message says 2, so nested and
    // inactive mounts are counted as well.
    Put("Wing_0", {{"name", "Wing_0"}, {"children", json::array({slot("L"), slot("R")})}});
    Put("Wing_1", {{"name", "Wing_1"},
                   {"children", json::array({slot("L"), {{"name", "Pod"}, {"active", false},
                                                         {"children", json::array({slot("C")})}}})}});
    ExpectOneError(Start(), {File("Storages/PartsStorage"), "'Wing_1'", "MissleMounts is 3", "template has 2"});
}

TEST_F(GameDataTest, ADuplicateCatalogueNameStopsTheStartWithTheDuplicateKeyError) {
    parts["parts"].push_back(Part("Gun_0"));
    // This fault is not collected with the data errors: Start throws while loading and returns no
    // list. The message has to name both the key and the storage it is in.
    try {
        Start();
        FAIL() << "no error";
    } catch (const DuplicateKeyError& e) {
        EXPECT_NE(std::string(e.what()).find("Key: Gun_0"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Storages/PartsStorage"), std::string::npos) << e.what();
    }
}

TEST_F(GameDataTest, WithoutACatalogueNothingIsChecked) {
    LogCapture log;
    // Start is not called, so there is no catalogue. Run then reports nothing, whereas Validate,
    // handed empty input directly, gives one error.
    EXPECT_TRUE(GameDataValidator::Run(StaticInstances::GetInstance<CoreEngine>()->Storage()).empty());
    EXPECT_EQ(GameDataValidator::Validate({}).size(), 1u);
}

// The game's own content, as shipped.
class ShippedDataTest : public EngineTest {
protected:
    std::string AssetsDir() const override { return SKYACE_ASSETS_DIR; }
};

TEST_F(ShippedDataTest, StartsWithoutADataError) {
    LogCapture log;
    engine().LoadScene("Game");
    // Without this a scene that never got as far as its catalogue would log nothing and pass.
    ASSERT_TRUE(StaticInstances::HasInstance<PartsStorage>());
    for (auto& [level, line] : log.lines)
        if (line.rfind("not exitst ", 0) != 0) {
            EXPECT_NE(level, engine::LogLevel::Error) << line;
        }
}

TEST_F(ShippedDataTest, CoversEveryKindOfPartWithAPlayableEconomy) {
    engine().LoadScene("Game");
    auto& storages = StaticInstances::GetInstance<CoreEngine>()->Storage();
    const PartsStorage& parts = *StaticInstances::GetInstance<PartsStorage>();
    ShopStorage& shop = *storages.Get<ShopStorage>();
    const PlayerStorage& player = *storages.Get<PlayerStorage>();

    std::map<std::string, int> perCategory;
    std::set<int> mounts;
    for (const auto& p : parts.parts) {
        // The category is taken from the part's name. It sorts the counts below and picks out the
        // wings, whose mounts are gathered in a set.
        const std::string category = PartsStorage::GetCategory(p.Name);
        ++perCategory[category];
        if (category == "Wing") mounts.insert(p.MissleMounts);
        if (category == "Color") {
            EXPECT_FALSE(p.Color1 == p.Color2) << p.Name;
        }
        // Each part of the catalogue must be stocked by the shop, and GetPart must find it without
        // throwing.
        EXPECT_EQ(shop.GetParts(p.Name).empty(), false) << p.Name;
        EXPECT_NO_THROW(shop.GetPart(p.Name)) << p.Name << " cannot be bought";
    }
    // A category with no parts reads as 0 from the map, so it fails the comparison here.
    for (const char* c : {"Body", "Wing", "Tail", "Gun", "Missle"}) EXPECT_GE(perCategory[c], 3) << c;
    EXPECT_GE(perCategory["Color"], 5);
    // The exact set: a wing with another number of mounts fails here. The widest has 4, which is
    // why four empty slots are expected below.
    EXPECT_EQ(mounts, (std::set<int>{2, 3, 4}));

    // A new player owns the default loadout for free, has empty slots for the widest wings, some coins,
    // and everything else has a price.
    const PlayerStorageData& d = player.DefaultData();
    EXPECT_EQ((std::vector<std::string>{d.Body(), d.Wings(), d.Tail(), d.Gun(), d.Color()}),
              (std::vector<std::string>{"Body_0", "Wing_0", "Tail_0", "Gun_0", "Color_0"}));
    EXPECT_EQ(d.Slots(), std::vector<std::string>(4, ""));
    EXPECT_GT(storages.Get<MoneyStorage>()->DefaultData().SoftMoney, 0);
    for (const ShopPartData& e : shop.DefaultData()) {
        const bool isDefault = player.ContainsPart(e.Name);
        // Holds in both directions: a default part must be free, and a part outside the default
        // loadout must not be.
        EXPECT_EQ(e.Price == 0, isDefault) << e.Name;
        if (isDefault) {
            EXPECT_EQ(e.CurrentCount, 1) << e.Name;
        }
        if (PartsStorage::GetCategory(e.Name) == "Missle") {
            EXPECT_GT(e.MaxCount, 1) << e.Name;
        }
    }
}

TEST_F(ShippedDataTest, EnemiesGrowStrongerLevelByLevel) {
    engine().LoadScene("Game");
    const PartsStorage& parts = *StaticInstances::GetInstance<PartsStorage>();
    // Adds up speed, armor and reaction of body, wings and tail, then the power of the gun and of
    // the missiles carried. Colours do not count.
    auto strength = [&](const EnemyData& e) {
        float s = (parts.Get(e.Body()).Speed + parts.Get(e.Wings()).Speed + parts.Get(e.Tail()).Speed) +
                  (parts.Get(e.Body()).Armor + parts.Get(e.Wings()).Armor + parts.Get(e.Tail()).Armor) +
                  (parts.Get(e.Body()).React + parts.Get(e.Wings()).React + parts.Get(e.Tail()).React) +
                  parts.Get(e.Gun()).Power;
        // Empty slots are left out before the lookup, as they name no part in the catalogue.
        for (const std::string& m : e.Slots())
            if (!m.empty()) s += parts.Get(m).Power;
        return s;
    };
    // Starts below zero, so that the first enemy passes with whatever strength it has from 0 up.
    // After that equal strength is not enough.
    float previous = -1;
    int count = 0;
    // The first number without an asset ends the loop, so the enemies have to be numbered without
    // gaps. If Enemy_3 were missing, the later ones would go unchecked and the count would stop at
    // 3, which the last check catches by asking for 6.
    while (auto* e = engine().resources().TryLoadAsset<EnemyData>("Enemies/Enemy_" + std::to_string(count))) {
        EXPECT_GT(strength(*e), previous) << "Enemy_" << count;
        previous = strength(*e);
        ++count;
    }
    EXPECT_GE(count, 6);
}

} // namespace
