/*
 * Interprets a script as a small stack machine driven by Tick, once after each frame. Each stack
 * entry walks one list of statements, the top one being the block in progress. Run carries out one
 * statement and answers with a Step: go on at once, go on next frame, or run the same statement
 * again next frame. What a statement must remember between reruns lives in the shared m_Step
 * fields, while fingers held down stay in m_Fingers across statements. Fail, a quit line or the
 * script's end sets m_Finished, after which Tick does nothing.
 */
#include "app/script/ScriptPlayer.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <ostream>

#include "app/script/ScriptedBackend.h"
#include "engine/Engine.h"

namespace app::script {

namespace {
using Op = Statement::Op;
using engine::PointerPhase;

// `expect` tells how things are now; it allows this long for a fade or a count to settle.
constexpr float ExpectGrace = 2;
// How far the stick is pushed, in canvas units from where it was touched: past its full deflection.
constexpr float SteerReach = 160;
// Where `steer` puts its thumb down on the stick's area (fractions of the area).
constexpr engine::Vector2 SteerThumb{0.3f, 0.22f};

std::string Secs(float s) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f s", s);
    return b;
}
} // namespace

ScriptPlayer::ScriptPlayer(Script script, engine::Engine& engine, ScriptedBackend& backend, std::ostream& log)
    : m_Script(std::move(script)), m_Engine(engine), m_Backend(backend), m_Screen(engine), m_Log(log) {
    // The stack points into the player's own m_Script, so its statements must stay in place while
    // the script plays. This bottom entry has no block, which is how EndOfBlock knows the script
    // is over.
    m_Stack.push_back(Frame{&m_Script.statements});
}

float ScriptPlayer::Now() const {
    return m_Engine.clock().unscaledTime;
}

void ScriptPlayer::Note(const Statement& s, const std::string& what) {
    m_Log << "script " << m_Script.Where(s.line) << ": " << what << std::endl;
}

// Ends the run but returns normally, so callers must return right after it; the Step they give no
// longer matters, as Tick looks at m_Finished first. The text stored here is also what makes
// Failed() true.
void ScriptPlayer::Fail(int line, const std::string& what) {
    m_Failure = m_Script.Where(line) + ": " + what;
    m_Log << "script FAILED " << m_Failure << "\n" << m_Screen.Describe() << std::flush;
    if (!m_Backend.IsHeadless()) {
        std::filesystem::path shot =
            std::filesystem::path(m_LastShotDir.empty() ? "." : m_LastShotDir) / "failure.png";
        if (m_Backend.SaveScreenshot(shot.string()))
            m_Log << "script: the screen at the failure is in " << shot.string() << std::endl;
    }
    m_Backend.Quit();
    m_Finished = true;
}

void ScriptPlayer::Tick() {
    // Bounded, so a script that never waits cannot hang a frame.
    for (int budget = 100000; !m_Finished; --budget) {
        if (budget == 0) {
            Fail(m_Stack.empty()        ? 0
                 : m_Stack.back().block ? m_Stack.back().block->line
                                        : 0,
                 "the script runs on without ever waiting for a frame");
            return;
        }
        Frame& f = m_Stack.back();
        if (f.pc >= f.lines->size()) {
            if (!EndOfBlock()) return;
            continue;
        }
        const Statement& s = (*f.lines)[f.pc];
        // A statement that answered Wait leaves m_StepBegun set, so the next Tick resumes it with
        // its phase and start time intact. Only a fresh statement gets them reset.
        if (!m_StepBegun) {
            m_StepBegun = true;
            m_StepRealStart = Now();
            m_StepWaited = 0;
            m_StepPhase = 0;
        }
        Step r = Run(s);
        if (m_Finished || r == Step::Wait) return;
        m_StepBegun = false;
        // Run may have pushed a block, which can move the stack's storage, so the frame is fetched
        // again instead of using f. Repeat and If already advanced their own frame in EnterBlock;
        // advancing here would skip the first line of the block just entered.
        if (s.op != Op::Repeat && s.op != Op::If) ++m_Stack.back().pc;
        if (r == Step::NextFrame) return;
    }
}

