/*
 * Does the file work that storages share whatever their record: locating, reading, checking,
 * setting aside and replacing the save. When ReadFile or ParseFile throws, Load falls back to the
 * default record and KeepCorrupt moves the file away; KeepCopy instead leaves the file in place
 * when it loaded with repairs. Saving writes a temporary file first and replaces the old save
 * second, so a failed write leaves the old save as it was.
 */
#include "game/repositories/Storage.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace skyace {

namespace {
// Throws when a list anywhere in `j` is longer than `limit`. The text's depth is already bounded.
void CheckListLengths(const nlohmann::json& j, size_t limit, const std::string& where) {
    // A list of exactly limit entries passes. The path grows on the way down, so a long list under
    // "Slots" in the third root entry is reported as '[2].Slots'.
    if (j.is_array() && j.size() > limit)
        throw std::runtime_error("field '" + (where.empty() ? "(root)" : where) + "': a list of " + std::to_string(j.size()) +
                                 " entries, more than the " + std::to_string(limit) + " allowed");
    if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) CheckListLengths(j[i], limit, where + "[" + std::to_string(i) + "]");
    else if (j.is_object())
        for (auto& [key, value] : j.items()) CheckListLengths(value, limit, where.empty() ? key : where + "." + key);
}
} // namespace

std::string StorageBase::FilePath() const {
    // DIR_NAME names no folder: the files live directly in the data directory.
    return engine::files::Join(engine::Engine::Current().DataDir(), std::string(TypeName()) + FILE_EXTENSION);
}

std::string StorageBase::ReadFile(const std::string& path) {
    std::string error;
    auto content = engine::files::ReadText(path, &error, MAX_FILE_BYTES);
    if (!content) throw std::runtime_error(error);
    return std::move(*content);
}

nlohmann::json StorageBase::ParseFile(const std::string& text) {
    // Load takes the null as "no record" and uses the default without moving the file aside, as an
    // exception would make it do.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return nlohmann::json(); // empty: no value
    nlohmann::json j = engine::json_text::Parse(text);
    CheckListLengths(j, MAX_LIST_ENTRIES, "");
    return j;
}

void StorageBase::KeepCorrupt(const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw, which matters because Load calls this from its catch
    // handler.
    if (!std::filesystem::is_regular_file(path, ec)) return;
    const std::string kept = path + ".corrupt";
    if (std::rename(path.c_str(), kept.c_str()) == 0) engine::Log::Error("kept the unreadable file as '" + kept + "'");
    else engine::Log::Error("could not keep the unreadable file as '" + kept + "'");
}

void StorageBase::KeepCopy(const std::string& path) {
    const std::string kept = path + ".corrupt";
    std::error_code ec;
    // Replaces a copy kept earlier. Failure arrives in ec, not as an exception, which Load would
    // treat as a refused file, dropping the record it had just accepted.
    std::filesystem::copy_file(path, kept, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) engine::Log::Error("kept the original file as '" + kept + "'");
    else engine::Log::Error("could not keep the original file as '" + kept + "': " + ec.message());
}

bool StorageBase::CommitSave() {
    const std::string path = FilePath();
    try {
        engine::files::ReplaceWithTemporary(path);
    } catch (const std::exception& e) {
        engine::Log::Error("'" + path + "' not saved: " + e.what());
        return false;
    }
    engine::Log::Info("'" + path + "' saved.");
    return true;
}

void StorageBase::DiscardSave() { engine::files::DiscardTemporary(FilePath()); }

void StorageBase::Save() {
    // Stops at the first failure, so a failed stage never touches the old save.
    if (StageSave() && CommitSave()) engine::files::SyncFolderOf(FilePath());
}

} // namespace skyace
