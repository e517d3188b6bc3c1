#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/render/UiDrawList.h"
#include "support/EngineFixture.h"

namespace testing_support {

// A UI object for LoadObjects: a rectangle (fields of RectTransform) with components and children.
nlohmann::json UiNode(const std::string& name, nlohmann::json rect, nlohmann::json components = nlohmann::json::array(),
                      nlohmann::json children = nlohmann::json::array());
// A root canvas with an event system, covering the screen.
nlohmann::json UiRoot(nlohmann::json children, nlohmann::json components = nlohmann::json::array());

// An engine with a screen of a chosen size, pointer helpers and access to the frame's draw list.
class UiTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void SetScreen(float width, float height);

    // One frame with one pointer report (screen pixels, origin bottom-left).
    void Pointer(engine::PointerPhase phase, engine::Vector2 at, int id = 1);
    void Tap(engine::Vector2 at, int id = 1);
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps, int id = 1);

    const engine::UiDrawList& DrawList() { return engine().uiDrawList(); }
    // Area in pixels covered by the frame's triangles (overlaps counted twice).
    float DrawnArea() const;

    engine::GameObject* Find(const std::string& name) { return scene().Find(name); }
};

} // namespace testing_support
