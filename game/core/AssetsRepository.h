#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"
#include "game/core/Interfaces.h"

namespace skyace {

class IAssetsAccessible {
public:
    virtual ~IAssetsAccessible() = default;
    // The object template at a resource path, or none.
    virtual engine::GameObject* Get(const std::string& path) = 0;
    // That template's T component on its root object, or none.
    template <class T> T* Get(const std::string& path) {
        engine::GameObject* t = Get(path);
        return t ? t->GetComponent<T>() : nullptr;
    }
};

// Raised for a resource path with no last component.
struct PathFormatError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// The template cache: templates by resource path, cached under the path's last component.
class AssetsRepository : public IAssetsAccessible, public IInitialize {
public:
    void Initialize() override;
    engine::GameObject* Get(const std::string& path) override;
    using IAssetsAccessible::Get;
    int Order() const override { return 0; }
    int CompareTo(const IComparable&) const override { throw NotImplementedError(); }

    void Reflect(engine::Reflector& r) { r.Field("m_Objects", m_Objects); }
    std::vector<std::string> m_Objects; // preloaded at start

private:
    std::map<std::string, engine::GameObject*> m_ObjectsMap;
};

} // namespace skyace
