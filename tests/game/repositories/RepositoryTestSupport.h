#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReflect.h"
#include "engine/platform/Files.h"

namespace testing_support {

// A data asset filled from authored JSON, as the resource loader would fill it.
template <class T> std::unique_ptr<T> MakeAsset(const nlohmann::json& fields, const std::string& path = "") {
    auto asset = std::make_unique<T>();
    asset->resourcePath = path;
    engine::JsonReadReflector reader(fields);
    asset->Reflect(reader);
    return asset;
}

inline std::string ReadAll(const std::string& file) { return engine::files::ReadText(file).value_or("<missing>"); }

} // namespace testing_support
