/*
 * Gives the hangar and shop tests their common ground: JSON builders for small screens, a view
 * manager that only records its calls, and a fixture that starts the core on a fixed catalogue. A
 * test calls StartCore first and then loads StartScreen or ShopScreen, because the screens read
 * the storages the core brings up. Inside a screen the components find one another through ids
 * written by Rect and referred to by RefTo, so both sides must spell an id alike. Afterwards the
 * tests act on the storages or components and read the result back by object name.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/shop/HangarServices.h"
#include "game/ui/components/IViewManager.h"
#include "support/UiFixture.h"

namespace hangar_testing {

using nlohmann::json;

// Stands in for the view manager: records what the screens ask of it.
class RecordingViews : public engine::Component, public skyace::IViewManager {
    // Gives the class the type name that StartCore's JSON asks for; SetUp registers it before that
    // JSON is loaded.
    SKY_TYPE(RecordingViews, engine::Component)
public:
    std::vector<std::string> pushed;
    // The view's name with the number passed along, which is the slot index when a slot button
    // opens the missile choice.
    std::vector<std::pair<std::string, int>> modals;
    // A count and not a flag, so that a test can tell one request from two.
    int pops = 0;
    void Push(const std::string& view) override { pushed.push_back(view); }
    void Modal(const std::string& view, int data) override { modals.emplace_back(view, data); }
    void Pop() override { ++pops; }
    engine::Canvas* CurrentCanvas() const override { return nullptr; }
};

// Used for part names and asset paths alike: H("Body_B") gives "Hangar/Body_B".
inline std::string H(const std::string& name) { return "Hangar/" + name; }

// The id key is written only when an id is given; a node that no RefTo points at can go without
// one.
inline json Rect(const std::string& name, json components = json::array(), json children = json::array(),
                 const std::string& id = "") {
    json n = testing_support::UiNode(name, json::object(), components, children);
    if (!id.empty()) n["id"] = id;
    return n;
}
// Without a component name the reference means the object itself, with one it means that component
// on the object.
inline json RefTo(const std::string& id, const std::string& component = "") {
    json r = {{"ref", id}};
    if (!component.empty()) r["component"] = component;
    return r;
}

// A stat bar named `name` whose fill image has the id name + "Fill".
inline json Bar(const std::string& name) {
    // The name doubles as the id: Bar("Speed") can be reached by RefTo("Speed", "ShopItemBar") and
    // its image by "SpeedFill". The child has to be called "Fill" and sit directly under the bar,
    // since FillOf searches for exactly that.
    return Rect(name, json::array({{{"type", "ShopItemBar"}, {"_internalSettings", {{"bar", RefTo(name + "Fill", "Image")}}}}}),
                json::array({Rect("Fill", json::array({{{"type", "Image"}, {"imageType", 2}}}), json::array(), name + "Fill")}),
                name);
}

// The 3D preview: its own gun mount first, then the model root.
inline json Preview() {
    return {{"name", "Preview"},
            {"components", {{{"type", "ViewAircraft"}, {"_internalSettings", {{"main", RefTo("main")}}}}}},
            {"children",
             {{{"name", "GunMount"}, {"components", {{{"type", "GunSlot"}}}}}, {{"name", "Main"}, {"id", "main"}}}}};
}

// The core with the hangar's small catalogue, inventory, loadout (four slots) and 500 coins, the ad
// and analytics providers, and a recording view manager.
class HangarTest : public testing_support::UiTest {
protected:
    // Runs before any test loads objects, so the recording type and the stored preference are in
    // place when StartCore needs them.
    void SetUp() override {
        UiTest::SetUp();
        engine().types().Register<RecordingViews>();
        engine().prefs().SetInt("gdpr", 1);
    }
    // Has to run before a screen is opened and before Player, Money or Inventory is used. With
    // `ads` false the scene gets no ISProvider.
    void StartCore(bool ads = true) {
        engine().analytics().Initialize("");
        json storages = json::array({{{"asset", H("PartsStorage_H")}}, {{"asset", H("MoneyStorage_H")}},
                                     {{"asset", H("ShopStorage_H")}}, {{"asset", H("PlayerStorage_H")}}});
        json objects = json::array({{{"name", "Views"}, {"components", {{{"type", "RecordingViews"}}}}},
                                    {{"name", "Core"}, {"components", {{{"type", "CoreEngine"}, {"m_Storage", {{"m_Storages", storages}}}}}}},
                                    {{"name", "Analytics"}, {"components", {{{"type", "GAProvider"}}}}}});
        if (ads) objects.push_back({{"name", "Ads"}, {"components", {{{"type", "ISProvider"}}}}});
        LoadObjects(objects);
        views = scene().FindObjectOfType<RecordingViews>();
        // A full fill rate and no failed shows take chance out of the simulated ads. A test that
        // wants a failure raises showFailRate after this call.
        engine().ads().settings.fillRate = 1.0f;
        engine().ads().settings.showFailRate = 0.0f;
        Frames(1);
    }
    // Lets the simulated ad service initialise and load a rewarded video.
    void LoadAds() { Frames(150, 0.02f); }
    // Plays a shown video out to its end and closes it; a video that failed to show has its answer
    // meanwhile.
    void WatchVideo() {
        // Two frames pass first, so that the request has taken effect before WatchAd acts on it.
        Frames(2, 0.02f);
        WatchAd();
    }

    // These go through the same services as the screens, so a change made here reaches a screen
    // that is already open.
    skyace::PlayerStorage& Player() { return skyace::hangar::Player(); }
    skyace::MoneyStorage& Money() { return *skyace::hangar::Money(); }
    skyace::ShopStorage& Inventory() { return *skyace::hangar::Inventory(); }
    // Counts exact name matches among the events recorded so far; tests call ClearEvents first to
    // leave out those from starting up.
    int EventCount(const std::string& name) {
        int n = 0;
        for (auto& e : engine().analytics().Events())
            if (e.name == name) ++n;
        return n;
    }
    // Gives null both when no object has the name and when the object lacks the component. Most
    // callers use the result unchecked, so a misspelt name shows up as a crash.
    template <class T> T* Named(const std::string& name) {
        engine::GameObject* g = Find(name);
        return g ? g->GetComponent<T>() : nullptr;
    }
    // All fill images share the name "Fill", so the parent's name tells them apart. The -1 for an
    // unknown bar lies outside the 0 to 1 that a bar can show and cannot pass for a real value.
    float FillOf(const std::string& bar) {
        for (auto* img : scene().FindObjectsOfType<engine::Image>())
            if (img->gameObject().name == "Fill" && img->gameObject().Parent()->name == bar) return img->fillAmount;
        return -1;
    }

    // A hangar screen (with a canvas group) on its own canvas: the preview, bars "Speed", "Power",
    // "React", "Armor", four slot buttons "Slot0".."Slot3", the video button "GetMoney" and the coin
    // label "Coins".
    static json StartScreen() {
        // Slot i gets one child per look, empty first and filled second, in the order m_States
        // lists them; the icon lies inside the filled look. For i = 1 the ids are "Slot1",
        // "Slot1Empty", "Slot1Filled" and "Slot1Icon".
        json slots = json::array(), slotRefs = json::array();
        for (int i = 0; i < 4; ++i) {
            std::string n = "Slot" + std::to_string(i);
            slots.push_back(Rect(n,
                                 json::array({{{"type", "SlotShopItem"}, {"m_SlotIndex", i},
                                               {"m_States", {RefTo(n + "Empty"), RefTo(n + "Filled")}},
                                               {"m_Icon", RefTo(n + "Icon", "Image")}}}),
                                 json::array({Rect(n + "Empty", json::array(), json::array(), n + "Empty"),
                                              Rect(n + "Filled", json::array(),
                                                   json::array({Rect(n + "Icon", json::array({{{"type", "Image"}}}), json::array(), n + "Icon")}),
                                                   n + "Filled")}),
                                 n));
            slotRefs.push_back(RefTo(n, "SlotShopItem"));
        }
        json screen = Rect("StartView",
                           json::array({{{"type", "StartView"},
                                         {"m_GetMoney", RefTo("getMoney")},
                                         {"tabSettings", {{"Speed", RefTo("Speed", "ShopItemBar")}, {"Power", RefTo("Power", "ShopItemBar")},
                                                          {"React", RefTo("React", "ShopItemBar")}, {"Armor", RefTo("Armor", "ShopItemBar")},
                                                          {"missleSlots", slotRefs}}}},
                                        {{"type", "CanvasGroup"}}}),
                           json::array());
        // The coin label hangs under CoinsBadge and not under CoinsInfo, so a test can switch the
        // updating component off while the label stays active.
        screen["children"] = json::array({Preview(), Bar("Speed"), Bar("Power"), Bar("React"), Bar("Armor"),
                                          Rect("GetMoney", json::array(), json::array(), "getMoney"),
                                          Rect("CoinsBadge", json::array(),
                                               json::array({Rect("Coins", json::array({{{"type", "Text"}}}), json::array(), "coins")})),
                                          Rect("CoinsInfo", json::array({{{"type", "CoinsInfo"}, {"m_CoinsField", RefTo("coins", "Text")}}}))});
        for (auto& s : slots) screen["children"].push_back(s);
        return testing_support::UiRoot(json::array({screen}));
    }

    // A shop screen on its own canvas with one tab per (category, item template) pair: toggles
    // "Toggle<i>" (the first on), pages "Page<i>" each with a scroll view whose content is "Content<i>",
    // the bars, four mount indicators "Indicator0".."Indicator3" and the video button "GetMoney".
    // The toggles are in a group unless `grouped` is false.
    static json ShopScreen(const std::vector<std::pair<std::string, std::string>>& tabs, bool grouped = true) {
        // Toggles, pages and items run in parallel: entry i of each belongs to tab i, and they
        // must be filled in the same order.
        json toggles = json::array(), pages = json::array(), items = json::array(), children = json::array();
        children.push_back(Preview());
        for (const char* b : {"Speed", "Power", "React", "Armor"}) children.push_back(Bar(b));
        json mounts = json::array();
        // Four indicators exist whatever the wings carry; the screen decides how many of them are
        // active.
        for (int i = 0; i < 4; ++i) {
            std::string n = "Indicator" + std::to_string(i);
            children.push_back(Rect(n, json::array(), json::array(), n));
            mounts.push_back(RefTo(n));
        }
        children.push_back(Rect("GetMoney", json::array(), json::array(), "getMoney"));
        for (size_t i = 0; i < tabs.size(); ++i) {
            std::string t = std::to_string(i);
            // Only the first toggle starts on, which makes tab 0 the page that opens. Each toggle
            // reports its changes to ChangeTab on the object with the id "shop".
            json toggle = {{"type", "Toggle"}, {"isOn", i == 0},
                           {"onValueChanged", {{{"target", RefTo("shop", "ShopView")}, {"method", "ChangeTab"}}}}};
            // The group is a component of the screen object itself. Without it, switching one
            // toggle on leaves the others as they are.
            if (grouped) toggle["group"] = RefTo("shop", "ToggleGroup");
            children.push_back(Rect("Toggle" + t, json::array({toggle}), json::array(), "toggle" + t));
            json content = Rect("Content" + t, json::array(), json::array(), "content" + t);
            json scroll = Rect("Scroll" + t, json::array({{{"type", "ScrollRect"}, {"content", RefTo("content" + t, "RectTransform")}}}),
                               json::array({content}));
            children.push_back(Rect("Page" + t, json::array(), json::array({scroll}), "page" + t));
            toggles.push_back(RefTo("toggle" + t, "Toggle"));
            pages.push_back(RefTo("page" + t));
            // Joins a category to its page and card template: {"Wing", "TabWingItem_H"} in second
            // place gives Page1 and the asset "Hangar/TabWingItem_H".
            items.push_back({{"Category", tabs[i].first}, {"Tab", RefTo("page" + t)}, {"ItemTemplate", {{"asset", H(tabs[i].second)}}}});
        }
        json screen = Rect("ShopView",
                           json::array({{{"type", "ShopView"},
                                         {"m_GetMoney", RefTo("getMoney")},
                                         {"tabItems", items},
                                         {"tabSettings", {{"Speed", RefTo("Speed", "ShopItemBar")}, {"Power", RefTo("Power", "ShopItemBar")},
                                                          {"React", RefTo("React", "ShopItemBar")}, {"Armor", RefTo("Armor", "ShopItemBar")},
                                                          {"tabToggles", toggles}, {"tabs", pages}, {"missleSlots", mounts}}}},
                                        {{"type", "CanvasGroup"}}, {{"type", "ToggleGroup"}}}),
                           children, "shop");
        return testing_support::UiRoot(json::array({screen}));
    }

    // Null until StartCore has run; the scene owns the object.
    RecordingViews* views = nullptr;
};

} // namespace hangar_testing
