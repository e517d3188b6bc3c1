#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace app::script {

// A bad script line or a failed step, with the place it came from ("file:line: what").
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a wait, an expect, a loop or an `if` waits for. Names are UI element names (an object's name
// or the end of its path, "Panel/Collect"; "Item[2]" is the second of several) or screen names.
struct Condition {
    enum class Kind { Screen, Visible, Text };
    Kind kind = Kind::Screen;
    bool negated = false;
    std::vector<std::string> names; // any of them will do
    std::string text;               // Kind::Text: the label's expected text
    std::string Describe() const;
};

// One line of a script, parsed. Blocks (`repeat until`, `if`) hold their lines in `body` (and the
// `else` lines in `orElse`).
struct Statement {
    enum class Op {
        Tap,       // tap NAME
        Press,     // press NAME | press X Y   [finger N]
        Drag,      // drag X Y [over S] [finger N]
        Release,   // release [finger N]
        Steer,     // steer toward NAME... [finger N]: the stick toward the nearest of the first name shown
        KeyDown,   // keydown KEY
        KeyUp,     // keyup KEY
        Key,       // key KEY: down, then up a frame later
        WaitTime,  // wait S (game seconds)
        WaitUntil, // wait COND
        Expect,    // expect COND
        Screenshot,
        Timeout, // timeout S: the default for what follows
        Dump,    // dump: prints what is on the screen
        Echo,    // echo TEXT
        Print,   // print NAME: what the label shows
        Quit,
        Repeat, // repeat until COND ... end | repeat N ... end
        If,     // if COND ... [else ...] end
    };
    Op op = Op::Echo;
    int line = 0;
    std::string name; // element, key, file or text
    std::vector<std::string> names;
    bool atPoint = false; // press/drag: canvas coordinates rather than an element
    float x = 0, y = 0;   // canvas units, origin at the bottom-left
    int finger = 1;
    int count = 0;     // repeat N: the number of rounds (0: until the condition holds)
    float seconds = 0; // wait, drag's "over", timeout
    std::optional<float> timeout;
    Condition condition;
    std::vector<Statement> body, orElse;
};

struct Script {
    std::string file;
    std::vector<Statement> statements;
    // "file:line" for messages.
    std::string Where(int line) const { return file + ":" + std::to_string(line); }
};

// The keys a script may hold, by the names it uses ("Space", "LeftAlt", "Escape", "Left", "W"...);
// Key::Unknown for any other name.
engine::Key KeyByName(const std::string& name);
std::string KeyNameList();

// Parses a script; throws ScriptError naming the file and line of the first bad line.
Script ParseScript(const std::string& text, const std::string& file);
// Reads and parses a script file; throws ScriptError when it cannot be read or has a bad line.
Script LoadScript(const std::string& path);

} // namespace app::script