void ScriptPlayer::EnterBlock(const Statement& s) {
    Frame& parent = m_Stack.back();
    ++parent.pc; // where to carry on once the block is over
    if (s.op == Op::If) {
        const auto& lines = Holds(s.condition) ? s.body : s.orElse;
        if (!lines.empty()) m_Stack.push_back(Frame{&lines, 0, &s, Now(), 0});
        return;
    }
    // A count of 0 marks a `repeat until`; when its condition already holds, the body is not run
    // at all.
    if (s.count == 0 && Holds(s.condition)) return;
    m_Stack.push_back(Frame{&s.body, 0, &s, Now(), 0});
}

// The end of a block's lines: the script's end, an `if` done, or a round of a loop. False when
// the player must wait for the next frame (a loop runs at most one round a frame).
bool ScriptPlayer::EndOfBlock() {
    Frame& f = m_Stack.back();
    if (!f.block) {
        if (!m_Quitting) m_Log << "script " << m_Script.file << ": done" << std::endl;
        m_Backend.Quit();
        m_Finished = true;
        return false;
    }
    if (f.block->op == Op::If) {
        m_Stack.pop_back();
        return true;
    }
    ++f.round;
    const Statement& loop = *f.block;
    // An until loop tests its condition only between rounds. `repeat 3` starts over after rounds 1
    // and 2, each time on the next frame; after the third it is popped and the line after it runs
    // in the same frame.
    bool done = loop.count > 0 ? f.round >= loop.count : Holds(loop.condition);
    if (done) {
        if (loop.count == 0)
            Note(loop, "repeat until " + loop.condition.Describe() + ": done after " +
                           std::to_string(f.round) + " rounds, " + Secs(Now() - f.startedAt));
        m_Stack.pop_back();
        return true;
    }
    if (loop.count == 0 && Now() - f.startedAt > Timeout(loop)) {
        Fail(loop.line, "repeat until " + loop.condition.Describe() + ": still not so after " +
                            Secs(Timeout(loop)) + " (" + std::to_string(f.round) + " rounds; the screen is " +
                            m_Screen.CurrentScreen() + ")");
        return false;
    }
    f.pc = 0;
    return false;
}

bool ScriptPlayer::Holds(const Condition& c, std::string* seen) const {
    bool yes = false;
    switch (c.kind) {
    case Condition::Kind::Screen: {
        std::string now = m_Screen.CurrentScreen();
        for (auto& n : c.names)
            yes = yes || n == now;
        if (seen) *seen = "the screen is " + (now.empty() ? std::string("none") : now);
        break;
    }
    case Condition::Kind::Visible:
        for (auto& n : c.names)
            yes = yes || !m_Screen.Visible(n).empty();
        if (seen) *seen = yes ? "it is shown" : "nothing of that name is shown";
        break;
    case Condition::Kind::Text: {
        // Only the first element found is read, so a name shared by several is no error here,
        // unlike in FindOne.
        auto shown = m_Screen.Visible(c.names.front());
        std::string text;
        if (shown.empty()) {
            if (seen) *seen = "no label of that name is shown";
        } else if (!ScreenReader::LabelText(shown.front(), text)) {
            if (seen) *seen = shown.front().path + " has no label";
        } else {
            yes = text == c.text;
            if (seen) *seen = "the label shows \"" + text + "\"";
        }
        break;
    }
    }
    // Negation comes last, so a negated text condition also holds when no element of that name is
    // shown or it has no label.
    return c.negated ? !yes : yes;
}

