// The script language of --script: what it accepts, how it tells a bad line, and how a scripted run
// passes, fails and ends (played headless by the game binary).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/script/Script.h"
#include "engine/platform/Files.h"
#include "support/EngineFixture.h"
#include "support/GameProcess.h"

using app::script::ParseScript;
using app::script::ScriptError;
using app::script::Statement;
using testing_support::RunGame;
using testing_support::RunResult;
using testing_support::TempDir;

namespace {

// Only ScriptError is caught, so an exception of another type escapes and fails the calling test
// instead of being compared as a message.
std::string ErrorOf(const std::string& text) {
    try {
        ParseScript(text, "t.script");
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(ScriptParse, ReadsCommandsBlocksAndOptions) {
    app::script::Script s = ParseScript("# a comment\n"
                                        "tap StartView/Start   # and one after a command\n"
                                        "\n"
                                        "press 100 200.5 finger 2\n"
                                        "drag Joystick over 0.5 finger 2\n"
                                        "repeat until screen CompleteView FailView timeout 90\n"
                                        "  steer toward EnemyInfo EnemyArrow\n"
                                        "  if not visible \"Some Name\"\n"
                                        "    keydown Space\n"
                                        "  else\n"
                                        "    keyup Space\n"
                                        "  end\n"
                                        "end\n"
                                        "expect text Coins/Value \"1 \\\"2\\\"\" timeout 3\n"
                                        "wait 1.5\n",
                                        "t.script");
    // The comment and the blank line make no statement, and what stands inside a block is counted
    // in that block's body: tap, press, drag, repeat, expect and wait are the six. ASSERT, because
    // the lines below index up to 5.
    ASSERT_EQ(s.statements.size(), 6u);
    EXPECT_EQ(s.statements[0].op, Statement::Op::Tap);
    EXPECT_EQ(s.statements[0].name, "StartView/Start");
    EXPECT_EQ(s.statements[0].line, 2);
    const Statement& press = s.statements[1];
    // Two numbers in place of a name make the press a point, and the option after them sets the
    // finger.
    EXPECT_TRUE(press.atPoint);
    EXPECT_FLOAT_EQ(press.x, 100);
    EXPECT_FLOAT_EQ(press.y, 200.5f);
    EXPECT_EQ(press.finger, 2);
    EXPECT_EQ(s.statements[2].name, "Joystick");
    // The `over` option ends up in `seconds`, the length of the drag.
    EXPECT_FLOAT_EQ(s.statements[2].seconds, 0.5f);
    const Statement& loop = s.statements[3];
    EXPECT_EQ(loop.op, Statement::Op::Repeat);
    // The list of names stops at the word `timeout`. The names belong to the condition, while the
    // timeout of 90 is kept on the statement itself.
    EXPECT_EQ(loop.condition.names, (std::vector<std::string>{"CompleteView", "FailView"}));
    ASSERT_TRUE(loop.timeout.has_value());
    EXPECT_FLOAT_EQ(*loop.timeout, 90);
    ASSERT_EQ(loop.body.size(), 2u);
    EXPECT_EQ(loop.body[0].names, (std::vector<std::string>{"EnemyInfo", "EnemyArrow"}));
    const Statement& branch = loop.body[1];
    // `not` is stored as a flag beside the names, and the quotes keep "Some Name" one name in
    // spite of its space.
    EXPECT_TRUE(branch.condition.negated);
    EXPECT_EQ(branch.condition.names, std::vector<std::string>{"Some Name"});
    ASSERT_EQ(branch.body.size(), 1u);
    ASSERT_EQ(branch.orElse.size(), 1u);
    EXPECT_EQ(branch.orElse[0].op, Statement::Op::KeyUp);
    EXPECT_EQ(branch.orElse[0].line, 11);
    // A backslash before a quote keeps the quote as part of the text instead of closing it, so the
    // label is compared with 1 "2".
    EXPECT_EQ(s.statements[4].condition.text, "1 \"2\"");
    EXPECT_FLOAT_EQ(*s.statements[4].timeout, 3);
    EXPECT_EQ(s.statements[5].op, Statement::Op::WaitTime);
}

TEST(ScriptParse, ABadLineIsNamedWithItsFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"tap A\njump B\n", "t.script:2: unknown command 'jump'"},
        {"tap\n", "t.script:1: usage: tap NAME"},
        {"press 10 20 30\n", "t.script:1: usage: press NAME | X Y"},
        {"press ten 20\n", "t.script:1: X must be a number, not 'ten'"},
        {"release finger 0\n", "t.script:1: a finger is a whole number from 1 to 9"},
        {"wait -1\n", "t.script:1: seconds cannot be negative"},
        {"wait screen\n", "t.script:1: 'screen' needs at least one name"},
        {"expect text Label\n", "t.script:1: 'text' takes a label's name and the text"},
        {"expect colour Label red\n", "t.script:1: unknown condition 'colour'"},
        {"keydown Shift\n", "t.script:1: unknown key 'Shift'"},
        {"echo \"open\n", "t.script:1: a quoted text is not closed"},
        {"\nrepeat until screen X\n tap A\n", "t.script:2: this block has no 'end'"},
        {"tap A\nend\n", "t.script:2: 'end' without a 'repeat' or 'if' to close"},
        {"repeat 2\nelse\nend\n", "t.script:2: 'else' belongs to an 'if' and comes once"},
        {"if screen A\nelse\nelse\nend\n", "t.script:3: 'else' belongs to an 'if' and comes once"},
        {"repeat 1.5\nend\n", "t.script:1: the number of rounds is a whole number of at least 1"},
        {"steer at Enemy\n", "t.script:1: usage: steer toward NAME"},
        {"wait 1 timeout x\n", "t.script:1: seconds must be a number, not 'x'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error = ErrorOf(c.text);
        // rfind with position 0 can match only at the very start, so this asks whether the message
        // begins with the expected text. More may follow it, which lets a usage message go on
        // without breaking the table.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

class ScriptRun : public ::testing::Test {
protected:
    // Each run as a new player, in a data folder of its own.
    RunResult Play(const std::string& script, const std::string& extra = "") {
        // The script's path is the same for each run of a test and its file is overwritten, while
        // the data folder is numbered: data1, data2 and so on. Nothing saved by one run is
        // therefore found by the next.
        std::string file = m_Dir.File("t.script");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the game is started and reads the file.
        std::ofstream(file) << script;
        m_Data = m_Dir.File("data" + std::to_string(++m_Runs));
        return RunGame("--headless --data-dir '" + m_Data + "' --script '" + file + "' " + extra);
    }
    // Points into the folder of the latest Play, so files of an earlier run must be read before
    // playing again.
    std::string Data(const std::string& name) { return m_Data + "/" + name; }
    TempDir m_Dir;
    std::string m_Data;
    int m_Runs = 0;
};

// Taps reach the game through its input: the consent answer, the shop and back, a setting switched.
TEST_F(ScriptRun, TapsReachTheGameAndTheScriptsEndQuitsAndSaves) {
    RunResult r = Play("wait screen Consent\n"
                       "tap Decline\n"
                       "wait screen StartView\n"
                       "expect text StartView/Coins/Value \"200\"\n"
                       "expect visible text=SHOP\n"
                       "tap text=SHOP\n"
                       "wait screen ShopView\n"
                       "tap TabTail\n"
                       "expect text TabTailItem[2]/Price \"450\"\n"
                       "expect visible Content/TabTail*[3]\n"
                       "expect not visible TabTailItem[4]\n"
                       "tap Back\n"
                       "wait screen StartView\n"
                       "tap Settings/Vibrate\n"
                       "expect not visible Vibrate/Box/Check\n");
    // The script has no command to quit, so exit code 0 shows that reaching its last line ends the
    // game as a success. ASSERT, because the saved files below mean little after a failed run.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("script "), std::string::npos);
    auto prefs = engine::files::ReadText(Data("preferences.json"));
    ASSERT_TRUE(prefs.has_value());
    // Each value goes back to one tap above: Decline leaves gdpr at 0, and switching Vibrate off
    // leaves vibrate at 0.
    EXPECT_NE(prefs->find("\"gdpr\":0"), std::string::npos) << *prefs;
    EXPECT_NE(prefs->find("\"vibrate\":0"), std::string::npos) << *prefs;
    EXPECT_TRUE(engine::files::ReadText(Data("MoneyStorage.save")).has_value()) << "quitting saves";
}

TEST_F(ScriptRun, AFailedStepStopsTheRunWithItsLineAndWhatWasSeen) {
    // The texts are std::string and not const char* because the first failure is put together from
    // the fixture's folder at run time.
    struct Case {
        const char* name;
        std::string script;
        std::string failure;
    };
    const Case cases[] = {
        {"expect", "tap Accept\nexpect text StartView/Coins/Value \"999\"\n",
         "script FAILED " + m_Dir.File("t.script") +
             ":2: expect text StartView/Coins/Value \"999\": the label shows \"200\""},
        {"tap", "timeout 1\ntap Accept\ntap Nowhere\n",
         ":3: tap Nowhere: nothing named 'Nowhere' is shown (waited 1.0 s; the screen is StartView, "
         "tappable: "},
        {"covered", "timeout 1\ntap Start\n",
         ":2: tap Start: 'Screens/Views/StartView/Start' is shown but a tap cannot reach it"},
        {"ambiguous", "tap Accept\ntap Caption\n", ":2: tap Caption: 'Caption' names "},
        {"wait", "wait screen ShopView timeout 2\n",
         ":1: wait screen ShopView: the screen is Consent after 2.0 s"},
        {"repeat", "tap Accept\nrepeat until screen MainView timeout 1\n  wait 0.2\nend\n",
         ":2: repeat until screen MainView: still not so after 1.0 s"},
        {"release", "release finger 3\n", ":1: release: finger 3 is not down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new data folder for each case brings the consent question back, which is why scripts
        // that need StartView begin with `tap Accept`. The "covered" case leaves it unanswered on
        // purpose: Start is shown but cannot be tapped.
        RunResult r = Play(c.script);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.failure), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("screen "), std::string::npos) << "the screen is described at the failure";
    }
}

// Keys go in as the keyboard's: Escape in a battle pauses it, as the phone's back button does.
TEST_F(ScriptRun, KeysAndTheStickDriveTheBattle) {
    // The waits inside the script do the checking: one that runs out of time fails the run with
    // exit code 1, so the test needs to look only at the code. The stick is let go before Escape,
    // so that no finger is still down when the pause view is tapped.
    RunResult r = Play("tap Accept\n"
                       "tap Start\n"
                       "wait screen MainView\n"
                       "repeat 30\n"
                       "  steer toward EnemyInfo EnemyArrow\n"
                       "end\n"
                       "release\n"
                       "key Escape\n"
                       "wait screen PauseView timeout 5\n"
                       "tap Resume\n"
                       "wait screen MainView timeout 5\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(ScriptRun, ABadScriptIsRefusedBeforeTheGameStarts) {
    RunResult r = Play("tap Accept\nwait forever\n");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("t.script:2: seconds must be a number, not 'forever'"), std::string::npos)
        << r.output;
    // RunGame is called directly, since Play would write the script file that has to be absent
    // here.
    RunResult missing = RunGame("--headless --script '" + m_Dir.File("none.script") + "'");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("none.script: cannot read the script"), std::string::npos)
        << missing.output;
}

TEST_F(ScriptRun, AGameThatEndsBeforeTheScriptFails) {
    // The run is cut off after 2 seconds, while the script still has most of its 30 second wait
    // ahead. This must give 1, or a run that stopped early would pass for a finished one.
    RunResult r = Play("tap Accept\nwait 30\n", "--run-for 2");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("the game ended before the script"), std::string::npos) << r.output;
}
