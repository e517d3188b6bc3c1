/*
 * Keeps delayed calls and coroutine routines in two lists; each Tick runs the calls that are due,
 * then resumes the routines whose wait is over. A co_await only writes a wake time or frame into
 * the routine's promise, and Tick compares it with the clock values it was given. An owner is held
 * as a pointer, for matching in Cancel, and as a life token, which tells whether it still exists.
 * The scheduler owns the coroutine frames and destroys them by hand.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {

void WaitSeconds::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wakeAt = (p.scheduler ? p.scheduler->Now(base) : 0) + seconds;
    p.wakeBase = base;
    // Zero makes Tick compare time instead of frames; a frame number left from an earlier
    // NextFrame would win over wakeAt.
    p.wakeFrame = 0;
}

void NextFrame::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wakeAt = 0;
    p.wakeFrame = (p.scheduler ? p.scheduler->Frame() : 0) + 1;
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Invoke(float delaySeconds, std::function<void()> fn, const Object* owner, TimeBase base) {
    m_Calls.push_back({Now(base) + std::max(0.0f, delaySeconds), base, std::move(fn),
                       owner ? owner->Token() : LifeToken{}, owner, owner != nullptr});
}

void Scheduler::Reserve(size_t calls) {
    m_Calls.reserve(m_Calls.size() + calls);
    m_Due.reserve(m_Calls.capacity());
}

void Scheduler::Start(Routine routine, const Object* owner) {
    // Taking the handle out keeps the destructor of `routine` from destroying a frame that is
    // still waiting.
    Routine::Handle h = routine.Release();
    if (!h) return;
    h.promise().scheduler = this;
    Running r{h, owner ? owner->Token() : LifeToken{}, owner, owner != nullptr};
    // A routine runs at once up to its first wait, as when it is started.
    h.resume();
    if (h.done()) {
        auto err = h.promise().error;
        h.destroy();
        if (err) Scene::Guard(owner, "routine", [&] { std::rethrow_exception(err); });
        return;
    }
    m_Routines.push_back(r);
}

void Scheduler::Cancel(const Object* owner) {
    std::erase_if(m_Calls, [&](const Call& c) { return c.owned && c.ownerPtr == owner; });
    for (auto& r : m_Routines)
        if (r.owned && r.ownerPtr == owner && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(m_Routines, [](const Running& r) { return !r.handle; });
}

void Scheduler::Tick(float now, float realNow, long frame) {
    m_Now = now;
    m_RealNow = realNow;
    m_Frame = frame;
    // Calls due now, in the order they were scheduled; calls scheduled meanwhile wait for the next tick.
    // A call may tick the scheduler again (a nested engine step in tests): it then works on its own list.
    std::vector<Call> due = std::move(m_Due);
    due.clear();
    for (size_t i = 0; i < m_Calls.size();) {
        if (m_Calls[i].at <= Now(m_Calls[i].base)) {
            due.push_back(std::move(m_Calls[i]));
            m_Calls.erase(m_Calls.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    for (auto& c : due) {
        // Checked right before each call, because an earlier one in the list may have destroyed
        // this owner.
        if (c.owned && !c.owner.Alive()) continue;
        Scene::Guard(c.ownerPtr && c.owner.Alive() ? c.ownerPtr : nullptr, "delayed call", c.fn);
    }
    due.clear();
    if (due.capacity() > m_Due.capacity()) m_Due = std::move(due);
    const size_t n = m_Routines.size();
    for (size_t i = 0; i < n && i < m_Routines.size(); ++i) {
        // A copy, because the resumed routine may start another and make m_Routines reallocate;
        // one added here lies beyond n and waits for the next tick.
        Running r = m_Routines[i];
        if (!r.handle) continue;
        if (r.owned && !r.owner.Alive()) {
            r.handle.destroy();
            m_Routines[i].handle = {};
            continue;
        }
        auto& p = r.handle.promise();
        bool ready = p.wakeFrame > 0 ? frame >= p.wakeFrame : Now(p.wakeBase) >= p.wakeAt;
        if (!ready) continue;
        r.handle.resume();
        if (r.handle.done()) {
            // The promise lives in the frame, so the error is taken out before the frame is
            // destroyed.
            auto err = r.handle.promise().error;
            r.handle.destroy();
            m_Routines[i].handle = {};
            if (err) Scene::Guard(r.owned ? r.ownerPtr : nullptr, "routine", [&] { std::rethrow_exception(err); });
        }
    }
    std::erase_if(m_Routines, [](const Running& r) { return !r.handle; });
}

void Scheduler::Clear() {
    m_Calls.clear();
    // Running holds bare handles, so clearing the list alone would leak the frames.
    for (auto& r : m_Routines)
        if (r.handle) r.handle.destroy();
    m_Routines.clear();
}

} // namespace engine