// Demands exactly one match. `out` is set only on success and `why` only on failure. Callers ask
// again each frame until their timeout, so an ambiguous name too fails only once the time is up.
bool ScriptPlayer::FindOne(const std::string& name, bool reachable, ScreenReader::Element& out,
                           std::string& why) const {
    auto shown = m_Screen.Visible(name);
    if (shown.empty()) {
        why = "nothing named '" + name + "' is shown";
        return false;
    }
    if (shown.size() > 1) {
        why = "'" + name + "' names " + std::to_string(shown.size()) + " elements (" + shown[0].path + ", " +
              shown[1].path + (shown.size() > 2 ? ", ..." : "") +
              "): name more of its path, or pick one as '" + name + "[2]'";
        return false;
    }
    if (reachable && !m_Screen.Reachable(shown.front())) {
        why =
            "'" + shown.front().path + "' is shown but a tap cannot reach it (covered, or not taking input)";
        return false;
    }
    out = shown.front();
    return true;
}

ScriptPlayer::Step ScriptPlayer::Run(const Statement& s) {
    switch (s.op) {
    case Op::Tap:
        return Tap(s);
    case Op::Press:
    case Op::Drag:
        return PressOrDrag(s);
    case Op::Release: {
        Finger& f = m_Fingers[s.finger];
        if (!f.down) {
            Fail(s.line, "release: finger " + std::to_string(s.finger) + " is not down");
            return Step::Wait;
        }
        // Lifted where the finger last was. Resetting the entry also clears `steering`, so a later
        // steer touches the stick anew.
        m_Backend.Touch(PointerPhase::Up, s.finger, f.at);
        f = Finger{};
        return Step::NextFrame;
    }
    case Op::Steer:
        return Steer(s);
    case Op::KeyDown:
    case Op::KeyUp:
        m_Backend.SetKey(KeyByName(s.name), s.op == Op::KeyDown);
        return Step::NextFrame;
    case Op::Key:
        // Down on the first frame, up on the next: the phase is still 0 here at first and is
        // raised just below. The backend hands over its whole queue at once, so both made in one
        // Tick would arrive together.
        m_Backend.SetKey(KeyByName(s.name), m_StepPhase == 0);
        if (m_StepPhase++ == 0) return Step::Wait;
        return Step::NextFrame;
    case Op::WaitTime:
        return WaitTime(s);
    case Op::WaitUntil:
        return WaitUntil(s, false);
    case Op::Expect:
        return WaitUntil(s, true);
    case Op::Screenshot:
        return Screenshot(s);
    case Op::Timeout:
        m_DefaultTimeout = s.seconds;
        return Step::Next;
    case Op::Dump:
        m_Log << m_Screen.Describe() << std::flush;
        return Step::Next;
    case Op::Echo:
        Note(s, s.name);
        return Step::Next;
    case Op::Print: {
        ScreenReader::Element e;
        std::string why, text;
        if (!FindOne(s.name, false, e, why)) {
            if (Now() - m_StepRealStart > Timeout(s)) Fail(s.line, "print " + s.name + ": " + why);
            return Step::Wait;
        }
        if (!ScreenReader::LabelText(e, text)) {
            Fail(s.line, "print " + s.name + ": " + e.path + " has no label");
            return Step::Wait;
        }
        Note(s, "print " + s.name + " \"" + text + "\"");
        return Step::Next;
    }
    case Op::Quit:
        Note(s, "quit");
        m_Quitting = true;
        m_Backend.Quit();
        m_Finished = true;
        return Step::Wait;
    case Op::Repeat:
    case Op::If:
        EnterBlock(s);
        return Step::Next;
    }
    return Step::Next;
}

