/*
 * Checks that bindings written in a UI layout call registered component methods when a control
 * fires its event. Layout, Bind and WithId build the JSON: a node with a Screen component, and
 * below it a control whose event lists target, method and argument. The Screen methods append to a
 * log, so a test taps the control and compares that log with the expected calls. Bindings that
 * don't fit the registered methods must fail while the layout loads, before anything can be
 * tapped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "support/UiFixture.h"

using namespace engine;
using nlohmann::json;
using testing_support::UiNode;
using testing_support::UiRoot;
using testing_support::UiTest;

namespace {

// Holds the call log and one operation that the derived class inherits, so that binding to a base
// class method can be tried.
class ScreenBase : public Component {
    SKY_TYPE(ScreenBase, Component)
public:
    std::vector<std::string> calls;
    void Close() { calls.push_back("Close"); }
};

// Each method takes a different kind of argument (none, integer, string, bool) and logs what it
// received, which shows both the order of calls and the converted values.
class Screen : public ScreenBase {
    SKY_TYPE(Screen, ScreenBase)
public:
    void Begin() { calls.push_back("Begin"); }
    void Get(int amount) { calls.push_back("Get " + std::to_string(amount)); }
    void Select(const std::string& name) { calls.push_back("Select " + name); }
    void Switch(bool on) { calls.push_back(on ? "Switch on" : "Switch off"); }
};

class BindingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Close is registered on the base class alone. A binding that names Screen.Close therefore
        // has to be looked up through Screen's base.
        engine().types().Register<ScreenBase>().Method("Close", &ScreenBase::Close);
        engine().types()
            .Register<Screen>()
            .Method("Begin", &Screen::Begin)
            .Method("Get", &Screen::Get)
            .Method("Select", &Screen::Select)
            .Method("Switch", &Screen::Switch);
    }
    // A screen with one control bound by the given bindings.
    json Layout(const char* control, const char* event, json bindings) {
        // The screen must stay the root's first child, since WithId puts the id there. The control
        // sits in the middle of a 1080 by 1920 area, where the tests tap at (540, 960).
        return UiRoot(json::array({UiNode("Screen", {{"sizeDelta", {1080, 1920}}},
                                          json::array({{{"type", "Screen"}}}),
                                          json::array({UiNode("Control", {{"sizeDelta", {300, 300}}},
                                                              json::array({{{"type", "Image"}},
                                                                           {{"type", control}, {event, bindings}}}))}))}),
                      json::array());
    }
    // A null argument leaves the key out altogether, which is how a binding says it has no
    // authored argument.
    json Bind(const char* method, json argument = nullptr) {
        json b = {{"target", {{"ref", "screen"}, {"component", "Screen"}}}, {"method", method}};
        if (!argument.is_null()) b["argument"] = argument;
        return b;
    }
    // Supplies the id that the "screen" reference in Bind points to. A layout loaded without this
    // step would have no object with that id.
    json WithId(json root) {
        root["children"][0]["id"] = "screen";
        return root;
    }
    std::vector<std::string>& Calls() { return Find("Screen")->GetComponent<Screen>()->calls; }
};

} // namespace

TEST_F(BindingTest, AClickCallsTheBoundOperationsInOrderWithTheirArguments) {
    LoadObjects(WithId(Layout("Button", "onClick",
                              json::array({Bind("Begin"), Bind("Get", 2), Bind("Select", "Missle_1"), Bind("Close")}))));
    Tap({540, 960});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Begin", "Get 2", "Select Missle_1", "Close"}));
}

TEST_F(BindingTest, AToggleHandsItsNewStateToAnOperationWithoutAnAuthoredArgument) {
    // Switch has no authored argument and receives the toggle's state, while Get keeps its
    // authored 7 both times. The toggle starts off, so the first tap reports on.
    LoadObjects(WithId(Layout("Toggle", "onValueChanged", json::array({Bind("Switch"), Bind("Get", 7)}))));
    Tap({540, 960});
    Tap({540, 960});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Switch on", "Get 7", "Switch off", "Get 7"}));
}

TEST_F(BindingTest, BindingsInACopyCallTheCopysOwnComponent) {
    json node = UiNode("Screen", {{"sizeDelta", {1080, 1920}}}, json::array({{{"type", "Screen"}}}),
                       json::array({UiNode("Control", {{"sizeDelta", {300, 300}}},
                                           json::array({{{"type", "Image"}}, {{"type", "Button"}, {"onClick", json::array({Bind("Begin")})}}}))}));
    // The reference in the binding points to the node that is itself copied, so the copy's binding
    // has to lead to the copy and not back to the template.
    node["id"] = "screen";
    auto original = BuildTemplate(node);
    LoadObjects(UiRoot(json::array()));
    GameObject* copy = scene().Instantiate(*original, &Find("Canvas")->transform());
    Frames(1);
    Tap({540, 960});
    EXPECT_EQ(copy->GetComponent<Screen>()->calls, (std::vector<std::string>{"Begin"}));
    // An empty log here shows that the tap did not reach the template's component.
    EXPECT_TRUE(original->GetComponent<Screen>()->calls.empty());
}

TEST_F(BindingTest, UnknownOrMistypedBindingsAreTemplateErrors) {
    struct Case {
        const char* what;
        const char* control;
        const char* event;
        json binding;
        const char* message;
    };
    // Each message names the class and method or the missing part, and the test looks for it as a
    // piece of the full error text.
    const Case cases[] = {
        {"a method the class does not have", "Button", "onClick", Bind("StartGam"),
         "unknown binding Screen.StartGam"},
        {"an argument the method does not take", "Button", "onClick", Bind("Begin", 3), "Screen.Begin takes no argument"},
        {"a missing argument", "Button", "onClick", Bind("Get"), "Screen.Get takes an integer"},
        {"the wrong kind of argument", "Button", "onClick", Bind("Select", 3), "Screen.Select takes a string"},
        {"a click has no state to hand over", "Button", "onClick", Bind("Switch"), "Screen.Switch takes true or false"},
        {"no target", "Button", "onClick", json{{"method", "Begin"}}, "has no target"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            LoadObjects(WithId(Layout(c.control, c.event, json::array({c.binding}))));
            // ADD_FAILURE records the miss and lets the loop go on to the remaining cases, where
            // FAIL would leave the test.
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The error must also name the node that holds the binding, so that an author can find
            // it in a large layout.
            EXPECT_NE(std::string(e.what()).find("Control"), std::string::npos) << e.what();
        }
    }
}

TEST_F(BindingTest, OperationsOfABaseClassCanBeBound) {
    json b = Bind("Close");
    LoadObjects(WithId(Layout("Button", "onClick", json::array({b}))));
    // Press is called directly, so this test doesn't depend on hit testing or pointer input.
    Find("Control")->GetComponent<Button>()->Press();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Close"}));
}

TEST_F(BindingTest, ABadBindingInATemplateFileFailsItsLoadWithTheReason) {
    testing_support::LogCapture log;
    // TryLoad reports the failure as a null result and a logged error instead of an exception, so
    // the log capture has to exist before the call.
    EXPECT_EQ(engine().resources().TryLoad("Test/UI/BadBinding"), nullptr);
    EXPECT_TRUE(log.ContainsError("unknown binding Button.Pres"));
}
