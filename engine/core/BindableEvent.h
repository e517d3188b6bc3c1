#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// An event with two kinds of listeners: persistent ones, authored with the object (kept for its whole
// life), and ones added at run time, which RemoveAllListeners drops.
template <class... Args> class BindableEvent {
public:
    void AddPersistentListener(std::function<void(Args...)> fn) { m_Persistent.push_back(std::move(fn)); }
    void AddListener(std::function<void(Args...)> fn) { m_Runtime.Add(std::move(fn)); }
    void RemoveAllListeners() { m_Runtime.Clear(); }
    void Invoke(Args... args) {
        auto persistent = m_Persistent;
        for (auto& fn : persistent) fn(args...);
        m_Runtime.Raise(args...);
    }
    size_t RuntimeListenerCount() const { return m_Runtime.Count(); }
    size_t PersistentListenerCount() const { return m_Persistent.size(); }

private:
    std::vector<std::function<void(Args...)>> m_Persistent;
    Event<Args...> m_Runtime;
};

} // namespace engine
