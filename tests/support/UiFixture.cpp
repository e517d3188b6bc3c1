/*
 * Builds scene JSON for UI tests and drives the engine with pointer input. UiRoot wraps its
 * children through UiNode, while Tap and Drag are sequences of Pointer calls, each stepping one
 * frame.
 */
#include "support/UiFixture.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace testing_support {

using nlohmann::json;

json UiNode(const std::string& name, json rect, json components, json children) {
    // A null rect becomes an empty object, so the type can be added either way.
    json rt = rect.is_null() ? json::object() : rect;
    rt["type"] = "RectTransform";
    json comps = json::array({rt});
    for (auto& c : components) comps.push_back(c);
    json node = {{"name", name}, {"components", comps}};
    if (!children.empty()) node["children"] = children;
    return node;
}

json UiRoot(json children, json components) {
    json comps = json::array({{{"type", "Canvas"}}, {{"type", "EventSystem"}}});
    for (auto& c : components) comps.push_back(c);
    return UiNode("Canvas", json::object(), comps, children);
}

void UiTest::SetUp() {
    EngineTest::SetUp();
    SetScreen(1080, 1920);
}

void UiTest::TearDown() {
    EngineTest::TearDown();
    // The camera's screen size is static and outlives the engine, so a test's own size must not
    // reach the next one.
    SetScreen(1080, 1920);
}

void UiTest::SetScreen(float width, float height) {
    engine::Camera::ScreenSize() = {width, height};
    if (m_Engine) m_Engine->input().screenSize = {width, height};
}

void UiTest::Pointer(engine::PointerPhase phase, engine::Vector2 at, int id) {
    engine().input().BeginFrame();
    engine().input().AddPointer({phase, id, at});
    Frames(1);
    engine().input().BeginFrame();
}

void UiTest::Tap(engine::Vector2 at, int id) {
    Pointer(engine::PointerPhase::Down, at, id);
    Pointer(engine::PointerPhase::Up, at, id);
}

void UiTest::Drag(engine::Vector2 from, engine::Vector2 to, int steps, int id) {
    Pointer(engine::PointerPhase::Down, from, id);
    // The last move lands on `to`: from x 0 to 100 in 4 steps gives 25, 50, 75, 100. The float
    // cast avoids integer division.
    for (int i = 1; i <= steps; ++i) Pointer(engine::PointerPhase::Move, from + (to - from) * (float(i) / steps), id);
    Pointer(engine::PointerPhase::Up, to, id);
}

float UiTest::DrawnArea() const {
    const auto& v = m_Engine->uiDrawList().Vertices();
    float area = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        engine::Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        // Half the cross product of two edges; abs makes winding irrelevant. Corners (0,0),
        // (10,0), (0,10) add 50.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

} // namespace testing_support
