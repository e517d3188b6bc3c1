#pragma once
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/space/Aircraft.h"
#include "game/gameplay/space/LevelSpace.h"
#include "game/ui/components/IViewManager.h"
#include "support/EngineFixture.h"

namespace space_testing {

using namespace skyace;
using nlohmann::json;

// A weapon stand-in: an owner and a damage.
struct Hit : IWeaponInfo {
    Aircraft* owner = nullptr;
    float damage = 0;
    Hit(float d, Aircraft* o = nullptr) : owner(o), damage(d) {}
    Aircraft* Owner() const override { return owner; }
    float GetDamage() const override { return damage; }
};

// Records the modals the game asks for, with their data and the game time of the request.
class FakeViews : public engine::Component, public IViewManager {
    SKY_TYPE(FakeViews, engine::Component)
public:
    struct Opened {
        std::string view;
        int data;
        float at;
    };
    std::vector<Opened> modals;
    void Push(const std::string&) override {}
    void Pop() override {}
    engine::Canvas* CurrentCanvas() const override { return nullptr; }
    void Modal(const std::string& view, int data) override {
        modals.push_back({view, data, engine::Engine::Current().clock().time});
    }
};

// A scene with the core (and the fixture storages when asked), started, so components created later
// are initialised at once, as in a running game.
class SpaceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().types().Register<FakeViews>();
    }

    static json Core(bool storages) {
        json list = json::array();
        if (storages) list = {{{"asset", "Space/PlayerStorage_T"}}, {{"asset", "Space/ShopStorage_T"}}};
        return {{"name", "Core"}, {"components", {{{"type", "CoreEngine"}, {"m_Storage", {{"m_Storages", list}}}}}}};
    }
    void StartScene(json extra = json::array(), bool storages = true) {
        json objects = json::array({Core(storages)});
        for (auto& o : extra) objects.push_back(o);
        m_Roots = LoadObjects(objects);
        Frames(1);
    }
    // The scene started with a level space holding only the level `path`, and that level loaded.
    Level* StartWithLevel(const std::string& path) {
        StartScene({{{"name", "LevelSpace"}, {"components", {{{"type", "LevelSpace"}, {"m_Levels", {path}}}}}}});
        return m_Roots[1]->GetComponent<LevelSpace>()->LoadLevel();
    }
    CoreEngine& Root() { return *StaticInstances::GetInstance<CoreEngine>(); }
    template <class T> T* Template(const std::string& path) { return Root().Assets().Get<T>(path); }

    // A bare aircraft of class `type` at the root of the scene, with a model root.
    template <class T> T* Spawn(const std::string& type, engine::Vector3 at = engine::Vector3(0), json fields = json::object()) {
        json c = fields;
        c["type"] = type;
        c["_internalSettings"]["main"] = {{"ref", "main"}};
        json o = {{"name", type},
                  {"position", {at.x, at.y, at.z}},
                  {"components", {c}},
                  {"children", {{{"name", "Main"}, {"id", "main"}}}}};
        auto objs = LoadObjects(json::array({o}));
        return objs[0]->GetComponent<T>();
    }

    std::vector<engine::GameObject*> m_Roots;
};

} // namespace space_testing
