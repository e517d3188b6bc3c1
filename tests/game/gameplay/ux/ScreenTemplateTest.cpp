/*
 * Builds screens from JSON and checks that one lacking controls it needs is refused with an
 * AssetError naming both the field and the object, while a complete one loads.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetError.h"
#include "support/EngineFixture.h"

using nlohmann::json;

namespace {

class ScreenTemplateTest : public testing_support::EngineTest {};

} // namespace

TEST_F(ScreenTemplateTest, AScreenMissingWhatItNeedsIsRefusedWithItsName) {
    json label = {{"name", "Label"}, {"id", "label"}};
    // The ref is resolved by the id of the label, which is why each object below carries that
    // label as a child. The missing controls are then the one thing wrong.
    json action = {{"ref", "label"}};
    struct Case {
        const char* what;
        json screen;
        const char* message;
    } cases[] = {
        {"a flight view without kill labels", {{"type", "MainView"}}, "labelKills needs at least one kill label"},
        {"a result with two collect controls",
         {{"type", "CompleteView"}, {"m_Actions", json::array({action, action})}},
         "m_Actions needs three collect controls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json object = {{"name", "Screen"}, {"components", json::array({c.screen})}, {"children", json::array({label})}};
        try {
            BuildTemplate(object);
            // Reached only if the broken screen was accepted. ADD_FAILURE does not leave the test,
            // so the next case still runs.
            ADD_FAILURE() << "accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("'Screen'"), std::string::npos) << e.what();
        }
    }
    // With what they need they load.
    json view = {{"name", "Screen"},
                 {"components", json::array({{{"type", "MainView"}, {"labelKills", json::array({action})}}})},
                 {"children", json::array({label})}};
    EXPECT_NO_THROW(BuildTemplate(view));
}
