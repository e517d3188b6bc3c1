/*
 * Turns script text into a tree of Statements, checking words, numbers, key names and block
 * structure before anything is handed back; the first bad line throws a ScriptError with its file
 * and line. Parser cuts the text into lines, Block reads them one after another, Words splits
 * each, and One builds the statement. For `repeat` and `if`, One calls Block again, and because
 * both move the same line cursor, the outer block carries on after the inner `end`.
 */
#include "app/script/Script.h"

#include <array>
#include <utility>

#include "engine/platform/Files.h"

namespace app::script {

namespace {

// The size has to match the entries: one too many fails to compile, and a slot left over would
// hold a null name, which KeyByName would then compare as a string.
constexpr std::array<std::pair<const char*, engine::Key>, 18> Keys{{
    {"Space", engine::Key::Space},
    {"LeftAlt", engine::Key::LeftAlt},
    {"RightAlt", engine::Key::RightAlt},
    {"Escape", engine::Key::Escape},
    {"Return", engine::Key::Return},
    {"Backspace", engine::Key::Backspace},
    {"Tab", engine::Key::Tab},
    {"Left", engine::Key::Left},
    {"Right", engine::Key::Right},
    {"Up", engine::Key::Up},
    {"Down", engine::Key::Down},
    {"W", engine::Key::W},
    {"A", engine::Key::A},
    {"S", engine::Key::S},
    {"D", engine::Key::D},
    {"M", engine::Key::M},
    {"P", engine::Key::P},
    {"F12", engine::Key::F12},
}};

// The words of one line: blanks separate them, double quotes keep blanks (\" and \\ inside), and a
// '#' that starts a word begins a comment.
std::vector<std::string> Words(const std::string& line, const std::string& where) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // Counting '\r' as a blank lets files with Windows line ends parse the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Reached only at the start of a word, so "a#b" and a '#' inside quotes are kept.
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                // Only a quote or another backslash can be escaped; before any other character the
                // backslash stays in the text. The escaped character is added below without being
                // tested as a closing quote.
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) q = line[i++];
                word += q;
            }
            if (!closed) throw ScriptError(where + ": a quoted text is not closed");
        } else {
            // A quote in the middle of a bare word is an ordinary character, so a text with blanks
            // needs quotes around the whole word: "text=PLAY NOW", not text="PLAY NOW".
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        // Empty quotes still add a word, so a condition can name an empty text.
        out.push_back(word);
    }
    return out;
}

// std::stof stops quietly at the first character it cannot use, so "3s" would pass as 3; comparing
// `used` with the length refuses it. What stof throws for no number or one out of range ends in
// the same ScriptError.
float Number(const std::string& word, const std::string& what, const std::string& where) {
    try {
        size_t used = 0;
        float v = std::stof(word, &used);
        if (used == word.size()) return v;
    } catch (const std::exception&) {
    }
    throw ScriptError(where + ": " + what + " must be a number, not '" + word + "'");
}

float Seconds(const std::string& word, const std::string& where) {
    float s = Number(word, "seconds", where);
    if (s < 0) throw ScriptError(where + ": seconds cannot be negative");
    return s;
}