ScriptPlayer::Step ScriptPlayer::Tap(const Statement& s) {
    if (m_StepPhase == 0) {
        ScreenReader::Element e;
        std::string why;
        if (!FindOne(s.name, true, e, why)) {
            if (Now() - m_StepRealStart > Timeout(s))
                Fail(s.line, "tap " + s.name + ": " + why + " (waited " + Secs(Timeout(s)) +
                                 "; the screen is " + m_Screen.CurrentScreen() +
                                 ", tappable: " + m_Screen.ReachableNames() + ")");
            return Step::Wait;
        }
        // Takes the lowest free finger, leaving those held by press or steer alone: with finger 1
        // down, the tap uses 2. Counting from 1 also keeps m_StepPhase non-zero, which marks the
        // tap's second frame.
        int finger = 1;
        while (m_Fingers[finger].down)
            ++finger;
        m_Fingers[finger] = Finger{true, e.Centre()};
        m_Backend.Touch(PointerPhase::Down, finger, e.Centre());
        m_StepPhase = finger; // the finger to lift next frame
        Note(s, "tap " + e.path);
        return Step::Wait;
    }
    int finger = m_StepPhase;
    // Lifted where it was put down, not where the element is now, as that may have moved or gone
    // since.
    m_Backend.Touch(PointerPhase::Up, finger, m_Fingers[finger].at);
    m_Fingers[finger] = Finger{};
    return Step::NextFrame;
}

ScriptPlayer::Step ScriptPlayer::PressOrDrag(const Statement& s) {
    Finger& f = m_Fingers[s.finger];
    const bool press = s.op == Op::Press;
    const std::string what = (press ? "press " : "drag ") + (s.atPoint ? "to a point" : s.name);
    if (press == f.down && m_StepPhase == 0) {
        Fail(s.line, what + ": finger " + std::to_string(s.finger) +
                         (press ? " is already down" : " is not down (press first)"));
        return Step::Wait;
    }
    engine::Vector2 target;
    if (s.atPoint) {
        target = m_Screen.CanvasToPixels({s.x, s.y});
    } else {
        ScreenReader::Element e;
        std::string why;
        // Looked up again on every frame of a drag, so the finger heads for where the element is
        // now. Only a press needs the element reachable; a drag may end on something that takes no
        // input.
        if (!FindOne(s.name, press, e, why)) {
            if (Now() - m_StepRealStart > Timeout(s))
                Fail(s.line, what + ": " + why + " (waited " + Secs(Timeout(s)) + "; the screen is " +
                                 m_Screen.CurrentScreen() + ")");
            return Step::Wait;
        }
        target = e.Centre();
    }
    if (press) {
        f = Finger{true, target};
        m_Backend.Touch(PointerPhase::Down, s.finger, target);
        Note(s, what);
        return Step::NextFrame;
    }
    if (m_StepPhase == 0) {
        f.from = f.at;
        m_StepPhase = 1;
        m_StepRealStart = Now(); // a timed drag runs from its first move
    }
    // In a drag of 0.5 s, t is 0 at the first move, which stays in place, and 0.5 after 0.25 s,
    // halfway to the target. Zero seconds gives t = 1, a single jump. The finger stays down at the
    // end, until a release.
    float t = s.seconds > 0 ? (Now() - m_StepRealStart) / s.seconds : 1.0f;
    if (t > 1) t = 1;
    f.at = f.from + (target - f.from) * t;
    m_Backend.Touch(PointerPhase::Move, s.finger, f.at);
    return t >= 1 ? Step::NextFrame : Step::Wait;
}

