/*
 * Collects the touches, key changes and quit made by a script and hands them over, in the order
 * made, at the next PumpEvents, either through the wrapped backend's own queue or straight into
 * the engine's input.
 */
#include "app/script/ScriptedBackend.h"

#include "engine/Engine.h"

namespace app::script {

void ScriptedBackend::Touch(engine::PointerPhase phase, int finger, engine::Vector2 pixels) {
    Made m{Made::Kind::Touch};
    m.phase = phase;
    m.finger = finger;
    m.pixels = pixels;
    m_Queue.push_back(m);
}

void ScriptedBackend::SetKey(engine::Key key, bool down) {
    Made m{Made::Kind::Key};
    m.key = key;
    m.down = down;
    m_Queue.push_back(m);
}

void ScriptedBackend::Quit() {
    m_Queue.push_back(Made{Made::Kind::Quit});
}

bool ScriptedBackend::PumpEvents(engine::Engine& engine) {
    std::vector<Made> queue;
    queue.swap(m_Queue);
    if (m_Inner.QueuesMadeInput()) {
        // Into the device's queue first, so the window's own pump reads them as it reads the device's.
        for (const Made& m : queue)
            m_Inner.QueueMadeInput(m);
        // A quit went into the inner queue too, so the inner result alone decides; m_Quit is not
        // set on this path.
        return m_Inner.PumpEvents(engine);
    }
    bool running = m_Inner.PumpEvents(engine); // starts the frame's input
    for (const Made& m : queue)
        FeedDirectly(engine, m);
    // Checked after the feeding, so a quit queued for this pump already makes it return false.
    return running && !m_Quit;
}

void ScriptedBackend::FeedDirectly(engine::Engine& engine, const Made& m) {
    switch (m.kind) {
    case Made::Kind::Touch:
        engine.input().AddPointer({m.phase, m.finger, m.pixels});
        break;
    case Made::Kind::Key:
        engine.input().SetKey(m.key, m.down);
        break;
    case Made::Kind::Quit:
        m_Quit = true;
        break;
    }
}

} // namespace app::script
