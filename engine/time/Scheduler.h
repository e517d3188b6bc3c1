#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/time/Clock.h"

namespace engine {

class Scheduler;

// A timed routine: a coroutine that may `co_await WaitSeconds{s}` or `co_await NextFrame{}`.
class Routine {
public:
    struct promise_type {
        float wakeAt = 0;
        TimeBase wakeBase = TimeBase::Game;
        long wakeFrame = 0;
        Scheduler* scheduler = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(o.m_Handle) { o.m_Handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            m_Handle = o.m_Handle;
            o.m_Handle = {};
        }
        return *this;
    }
    ~Routine() { Destroy(); }
    Handle Release() {
        Handle h = m_Handle;
        m_Handle = {};
        return h;
    }

private:
    void Destroy() {
        if (m_Handle) m_Handle.destroy();
        m_Handle = {};
    }
    Handle m_Handle;
};

struct WaitSeconds {
    float seconds;
    TimeBase base = TimeBase::Game;
    bool await_ready() const noexcept { return seconds <= 0; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Delayed invocations and timed routines, resumed on the main thread once per frame. A call or
// routine given an owner is dropped when the owner is destroyed; without one it always runs.
// Delays count game time unless they ask for real time (which runs on while the game is paused).
class Scheduler {
public:
    ~Scheduler();

    void Invoke(float delaySeconds, std::function<void()> fn, const Object* owner = nullptr,
                TimeBase base = TimeBase::Game);
    void Start(Routine routine, const Object* owner = nullptr);
    // Room for `calls` more delayed calls pending at once, so scheduling them allocates nothing
    // (their function objects aside).
    void Reserve(size_t calls);
    // Drops every pending call and routine of `owner`.
    void Cancel(const Object* owner);

    // Runs what is due at game time `now`, real time `realNow`, frame `frame`.
    void Tick(float now, float realNow, long frame);
    void Clear();

    float Now(TimeBase base = TimeBase::Game) const { return base == TimeBase::Game ? m_Now : m_RealNow; }
    long Frame() const { return m_Frame; }
    size_t PendingCount() const { return m_Calls.size() + m_Routines.size(); }

private:
    struct Call {
        float at;
        TimeBase base;
        std::function<void()> fn;
        LifeToken owner;
        const Object* ownerPtr;
        bool owned;
    };
    struct Running {
        Routine::Handle handle;
        LifeToken owner;
        const Object* ownerPtr;
        bool owned;
    };
    std::vector<Call> m_Calls;
    std::vector<Call> m_Due; // scratch of Tick, kept so a steady frame allocates nothing
    std::vector<Running> m_Routines;
    float m_Now = 0;
    float m_RealNow = 0;
    long m_Frame = 0;
};

} // namespace engine