// The first call only puts the thumb down; later calls with the same finger push it. A single
// steer line therefore does not move the stick yet; it takes another, as in a loop.
ScriptPlayer::Step ScriptPlayer::Steer(const Statement& s) {
    Finger& f = m_Fingers[s.finger];
    if (f.down && !f.steering) {
        Fail(s.line,
             "steer: finger " + std::to_string(s.finger) + " is down elsewhere; steer with another finger");
        return Step::Wait;
    }
    if (!f.down) {
        ScreenReader::Element stick;
        std::string why;
        if (!FindOne("Joystick", false, stick, why)) {
            if (Now() - m_StepRealStart > Timeout(s)) Fail(s.line, "steer: no stick to steer with: " + why);
            return Step::Wait;
        }
        engine::Vector2 thumb = stick.rect.min() + stick.rect.size() * SteerThumb;
        f = Finger{true, thumb, thumb, thumb, true};
        m_Backend.Touch(PointerPhase::Down, s.finger, thumb);
        return Step::NextFrame;
    }
    auto players = m_Screen.Visible("PlayerInfo");
    engine::Vector2 from =
        players.empty() ? engine::Vector2(m_Engine.input().screenSize) * 0.5f : players.front().Centre();
    float best = std::numeric_limits<float>::max();
    engine::Vector2 toward{0};
    // The names in order of preference: the nearest of the first one shown.
    for (auto& name : s.names) {
        for (auto& e : m_Screen.Visible(name)) {
            engine::Vector2 d = e.Centre() - from;
            float len = glm::length(d);
            // A target within a pixel of the start gives no usable direction and is passed over,
            // which also keeps the division below away from zero.
            if (len > 1 && len < best) {
                best = len;
                toward = d / len;
            }
        }
        if (best != std::numeric_limits<float>::max()) break;
    }
    // Nothing to steer toward: the stick stays where it is.
    if (best == std::numeric_limits<float>::max()) return Step::NextFrame;
    // Measured from the anchor, not from the last position, so repeated steering does not add up.
    // A target 30 right and 40 up gives the direction (0.6, 0.8); at a canvas scale of 2 the push
    // is 320 pixels, so the thumb goes to the anchor plus (192, 256).
    f.at = f.anchor + toward * (SteerReach * m_Screen.CanvasScale());
    m_Backend.Touch(PointerPhase::Move, s.finger, f.at);
    return Step::NextFrame;
}

ScriptPlayer::Step ScriptPlayer::WaitTime(const Statement& s) {
    // Game time; while the game holds its pause (an advert, the pause panel) real time counts, as
    // the screen still moves then.
    if (m_StepPhase++ > 0) {
        // The first call adds nothing, since that frame's time passed before this line began.
        const engine::Clock& c = m_Engine.clock();
        m_StepWaited += m_Engine.IsGamePaused() ? c.unscaledDeltaTime : c.deltaTime;
    }
    // The margin absorbs rounding in the summed deltas: thirty frames of 1/60 s may add up to just
    // under 0.5 and would otherwise cost one frame more.
    if (m_StepWaited >= s.seconds - 1e-4f) return Step::Next;
    float limit = s.seconds + Timeout(s);
    if (Now() - m_StepRealStart > limit)
        Fail(s.line, "wait " + Secs(s.seconds) + ": the game's time stood still for " + Secs(limit));
    return Step::Wait;
}

ScriptPlayer::Step ScriptPlayer::WaitUntil(const Statement& s, bool expect) {
    std::string seen;
    if (Holds(s.condition, &seen)) {
        if (!expect) Note(s, "wait " + s.condition.Describe() + ": after " + Secs(Now() - m_StepRealStart));
        return Step::Next;
    }
    // The line's own timeout comes first. The condition was tested before the limit, so one that
    // comes true on a late frame still passes.
    float limit = s.timeout ? *s.timeout : expect ? ExpectGrace : m_DefaultTimeout;
    if (Now() - m_StepRealStart > limit)
        Fail(s.line, std::string(expect ? "expect " : "wait ") + s.condition.Describe() + ": " + seen +
                         (expect ? "" : " after " + Secs(limit)));
    return Step::Wait;
}

ScriptPlayer::Step ScriptPlayer::Screenshot(const Statement& s) {
    std::filesystem::path path(s.name);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    m_LastShotDir = path.has_parent_path() ? path.parent_path().string() : ".";
    if (m_Backend.IsHeadless()) {
        Note(s, "screenshot " + s.name + " skipped: nothing is drawn without a window");
        return Step::Next;
    }
    if (!m_Backend.SaveScreenshot(path.string())) {
        Fail(s.line, "screenshot " + s.name + ": could not write it");
        return Step::Wait;
    }
    Note(s, "screenshot " + s.name);
    return Step::Next;
}

} // namespace app::script
