// Cost of reading the shipped game files at start-up: the text of every file read (the game's
// reader beside the general parser it falls back on), and the scenery template built from its
// file, the largest the game loads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "game/GameTypes.h"

namespace {

const std::vector<std::string>& ShippedTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        for (auto& entry : std::filesystem::recursive_directory_iterator(SKYACE_ASSETS_DIR)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            out.push_back(text.str());
        }
        return out;
    }();
    return texts;
}

template <class Read> void ReadAll(benchmark::State& state, Read read) {
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& text : ShippedTexts()) {
            nlohmann::json value = read(text);
            benchmark::DoNotOptimize(value);
            bytes += text.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_ParseShippedFiles(benchmark::State& state) {
    ReadAll(state, [](const std::string& text) { return engine::json_text::Parse(text); });
}
void BM_ParseShippedFilesGeneralParser(benchmark::State& state) {
    ReadAll(state, [](const std::string& text) { return nlohmann::json::parse(text); });
}
BENCHMARK(BM_ParseShippedFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseShippedFilesGeneralParser)->Unit(benchmark::kMillisecond);

// A fresh store each time, so the file is read and the template built every iteration.
void BM_LoadScenery(benchmark::State& state) {
    engine::TypeRegistry types;
    engine::RegisterEngineTypes(types);
    skyace::RegisterGameTypes(types);
    for (auto _ : state) {
        engine::Resources resources(SKYACE_ASSETS_DIR, types);
        benchmark::DoNotOptimize(resources.Load("Scenery/Background"));
    }
}
BENCHMARK(BM_LoadScenery)->Unit(benchmark::kMillisecond);

} // namespace
