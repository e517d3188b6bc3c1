#include "game/repositories/Storage.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace skyace {

std::string StorageBase::FilePath() const {
    // DIR_NAME names no folder: the files live directly in the data directory.
    return engine::files::Join(engine::Engine::Current().DataDir(), std::string(TypeName()) + FILE_EXTENSION);
}

bool StorageBase::ReadFile(const std::string& path, std::string& text) {
    if (!engine::files::Exists(path)) return false;
    std::string error;
    auto content = engine::files::ReadText(path, &error);
    if (!content) throw std::runtime_error(error);
    text = std::move(*content);
    return true;
}

void StorageBase::KeepCorrupt(const std::string& path) {
    const std::string kept = path + ".corrupt";
    if (std::rename(path.c_str(), kept.c_str()) == 0) engine::Log::Error("kept the unreadable file as '" + kept + "'");
}

void StorageBase::WriteFile(const std::string& path, const std::string& text) {
    engine::files::WriteTextAtomic(path, text);
}

} // namespace skyace
