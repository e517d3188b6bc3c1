#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

namespace engine {
namespace {
struct LogState {
    std::ofstream file;
    bool toStderr = true;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
    std::string line; // the line being written, its buffer kept between lines
};
LogState& State() {
    static LogState state;
    return state;
}
} // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    const std::string_view tag = level == LogLevel::Info ? "[info] " : "[error] ";
    // One write a line: the error stream is unbuffered, and a line in three writes costs three calls.
    if (s.toStderr || s.file.is_open()) {
        std::string& line = s.line;
        line.assign(tag).append(message).push_back('\n');
        if (s.toStderr) std::cerr.write(line.data(), static_cast<std::streamsize>(line.size()));
        if (s.file.is_open()) {
            s.file.write(line.data(), static_cast<std::streamsize>(line.size()));
            s.file.flush();
        }
    }
    if (!s.sinks.empty()) {
        std::string text(message);
        auto sinks = s.sinks; // a sink may remove itself
        for (auto& [id, sink] : sinks) sink(level, text);
    }
}

void Log::SetFile(const std::string& path) {
    auto& s = State();
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

void Log::SetStderr(bool enabled) { State().toStderr = enabled; }

int Log::AddSink(Sink sink) {
    auto& s = State();
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

} // namespace engine
