#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {

// An authored record that is not a scene object (a catalogue, a loadout, a storage's defaults).
// Loaded once by resource path and shared by everything that refers to it.
class DataAsset : public Object {
public:
    using SkyClass = DataAsset;
    static const TypeInfo& StaticType() {
        static const TypeInfo info{"DataAsset", &Object::StaticType(), typeid(DataAsset)};
        return info;
    }
    const TypeInfo& GetType() const override { return StaticType(); }
    // The resource path it was loaded from ("" when made in code).
    std::string resourcePath;
    // A named part of the asset that fields may refer to on its own (one clip of a sound library);
    // none when there is no such entry.
    virtual Object* FindEntry(const std::string& /*entryName*/) { return nullptr; }
};

} // namespace engine
