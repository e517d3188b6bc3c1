#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine::files {

// Whole-file text read; none when the file cannot be read, is no regular file (a folder, say) or is
// larger than `maxBytes` (the reason goes to `error`).
std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr,
                                    size_t maxBytes = SIZE_MAX);
// Atomic whole-file write: a temporary file beside the target, flushed, then renamed over it, and the
// folder synced, so an interrupted write never leaves a truncated file. Throws std::runtime_error on
// failure; the target is then untouched.
void WriteTextAtomic(const std::string& path, const std::string& text);
// Called with the path after every completed write (WriteTextAtomic, and appends that report
// through NotifyWritten): the browser build copies the written file to its persistent storage.
using WriteObserver = std::function<void(const std::string& path)>;
void SetWriteObserver(WriteObserver observer);
void NotifyWritten(const std::string& path);
// The two halves of WriteTextAtomic, for replacing several files only once all of them are written.
// WriteTemporary writes and flushes `path`.tmp (refusing when `path` is something other than a regular
// file); ReplaceWithTemporary renames it over `path`; both throw std::runtime_error and then leave no
// temporary file behind. DiscardTemporary removes one that will not be used.
void WriteTemporary(const std::string& path, const std::string& text);
void ReplaceWithTemporary(const std::string& path);
void DiscardTemporary(const std::string& path);
// Flushes the folder holding `path`, so renames in it survive a power cut; false when it cannot.
bool SyncFolderOf(const std::string& path);
// A folder thrown away when the run ends (a bot's data directory): files in it are still written
// whole and renamed into place, but not flushed to the disk, which nothing there needs and which
// can take longer than the whole run on a busy disk. Empty: none.
void SetThrowawayFolder(const std::string& folder);
// Whether a file written at `path` is flushed to the disk: everywhere but in the throwaway folder.
bool FlushesToDisk(const std::string& path);
bool Exists(const std::string& path);
// Joins a directory and a file name with one separator.
std::string Join(const std::string& dir, const std::string& name);
void CreateDirectories(const std::string& dir);

// The per-user data directory: $XDG_DATA_HOME/<org>/<app>/, else ~/.local/share/<org>/<app>/.
// A relative or empty XDG_DATA_HOME is ignored. The folders are created.
std::string DefaultDataDirectory(const std::string& org, const std::string& app);

} // namespace engine::files
