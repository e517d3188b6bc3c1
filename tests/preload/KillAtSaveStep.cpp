// Preloaded into the game by the interrupted-save test (LD_PRELOAD): counts the game's file steps on
// its save files (opening, writing, flushing, syncing, closing and renaming a ".save" file or its
// temporary copy, and syncing the data folder) and kills the process with SIGKILL at step
// SKYACE_KILL_AT (1 is the first), as a power cut or the system's task killer would. A write is cut
// in the middle: half of it reaches the file first. With SKYACE_SAVE_STEPS=FILE each step is
// listed there, one a line, so a run that is not killed tells how many steps a save takes.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <class F> F Next(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }

std::string PathOf(int fd) {
    char buf[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    ssize_t n = readlink(link.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

bool IsSaveStep(const std::string& path) {
    if (path.find(".save") != std::string::npos && path.find(".corrupt") == std::string::npos) return true;
    const char* dir = std::getenv("SKYACE_DATA_DIR_REAL"); // the data folder, for its sync
    return dir && path == dir;
}

int g_Step = 0;

// Files the game opened for writing; reading a save file at start is no step of saving.
FILE* g_Writing[16] = {};
bool IsWriting(FILE* f) {
    for (FILE* w : g_Writing)
        if (f && w == f) return true;
    return false;
}
void SetWriting(FILE* f, bool writing) {
    for (FILE*& w : g_Writing)
        if (writing ? w == nullptr : w == f) {
            w = writing ? f : nullptr;
            return;
        }
}

// Counts a step on `path`; true when the process is to die at it.
bool Step(const char* what, const std::string& path) {
    if (!IsSaveStep(path)) return false;
    ++g_Step;
    if (const char* log = std::getenv("SKYACE_SAVE_STEPS")) {
        using Open = int (*)(const char*, int, ...);
        static Open realOpen = Next<Open>("open");
        int fd = realOpen(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            const std::string line = std::to_string(g_Step) + " " + what + " " + path + "\n";
            (void)!write(fd, line.data(), line.size());
            close(fd);
        }
    }
    const char* at = std::getenv("SKYACE_KILL_AT");
    return at && std::atoi(at) == g_Step;
}

[[noreturn]] void Die() {
    kill(getpid(), SIGKILL);
    _exit(137);
}

} // namespace

extern "C" {

FILE* fopen(const char* path, const char* mode) {
    static auto real = Next<FILE* (*)(const char*, const char*)>("fopen");
    const bool writing = std::strpbrk(mode, "wa+") != nullptr;
    if (writing && Step("fopen", path)) Die();
    FILE* f = real(path, mode);
    if (f && writing && IsSaveStep(path)) SetWriting(f, true);
    return f;
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* f) {
    static auto real = Next<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    static auto realFlush = Next<int (*)(FILE*)>("fflush");
    if (IsWriting(f) && Step("fwrite", PathOf(fileno(f)))) {
        // Half of it on the disk, then the cut.
        real(data, 1, size * count / 2, f);
        realFlush(f);
        Die();
    }
    return real(data, size, count, f);
}

int fflush(FILE* f) {
    static auto real = Next<int (*)(FILE*)>("fflush");
    if (IsWriting(f) && Step("fflush", PathOf(fileno(f)))) Die();
    return real(f);
}

int fsync(int fd) {
    static auto real = Next<int (*)(int)>("fsync");
    if (Step("fsync", PathOf(fd))) Die();
    return real(fd);
}

int fclose(FILE* f) {
    static auto real = Next<int (*)(FILE*)>("fclose");
    if (IsWriting(f)) {
        if (Step("fclose", PathOf(fileno(f)))) Die();
        SetWriting(f, false);
    }
    return real(f);
}

int rename(const char* from, const char* to) {
    static auto real = Next<int (*)(const char*, const char*)>("rename");
    if (Step("rename", to)) Die();
    return real(from, to);
}

} // extern "C"
