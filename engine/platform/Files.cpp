/*
 * Reads whole files under a size limit and replaces files by way of a temporary one beside them. A
 * write goes through WriteTemporary, ReplaceWithTemporary and SyncFolderOf in that order: contents
 * first, then the name, then the folder entry. The throwaway folder and the write observer are
 * process-wide state; the first decides through FlushesToDisk whether the fsync calls happen, the
 * second hears of each completed rename.
 */
#include "engine/platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <fcntl.h>
#include <unistd.h>

namespace engine::files {

namespace {
// Kept in the target's own folder, because rename cannot cross file systems.
std::string TemporaryOf(const std::string& path) { return path + ".tmp"; }

WriteObserver& Observer() {
    static WriteObserver observer;
    return observer;
}

std::filesystem::path& ThrowawayFolder() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path Normal(const std::string& path) {
    // Relative paths are taken from the current directory, and dots are resolved by text alone:
    // "/tmp/a/../run" becomes "/tmp/run", without following symbolic links.
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    return (ec ? std::filesystem::path(path) : p).lexically_normal();
}
} // namespace

void SetThrowawayFolder(const std::string& folder) {
    ThrowawayFolder() = folder.empty() ? std::filesystem::path() : Normal(folder);
}

bool FlushesToDisk(const std::string& path) {
    const std::filesystem::path& folder = ThrowawayFolder();
    if (folder.empty()) return true;
    // Compared name by name, so "/tmp/run" does not take in "/tmp/run2".
    const std::filesystem::path p = Normal(path);
    auto f = folder.begin(), q = p.begin();
    // A folder given as "/tmp/run/" ends in an empty name, which stops the loop, so it matches
    // "/tmp/run/save" just as "/tmp/run" does.
    for (; f != folder.end() && !f->empty(); ++f, ++q)
        if (q == p.end() || *f != *q) return true;
    return false;
}

void SetWriteObserver(WriteObserver observer) { Observer() = std::move(observer); }

void NotifyWritten(const std::string& path) {
    // Calling an empty std::function would throw, so having no observer is checked for.
    if (Observer()) Observer()(path);
}

std::optional<std::string> ReadText(const std::string& path, std::string* error, size_t maxBytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // On POSIX systems fopen can open a folder for reading and only the read fails, so it is
    // caught here with a clearer message.
    if (!ec && std::filesystem::is_directory(status)) {
        if (error) *error = "cannot read '" + path + "': it is a folder, not a file";
        return std::nullopt;
    }
    if (!ec && std::filesystem::is_regular_file(status) && maxBytes != SIZE_MAX) {
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec && size > maxBytes) {
            if (error)
                *error = "cannot read '" + path + "': " + std::to_string(size) + " bytes, more than the " +
                         std::to_string(maxBytes) + " allowed";
            return std::nullopt;
        }
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = "cannot open '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    // Straight into the text, asking one byte past the size the file had so that growth shows; any
    // rest in chunks. (A string stream copied it all twice over, and a file stream costs more to
    // set up than a small file costs to read.)
    size_t expected = 0;
    if (!ec && std::filesystem::is_regular_file(status)) {
        std::error_code sizeError;
        const auto size = std::filesystem::file_size(path, sizeError);
        if (!sizeError && size < maxBytes) expected = static_cast<size_t>(size);
    }
    // A 10-byte file gets an 11-byte buffer; fread returns 10 and meets the end, so the loop below
    // is skipped and the text is cut to 10.
    std::string text(expected + 1, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), f));
    char chunk[1 << 14];
    // Stops once the text passes the limit, so an endless pipe costs at most about one chunk more
    // than maxBytes.
    while (!std::feof(f) && !std::ferror(f) && text.size() <= maxBytes)
        text.append(chunk, std::fread(chunk, 1, sizeof chunk, f));
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        if (error) *error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    // A file that grew after the size check, or a pipe, is held to the same limit.
    if (text.size() > maxBytes) {
        if (error) *error = "cannot read '" + path + "': more than the " + std::to_string(maxBytes) + " bytes allowed";
        return std::nullopt;
    }
    return text;
}

void WriteTemporary(const std::string& path, const std::string& text) {
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link at the path is refused too; the
    // rename would replace the link and not its target. A path that does not exist yet passes.
    const auto status = std::filesystem::symlink_status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw std::runtime_error("cannot replace '" + path + "': it is not a regular file");
    const std::string tmp = TemporaryOf(path);
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write '" + path + "': " + std::strerror(errno));
    errno = 0;
    size_t written = std::fwrite(text.data(), 1, text.size(), f);
    // The order matters: fflush hands the buffered bytes to the system, and only then can fsync
    // push them to the disk. The first failure skips the rest.
    bool ok = written == text.size() && std::fflush(f) == 0 && (!FlushesToDisk(path) || fsync(fileno(f)) == 0);
    // Saved before fclose, which may change errno.
    int err = errno;
    // fclose stands on the left so that it runs even after a failure; its own result counts
    // because it can report a late write error.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        if (!err) err = errno;
        std::remove(tmp.c_str());
        throw std::runtime_error("cannot write '" + path + "': " + std::strerror(err ? err : EIO));
    }
}

void ReplaceWithTemporary(const std::string& path) {
    const std::string tmp = TemporaryOf(path);
    // rename swaps the name in one step, so a reader opening the path finds either the old file or
    // the new one.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        std::remove(tmp.c_str());
        throw std::runtime_error("cannot replace '" + path + "': " + std::strerror(err));
    }
    NotifyWritten(path);
}

void DiscardTemporary(const std::string& path) { std::remove(TemporaryOf(path).c_str()); }

bool SyncFolderOf(const std::string& path) {
    if (!FlushesToDisk(path)) return true;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare name such as "save.txt" has no parent part and lies in the current directory.
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

void WriteTextAtomic(const std::string& path, const std::string& text) {
    WriteTemporary(path, text);
    ReplaceWithTemporary(path);
    SyncFolderOf(path);
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

void CreateDirectories(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
}

std::string DefaultDataDirectory(const std::string& org, const std::string& app) {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules accept absolute paths only.
    if (xdg && xdg[0] == '/') base = xdg;
    else {
        const char* home = std::getenv("HOME");
        // Without HOME the base becomes "/tmp/.local/share".
        base = std::string(home && home[0] ? home : "/tmp") + "/.local/share";
    }
    // Ends in a slash, so a file name can be appended directly.
    std::string dir = Join(Join(base, org), app) + "/";
    CreateDirectories(dir);
    return dir;
}

} // namespace engine::files
