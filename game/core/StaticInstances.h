#pragma once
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
    }

    // The registered instance; when there is none, a new T made with its parameterless constructor
    // is stored and returned. An instance that has been destroyed counts as none.
    template <class T> static T* GetInstance() {
        auto& map = Map();
        auto it = map.find(typeid(T));
        if (it != map.end() && it->second.Valid()) return static_cast<T*>(it->second.ptr);
        if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
            return nullptr; // an interface has no instance of its own
        } else {
            Entry e;
            auto owned = std::make_shared<T>();
            e.ptr = owned.get();
            e.owned = owned;
            map[typeid(T)] = std::move(e);
            return owned.get();
        }
    }

    // Whether an instance of T is registered (and alive), without making one.
    template <class T> static bool HasInstance() {
        auto& map = Map();
        auto it = map.find(typeid(T));
        return it != map.end() && it->second.Valid();
    }

    // Empties the map (a new game session in the same process, tests).
    static void Clear() { Map().clear(); }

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
};

} // namespace skyace
