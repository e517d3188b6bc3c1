/*
 * Checks the parts catalogue and the shop inventory that refers to it by part name. PartsStorage
 * must be initialized before it can be found through StaticInstances. ShopStorageTest brings up
 * the catalogue, then the player's loadout, then the shop. A shop entry is handed neither of the
 * first two, yet it takes its part details from the catalogue and its in-use mark from the current
 * loadout.
 */
#include <gtest/gtest.h>

#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/core/WorldSpace.h"
#include "game/repositories/PartsStorage.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/ShopStorage.h"
#include "support/EngineFixture.h"
#include "RepositoryTestSupport.h"

using namespace skyace;
using namespace testing_support;
using nlohmann::json;

namespace {

// A braced list of pairs that each start with a string becomes a JSON object, not an array.
json Part(const std::string& name, float speed = 0.5f) { return {{"Name", name}, {"Speed", speed}}; }

json Entry(const std::string& name, int current, int max, int price) {
    return {{"Name", name}, {"CurrentCount", current}, {"MaxCount", max}, {"Price", price}};
}

class PartsStorageTest : public EngineTest {};

TEST_F(PartsStorageTest, GetFindsEntriesByExactNameAndRegistersTheCatalogue) {
    json first = {{"Name", "Body_0"}, {"Icon", "Icons/Body_0"}, {"Speed", 0.25}, {"Color1", "#ff0000"}};
    auto parts = MakeAsset<PartsStorage>({{"parts", json::array({first, Part("Body_1", 0.75f)})}});
    // Creating the asset does not register it; Initialize does.
    EXPECT_FALSE(StaticInstances::HasInstance<PartsStorage>());
    parts->Initialize();
    EXPECT_TRUE(parts->IsInitialized());
    EXPECT_EQ(StaticInstances::GetInstance<PartsStorage>(), parts.get());

    const auto& body = parts->Get("Body_0");
    EXPECT_EQ(body.Icon.path, "Icons/Body_0");
    EXPECT_FLOAT_EQ(body.Speed, 0.25f);
    // A colour written without an alpha part reads as fully opaque.
    EXPECT_EQ(body.Color1, (engine::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(parts->Get("Body_1").Speed, 0.75f);
    EXPECT_THROW(parts->Get("body_0"), KeyNotFoundError);
    // EXPECT_THROW accepts exceptions derived from the named type as well, so this only asks for
    // some kind of out_of_range.
    EXPECT_THROW(parts->Get(""), std::out_of_range);
    EXPECT_THROW(parts->GetAsset("Body_9"), KeyNotFoundError);
    EXPECT_THROW(parts->CompareTo(*parts), NotImplementedError);
}

TEST_F(PartsStorageTest, ADuplicateNameRaisesNamingTheFileAndTheName) {
    // The two Gun_0 entries are not neighbours, so comparing each entry with the previous one
    // would miss the clash.
    auto parts = MakeAsset<PartsStorage>({{"parts", json::array({Part("Gun_0"), Part("Gun_1"), Part("Gun_0")})}}, "Storages/Bad");
    try {
        parts->Initialize();
        // Reached only if Initialize did not throw. FAIL returns from the test and throws nothing
        // the handler could catch by mistake.
        FAIL() << "no error";
    } catch (const DuplicateKeyError& e) {
        EXPECT_NE(std::string(e.what()).find("Storages/Bad"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Key: Gun_0"), std::string::npos) << e.what();
    }
    // A rejected catalogue must not stay registered, or later lookups would find it half built.
    EXPECT_FALSE(StaticInstances::HasInstance<PartsStorage>());
}

TEST_F(PartsStorageTest, GetAssetGoesThroughTheTemplateCache) {
    auto parts = MakeAsset<PartsStorage>({{"parts", json::array({Part("Economy/Gun_7"), Part("Economy/Gun_8")})}});
    parts->Initialize();
    engine::GameObject* t = parts->GetAsset("Economy/Gun_7");
    ASSERT_NE(t, nullptr);
    // The catalogue is searched by the full name, but the template is cached under the last path
    // segment: Economy/Gun_7 is found as Gun_7. The pointer is the cache's own object, not a copy
    // for the caller to delete.
    EXPECT_EQ(t, StaticInstances::GetInstance<CoreEngine>()->Assets().Get("Gun_7"));
    EXPECT_NE(parts->GetAsset<WorldSpace>("Economy/Gun_7"), nullptr);
    // Asking for a component the template lacks gives null, not an exception.
    EXPECT_EQ(parts->GetAsset<CoreEngine>("Economy/Gun_7"), nullptr);
    LogCapture log;
    // An unknown name throws, whereas a known part without a template gives null, so callers have
    // to handle both.
    EXPECT_EQ(parts->GetAsset("Economy/Gun_8"), nullptr); // in the catalogue, no template
}

// Both '_' and '-' separate, and the first one decides: Missle_1_b gives Missle. Without a
// separator the whole name is the category, and with a leading one it is empty.
TEST(PartCategoryTest, IsTheTextBeforeTheFirstSeparator) {
    const std::pair<const char*, const char*> cases[] = {{"Body_0", "Body"}, {"Color-3", "Color"}, {"Wing", "Wing"},
                                                         {"Missle_1_b", "Missle"}, {"_Body", ""}, {"-x", ""},
                                                         {"", ""}};
    for (auto& [name, category] : cases) EXPECT_EQ(PartsStorage::GetCategory(name), category) << name;
}

class ShopStorageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        parts = MakeAsset<PartsStorage>({{"parts", json::array({Part("Body_0"), Part("Body_1"), Part("Wing_0"),
                                                                Part("Tail_0"), Part("Gun_0"), Part("Color_0"),
                                                                Part("Color_1"), Part("Missle_0")})}});
        parts->Initialize();
        // Only the slots are given, so the other parts come from the default loadout, which the
        // catalogue above has to contain. With two slots, index 1 is the last valid one.
        player = MakeAsset<PlayerStorage>({{"m_Data", {{"Slots", json::array({"", ""})}}}});
        player->Initialize();
        // Categories are mixed so that a filter has to preserve order. Body_1 appears at index 3
        // for 600 and again at index 8 for 5, which shows which of the two a lookup takes.
        shop = MakeAsset<ShopStorage>(
            {{"m_Data", json::array({Entry("Body_0", 1, 1, 0), Entry("Color_0", 1, 1, 0), Entry("Wing_0", 1, 1, 0),
                                     Entry("Body_1", 0, 1, 600), Entry("Color_1", 0, 1, 300),
                                     Entry("Tail_0", 1, 1, 0), Entry("Gun_0", 1, 1, 0),
                                     Entry("Missle_0", 2, 8, 100), Entry("Body_1", 1, 1, 5)})}});
        shop->Initialize();
    }
    std::vector<std::string> Names(const std::vector<ShopPartData*>& list) {
        std::vector<std::string> out;
        for (auto* p : list) out.push_back(p->Name);
        return out;
    }
    // Members are destroyed in reverse order, so the shop goes first and the catalogue last.
    std::unique_ptr<PartsStorage> parts;
    std::unique_ptr<PlayerStorage> player;
    std::unique_ptr<ShopStorage> shop;
};

TEST_F(ShopStorageTest, GetPartsListsACategoryInInventoryOrder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(shop->GetParts("Color")), (V{"Color_0", "Color_1"}));
    // The argument is reduced to its category first, so Body_7 lists the bodies although no such
    // part exists. Duplicates are not merged.
    EXPECT_EQ(Names(shop->GetParts("Body_7")), (V{"Body_0", "Body_1", "Body_1"}));
    EXPECT_EQ(Names(shop->GetParts("Missle")), (V{"Missle_0"}));
    EXPECT_TRUE(shop->GetParts("Rocket").empty());
    // No category at all selects every entry.
    EXPECT_EQ(shop->GetParts("").size(), shop->Data().size());
    // The text before the leading separator is empty, so this is the same request as an empty
    // name.
    EXPECT_EQ(shop->GetParts("_Color").size(), shop->Data().size());
    EXPECT_EQ(shop->GetParts("-").size(), shop->Data().size());
}

TEST_F(ShopStorageTest, GetPartsHandsOutTheLiveEntries) {
    // The list holds pointers into the inventory, so a write through one shows up in GetPart and
    // in the saved file.
    shop->GetParts("Missle").front()->CurrentCount = 5;
    EXPECT_EQ(shop->GetPart("Missle_0").CurrentCount, 5);
    shop->Save();
    EXPECT_NE(ReadAll(shop->FilePath()).find(R"({"Name":"Missle_0","CurrentCount":5,"MaxCount":8,"Price":100})"),
              std::string::npos);
}

TEST_F(ShopStorageTest, GetPartTakesTheFirstOfADuplicatedNameAndNamesAMissingOne) {
    // Comparing addresses proves that the stored entry itself comes back, and that it is the
    // earlier of the two.
    EXPECT_EQ(&shop->GetPart("Body_1"), &shop->Data()[3]);
    EXPECT_EQ(shop->GetPart("Body_1").Price, 600);
    try {
        shop->GetPart("body_1");
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Id 'body_1' not found");
    }
}

TEST_F(ShopStorageTest, TheDefaultLoadoutSelectsExactlyItsFiveParts) {
    std::vector<std::string> selected;
    for (auto& entry : shop->Data())
        if (entry.IsSelected()) selected.push_back(entry.Name);
    // The order is that of the inventory. Missle_0 and the second Body_1 have a count above zero
    // but are not selected: owning a part does not put it in use.
    EXPECT_EQ(selected, (std::vector<std::string>{"Body_0", "Color_0", "Wing_0", "Tail_0", "Gun_0"}));
}

TEST_F(ShopStorageTest, ToStringShowsCountsPriceAndUse) {
    EXPECT_EQ(shop->GetPart("Body_0").ToString(), "Body_0 => [1/1] ($0) [X]");
    EXPECT_EQ(shop->GetPart("Missle_0").ToString(), "Missle_0 => [2/8] ($100) [ ]");
    // This entry belongs to no shop, and ToString works on it all the same. The price is printed
    // without digit grouping.
    ShopPartData big{"Color_1", 0, 1, 1234567};
    EXPECT_EQ(big.ToString(), "Color_1 => [0/1] ($1234567) [ ]");
    player->ApplyMissle(1, "Missle_0");
    // The shop was not told about the missile; the mark is worked out from the loadout when the
    // text is built.
    EXPECT_EQ(shop->GetPart("Missle_0").ToString(), "Missle_0 => [2/8] ($100) [X]");
}

TEST_F(ShopStorageTest, InfoAndReferenceComeFromTheCatalogue) {
    // Info refers to the catalogue's own record, hence the same address.
    EXPECT_EQ(&shop->GetPart("Color_1").Info(), &parts->Get("Color_1"));
    ShopPartData unknown{"Color_9", 0, 1, 1};
    // An entry may name a part the catalogue lacks; the error comes only when its details are
    // asked for.
    EXPECT_THROW(unknown.Info(), KeyNotFoundError);
    EXPECT_THROW(unknown.Reference(), KeyNotFoundError);
}

} // namespace