// Good for one Parse: the cursor only moves forward, so a second call would find no lines left.
class Parser {
public:
    Parser(const std::string& text, std::string file) : m_File(std::move(file)) {
        size_t start = 0;
        // The <= takes in the text after the last newline. A text that ends with a newline gives
        // one more empty line, which Block skips.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            m_Lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

    std::vector<Statement> Parse() {
        std::vector<Statement> out = Block(nullptr);
        return out;
    }

private:
    std::string Where(int line) const { return m_File + ":" + std::to_string(line); }

    // Lines up to the end of the block (`end`, or `else` inside an `if`) or of the file. `opener`
    // is the line that opened the block (none at the top).
    std::vector<Statement> Block(const Statement* opener, bool* sawElse = nullptr) {
        std::vector<Statement> out;
        while (m_Next < m_Lines.size()) {
            // Taken before the cursor moves on; lines count from 1, the cursor from 0.
            int line = static_cast<int>(m_Next) + 1;
            std::vector<std::string> w = Words(m_Lines[m_Next++], Where(line));
            if (w.empty()) continue;
            if (w[0] == "end" || w[0] == "else") {
                if (w.size() > 1)
                    throw ScriptError(Where(line) + ": '" + w[0] + "' stands alone on its line");
                // The top level has no opener, so a stray `end` or `else` is caught here instead
                // of ending the script early.
                if (!opener)
                    throw ScriptError(Where(line) + ": '" + w[0] + "' without a 'repeat' or 'if' to close");
                if (w[0] == "else") {
                    // A null `sawElse` means `else` is not allowed here: in a `repeat`, or in the
                    // second half of an `if`.
                    if (!sawElse || *sawElse)
                        throw ScriptError(Where(line) + ": 'else' belongs to an 'if' and comes once");
                    *sawElse = true;
                }
                return out;
            }
            out.push_back(One(w, line));
        }
        // Names the line that opened the block, since the end of the file would not tell which one
        // was left open.
        if (opener) throw ScriptError(Where(opener->line) + ": this block has no 'end'");
        return out;
    }

    // Takes a trailing "timeout S" off the words.
    std::optional<float> TakeTimeout(std::vector<std::string>& w, const std::string& where) {
        // Looks at the last two words only, so suffixes must be taken off from the end inwards,
        // and before the remaining words are counted or read as names.
        if (w.size() >= 2 && w[w.size() - 2] == "timeout") {
            float s = Seconds(w.back(), where);
            w.resize(w.size() - 2);
            return s;
        }
        return std::nullopt;
    }

    // Takes a trailing "finger N" off the words.
    int TakeFinger(std::vector<std::string>& w, const std::string& where) {
        if (w.size() >= 2 && w[w.size() - 2] == "finger") {
            float f = Number(w.back(), "a finger", where);
            // The range is tested before the cast, and a fraction is caught by the round trip: 2.5
            // becomes 2, which differs.
            if (f < 1 || f > 9 || f != static_cast<float>(static_cast<int>(f)))
                throw ScriptError(where + ": a finger is a whole number from 1 to 9");
            w.resize(w.size() - 2);
            return static_cast<int>(f);
        }
        return 1;
    }

    // Reads from word `from` to the end, so a trailing timeout must already be gone. For `wait not
    // visible Shop` with `from` 1, "not" sets `negated` and moves on to "visible", and "Shop" is
    // left as the name.
    Condition ParseCondition(std::vector<std::string> w, size_t from, const std::string& where) {
        Condition c;
        if (from < w.size() && w[from] == "not") {
            c.negated = true;
            ++from;
        }
        if (from >= w.size())
            throw ScriptError(where + ": expected 'screen NAME', 'visible NAME' or 'text NAME \"TEXT\"'");
        const std::string& kind = w[from];
        std::vector<std::string> rest(w.begin() + static_cast<long>(from) + 1, w.end());
        if (kind == "screen" || kind == "visible") {
            if (rest.empty()) throw ScriptError(where + ": '" + kind + "' needs at least one name");
            c.kind = kind == "screen" ? Condition::Kind::Screen : Condition::Kind::Visible;
            c.names = rest;
        } else if (kind == "text") {
            if (rest.size() != 2)
                throw ScriptError(where + ": 'text' takes a label's name and the text: text NAME \"TEXT\"");
            c.kind = Condition::Kind::Text;
            c.names = {rest[0]};
            c.text = rest[1];
        } else {
            throw ScriptError(where + ": unknown condition '" + kind + "' (screen, visible or text)");
        }
        return c;
    }

    // `n` counts the command word too, so `tap NAME` is 2.
    void Arity(const std::vector<std::string>& w, size_t n, const std::string& usage,
               const std::string& where) {
        if (w.size() != n) throw ScriptError(where + ": usage: " + usage);
    }

    // Takes its own copy of the words because the suffixes are cut off it. For a block it also
    // consumes the lines up to the matching `end`.
    Statement One(std::vector<std::string> w, int line) {
        const std::string where = Where(line);
        Statement s;
        s.line = line;
        const std::string cmd = w[0];
        using Op = Statement::Op;
        // Whatever waits for something to show may say how long.
        if (cmd == "tap" || cmd == "press" || cmd == "drag" || cmd == "steer" || cmd == "print")
            s.timeout = TakeTimeout(w, where);
        if (cmd == "tap") {
            Arity(w, 2, "tap NAME [timeout S]", where);
            s.op = Op::Tap;
            s.name = w[1];
        } else if (cmd == "press" || cmd == "drag") {
            s.op = cmd == "press" ? Op::Press : Op::Drag;
            // With the timeout already off, the finger goes next and "over" last, which fixes
            // their order: `drag 10 20 over 2 finger 3 timeout 5`. With "finger 3" before "over
            // 2", two words too many remain and the usage error follows.
            s.finger = TakeFinger(w, where);
            if (s.op == Op::Drag && w.size() >= 2 && w[w.size() - 2] == "over") {
                s.seconds = Seconds(w.back(), where);
                w.resize(w.size() - 2);
            }
            const std::string usage =
                cmd + (s.op == Op::Drag ? " NAME | X Y [over S] [finger N]" : " NAME | X Y [finger N]");
            // The number of words left decides: three mean a point, two a name, even if that name
            // is a number.
            if (w.size() == 3) {
                s.atPoint = true;
                s.x = Number(w[1], "X", where);
                s.y = Number(w[2], "Y", where);
            } else if (w.size() == 2) {
                s.name = w[1];
            } else {
                throw ScriptError(where + ": usage: " + usage);
            }
        } else if (cmd == "release") {
            s.op = Op::Release;
            s.finger = TakeFinger(w, where);
            Arity(w, 1, "release [finger N]", where);
        } else if (cmd == "steer") {
            s.op = Op::Steer;
            // Must come before the names are gathered, or "finger" and its number would be taken
            // for two of them.
            s.finger = TakeFinger(w, where);
            if (w.size() < 3 || w[1] != "toward")
                throw ScriptError(where + ": usage: steer toward NAME... [finger N]");
            s.names.assign(w.begin() + 2, w.end());
        } else if (cmd == "keydown" || cmd == "keyup" || cmd == "key") {
            Arity(w, 2, cmd + " KEY", where);
            s.op = cmd == "key" ? Op::Key : cmd == "keydown" ? Op::KeyDown : Op::KeyUp;
            // Checked here so that a misspelt key stops the script at load, not halfway through a
            // run; the statement keeps the name, not the key.
            if (KeyByName(w[1]) == engine::Key::Unknown)
                throw ScriptError(where + ": unknown key '" + w[1] + "' (keys: " + KeyNameList() + ")");
            s.name = w[1];
        } else if (cmd == "wait") {
            s.timeout = TakeTimeout(w, where);
            // A single word is a time unless it begins a condition. `wait screen` thus goes to
            // ParseCondition, which reports the missing name instead of complaining about a
            // number.
            if (w.size() == 2 && w[1] != "screen" && w[1] != "visible" && w[1] != "text" && w[1] != "not") {
                s.op = Op::WaitTime;
                s.seconds = Seconds(w[1], where);
            } else {
                s.op = Op::WaitUntil;
                s.condition = ParseCondition(w, 1, where);
            }
        } else if (cmd == "expect") {
            s.op = Op::Expect;
            s.timeout = TakeTimeout(w, where);
            s.condition = ParseCondition(w, 1, where);
        } else if (cmd == "screenshot") {
            Arity(w, 2, "screenshot FILE", where);
            s.op = Op::Screenshot;
            s.name = w[1];
        } else if (cmd == "timeout") {
            Arity(w, 2, "timeout SECONDS", where);
            s.op = Op::Timeout;
            s.seconds = Seconds(w[1], where);
        } else if (cmd == "dump") {
            Arity(w, 1, "dump", where);
            s.op = Op::Dump;
        } else if (cmd == "echo") {
            s.op = Op::Echo;
            // Words are joined by one blank, so runs of blanks survive only inside quotes.
            for (size_t i = 1; i < w.size(); ++i)
                s.name += (i > 1 ? " " : "") + w[i];
        } else if (cmd == "print") {
            Arity(w, 2, "print NAME [timeout S]", where);
            s.op = Op::Print;
            s.name = w[1];
        } else if (cmd == "quit") {
            Arity(w, 1, "quit", where);
            s.op = Op::Quit;
        } else if (cmd == "repeat") {
            s.op = Op::Repeat;
            s.timeout = TakeTimeout(w, where);
            // Tested before the two-word form, so a bare `repeat until` is reported as lacking a
            // condition, not as a bad number.
            if (w.size() >= 2 && w[1] == "until") {
                s.condition = ParseCondition(w, 2, where);
            } else if (w.size() == 2) {
                float n = Number(w[1], "the number of rounds", where);
                // Zero has to be refused, because a `count` of 0 marks the `until` form.
                if (n < 1 || n != static_cast<float>(static_cast<int>(n)))
                    throw ScriptError(where + ": the number of rounds is a whole number of at least 1");
                s.count = static_cast<int>(n);
            } else {
                throw ScriptError(where + ": usage: repeat until CONDITION [timeout S] | repeat N");
            }
            // `s` lends its line number to the error for a missing `end`.
            s.body = Block(&s);
        } else if (cmd == "if") {
            s.op = Op::If;
            s.condition = ParseCondition(w, 1, where);
            bool sawElse = false;
            // The first Block stops at `else` or `end`. After `else` the flag is set and a second
            // Block reads on to `end`; it gets no flag, so another `else` is an error.
            s.body = Block(&s, &sawElse);
            if (sawElse) s.orElse = Block(&s);
        } else {
            throw ScriptError(where + ": unknown command '" + cmd + "'");
        }
        return s;
    }

    std::string m_File;
    std::vector<std::string> m_Lines;
    // Index of the next unread line, shared by all nested Blocks.
    size_t m_Next = 0;
};

} // namespace

// Gives back the script's own wording for messages, such as: not text Coins "5".
std::string Condition::Describe() const {
    std::string out = negated ? "not " : "";
    switch (kind) {
    case Kind::Screen:
        out += "screen";
        break;
    case Kind::Visible:
        out += "visible";
        break;
    case Kind::Text:
        out += "text";
        break;
    }
    for (auto& n : names)
        out += " " + n;
    if (kind == Kind::Text) out += " \"" + text + "\"";
    return out;
}

// Names must match exactly, case included; "space" gives Key::Unknown.
engine::Key KeyByName(const std::string& name) {
    for (auto& [n, k] : Keys)
        if (name == n) return k;
    return engine::Key::Unknown;
}

std::string KeyNameList() {
    std::string out;
    for (auto& [n, k] : Keys)
        out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// The path doubles as the file name in every error message.
Script LoadScript(const std::string& path) {
    std::optional<std::string> text = engine::files::ReadText(path);
    if (!text) throw ScriptError(path + ": cannot read the script");
    return ParseScript(*text, path);
}

Script ParseScript(const std::string& text, const std::string& file) {
    Script s;
    s.file = file;
    s.statements = Parser(text, file).Parse();
    return s;
}

} // namespace app::script
