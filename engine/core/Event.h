#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

// Identity of a handler, so it can be removed again: the receiver and the member function.
struct DelegateKey {
    const void* target = nullptr;
    std::array<unsigned char, 16> method{};

    template <class C, class M> static DelegateKey Of(const C* obj, M C::*fn) {
        DelegateKey k;
        k.target = obj;
        static_assert(sizeof(fn) <= sizeof(k.method));
        std::memcpy(k.method.data(), &fn, sizeof(fn));
        return k;
    }
    static DelegateKey Of(const void* token) {
        DelegateKey k;
        k.target = token;
        return k;
    }
    bool operator==(const DelegateKey&) const = default;
};

// A multicast callback list. Adding the same handler twice runs it twice; Remove takes out the most
// recently added occurrence. Raising is safe while handlers add or remove themselves: a handler added
// during a raise first runs at the next raise, one removed does not run again. Raising allocates
// nothing, and neither does adding a member function once the list has grown: those are called
// through their key, without a callable of their own. A member function added again right behind
// itself is counted on its entry instead of taking a new one, so a handler subscribed over and over
// keeps the list its size; it runs as often, in the same place. A member function that takes the
// event's Runs is called once for all its repeats and steps through them itself, so what they share
// is worked out once.
//
// A copy starts empty: handlers belong to the instance they subscribed to, so copying a component
// (instantiating a template) never hands the copy its source's listeners. Moving keeps them.
template <class... Args> class Event {
public:
    using Fn = std::function<void(Args...)>;
    class Runs;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    template <class C, class M> void Add(C* obj, M C::*fn) {
        const DelegateKey key = DelegateKey::Of(obj, fn);
        // Not while raising: a handler added then first runs at the next raise.
        if (m_Depth == 0 && !m_Handlers.empty()) {
            Handler& last = m_Handlers.back();
            if (last.live && last.thunk && last.key == key) {
                ++last.repeats;
                return;
            }
        }
        m_Handlers.push_back({key, &CallMember<C, M>, nullptr, true, 1, TakesRuns<C, M>});
    }
    template <class C, class M> void Remove(C* obj, M C::*fn) { Remove(DelegateKey::Of(obj, fn)); }

    void Add(DelegateKey key, Fn fn) {
        m_Handlers.push_back({key, nullptr, std::make_shared<Fn>(std::move(fn)), true, 1, false});
    }
    // Anonymous handler: can only be dropped by Clear.
    void Add(Fn fn) { Add(DelegateKey{}, std::move(fn)); }

    void Remove(DelegateKey key) {
        for (size_t i = m_Handlers.size(); i-- > 0;) {
            Handler& h = m_Handlers[i];
            if (h.live && h.key == key) {
                if (h.repeats > 1) {
                    --h.repeats;
                    return;
                }
                h.live = false;
                m_Dead = true;
                break;
            }
        }
        Compact();
    }

    void Clear() {
        for (auto& h : m_Handlers) h.live = false;
        m_Dead = true;
        Compact();
    }

    void Raise(Args... args) {
        ++m_Depth;
        const size_t count = m_Handlers.size();
        for (size_t i = 0; i < count && i < m_Handlers.size(); ++i) {
            if (!m_Handlers[i].live) continue;
            // Hold the handler: the list may grow (and move) while it runs.
            if (Thunk thunk = m_Handlers[i].thunk) {
                const DelegateKey key = m_Handlers[i].key;
                if (m_Handlers[i].takesRuns) {
                    Runs runs(m_Handlers, i);
                    thunk(key, &runs, args...);
                    continue;
                }
                // Its repeats may be removed while it runs, never added.
                for (unsigned r = 0; m_Handlers[i].live && r < m_Handlers[i].repeats; ++r) thunk(key, nullptr, args...);
                continue;
            }
            std::shared_ptr<Fn> fn = m_Handlers[i].fn;
            (*fn)(args...);
        }
        --m_Depth;
        Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    // Room for `n` handlers, so a list that grows during a fight does so when it is made.
    void Reserve(size_t n) { m_Handlers.reserve(n); }

    bool Empty() const {
        for (auto& h : m_Handlers)
            if (h.live) return false;
        return true;
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& h : m_Handlers) n += h.live ? h.repeats : 0;
        return n;
    }

private:
    struct Handler;

public:
    // The runs of one handler due in this raise, stepped through by the handler: Next() before each
    // run. As when they are called one by one, its repeats taken away meanwhile (by what a run does)
    // do not run; none are added. Made with a count, it hands out that many runs (one run called
    // directly, in tests).
    class Runs {
    public:
        explicit Runs(unsigned count) : m_Count(count) {}
        Runs(const Runs&) = delete;
        Runs& operator=(const Runs&) = delete;
        bool Next() {
            if (m_List) {
                // The list may have grown (and moved) during the last run: looked up afresh.
                const Handler& h = (*m_List)[m_Index];
                if (!h.live || m_Done >= h.repeats) return false;
            } else if (m_Done >= m_Count) {
                return false;
            }
            ++m_Done;
            return true;
        }

    private:
        friend class Event;
        Runs(const std::vector<Handler>& list, size_t index) : m_List(&list), m_Index(index) {}
        const std::vector<Handler>* m_List = nullptr;
        size_t m_Index = 0;
        unsigned m_Count = 0;
        unsigned m_Done = 0;
    };

private:
    template <class C, class M> static constexpr bool TakesRuns = std::is_invocable_v<M C::*, C&, Runs&, Args...>;
    using Thunk = void (*)(const DelegateKey&, Runs*, Args...);
    // Calls the member function stored in the key on the key's target.
    template <class C, class M> static void CallMember(const DelegateKey& key, [[maybe_unused]] Runs* runs, Args... a) {
        M C::*fn;
        std::memcpy(&fn, key.method.data(), sizeof(fn));
        C* target = static_cast<C*>(const_cast<void*>(key.target));
        if constexpr (TakesRuns<C, M>) (target->*fn)(*runs, a...);
        else (target->*fn)(a...);
    }
    struct Handler {
        DelegateKey key;
        Thunk thunk; // member functions; else `fn`
        std::shared_ptr<Fn> fn;
        bool live;
        unsigned repeats; // member functions added again right behind themselves
        bool takesRuns;   // a member function that steps through its repeats itself
    };
    void Compact() {
        if (m_Depth > 0 || !m_Dead) return;
        std::erase_if(m_Handlers, [](const Handler& h) { return !h.live; });
        m_Dead = false;
    }

    std::vector<Handler> m_Handlers;
    int m_Depth = 0;
    bool m_Dead = false;
};

} // namespace engine
