#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>

#include "engine/core/Object.h"

namespace skyace {

// One process-wide map from a class to its one instance. The first registration wins.
class StaticInstances {
public:
    template <class T> static void AddInstance(T* instance) {
        auto& map = Map();
        auto it = map.find(typeid(T));
        if (it != map.end() && it->second.Valid()) return;
        Entry e;
        e.ptr = instance;
        if constexpr (std::is_base_of_v<engine::Object, T>) e.life = static_cast<engine::Object*>(instance)->GetLife();
        map[typeid(T)] = std::move(e);
        ++Edits();
    }

    // The registered instance; when there is none, a new T made with its parameterless constructor
    // is stored and returned. An instance that has been destroyed counts as none.
    template <class T> static T* GetInstance() {
        if (const Entry* found = Find<T>(); found && found->Valid()) return static_cast<T*>(found->ptr);
        if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
            return nullptr; // an interface has no instance of its own
        } else {
            Entry e;
            auto owned = std::make_shared<T>();
            e.ptr = owned.get();
            e.owned = owned;
            Map()[typeid(T)] = std::move(e);
            ++Edits();
            return owned.get();
        }
    }

    // Whether an instance of T is registered (and alive), without making one.
    template <class T> static bool HasInstance() {
        const Entry* found = Find<T>();
        return found && found->Valid();
    }

    // Empties the map (a new game session in the same process, tests).
    static void Clear() {
        Map().clear();
        ++Edits();
    }

private:
    struct Entry {
        void* ptr = nullptr;
        std::shared_ptr<void> owned;
        std::shared_ptr<engine::Life> life;
        bool Valid() const { return ptr && (!life || life->alive); }
    };
    static std::map<std::type_index, Entry>& Map() {
        static std::map<std::type_index, Entry> map;
        return map;
    }
    // Counts the changes of the map's keys, so each class keeps where its entry is (the map's
    // nodes stay put) instead of comparing type names on every look-up, many times a frame.
    static uint64_t& Edits() {
        static uint64_t edits = 0;
        return edits;
    }
    template <class T> static const Entry* Find() {
        static uint64_t foundAt = UINT64_MAX;
        static const Entry* found = nullptr;
        if (foundAt != Edits()) {
            auto& map = Map();
            auto it = map.find(typeid(T));
            found = it != map.end() ? &it->second : nullptr;
            foundAt = Edits();
        }
        return found;
    }
};

} // namespace skyace
