// The game in a browser page. The page loads the fonts, the .wasm and the packed assets; this starts
// the engine once the browser's storage has been read and runs a frame per animation frame.
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/LevelStart.h"
#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/audio/web/WebAudio.h"
#include "engine/core/Log.h"
#include "engine/platform/web/WebBackend.h"
#include "engine/platform/web/WebStorage.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/gameplay/shop/HangarServices.h"

namespace {
constexpr const char* DataDir = "/data";
// The benchmark's battle: a late level with many aircraft, flown by the bot, as on the desktop.
constexpr int BenchLevel = 9;

struct Game {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::WebBackend> backend;
    std::unique_ptr<app::AutoplayRun> bot;
    int frames = 0;
    int benchFrames = 0;
    std::vector<double> frameMs, workMs;
    double lastFrameStart = 0;
    bool hangarReported = false;
};
Game* g_Game = nullptr;

int QueryInt(const char* name) {
    return EM_ASM_INT({ const v = new URLSearchParams(location.search).get(UTF8ToString($0)); return v ? (parseInt(v, 10) || 0) : 0; },
                      name);
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

void ReportBench(Game& g) {
    engine::Vector2 size = g.backend->DrawableSize();
    std::ostringstream json;
    json << "{\"frames\":" << g.frameMs.size() << ",\"width\":" << size.x << ",\"height\":" << size.y
         << ",\"medianMs\":" << Percentile(g.frameMs, 0.5) << ",\"p99Ms\":" << Percentile(g.frameMs, 0.99)
         << ",\"workMedianMs\":" << Percentile(g.workMs, 0.5) << ",\"workP99Ms\":" << Percentile(g.workMs, 0.99)
         << "}";
    std::cout << "bench " << json.str() << std::endl;
    EM_ASM({ Module.skyaceBench = JSON.parse(UTF8ToString($0)); }, json.str().c_str());
}

void Frame() {
    Game& g = *g_Game;
    double start = emscripten_get_now();
    if (g.lastFrameStart > 0 && g.benchFrames > 0) g.frameMs.push_back(start - g.lastFrameStart);
    g.lastFrameStart = start;
    g.backend->PumpEvents(*g.engine);
    float dt = g.backend->NextFrameDelta(*g.engine);
    g.engine->Step(dt);
    g.backend->Present(*g.engine);
    ++g.frames;
    if (g.benchFrames > 0) {
        g.workMs.push_back(emscripten_get_now() - start);
        if (static_cast<int>(g.frameMs.size()) == g.benchFrames) ReportBench(g);
    }
    if (!g.hangarReported) {
        engine::GameObject* start = g.engine->scene().Find("StartView");
        if (start && start->activeInHierarchy()) {
            g.hangarReported = true;
            // The page hides its loading bar and notes the time once the hangar is on screen.
            EM_ASM({ if (Module.onHangar) Module.onHangar(); });
        }
    }
}

void Start() {
    auto* g = new Game();
    g_Game = g;
    engine::EngineOptions eo;
    eo.assetsDir = "/assets";
    eo.dataDir = std::string(DataDir) + "/";
    eo.logToFile = false; // the browser's console has the log; the storage keeps only the player's files
    try {
        g->engine = std::make_unique<engine::Engine>(eo);
        skyace::RegisterGameTypes(g->engine->types());
        g->backend = std::make_unique<engine::WebBackend>("#canvas");
        g->engine->SetAudio(engine::CreateWebAudio());
        g->engine->LoadScene("Game");
        g->benchFrames = QueryInt("bench");
        if (g->benchFrames > 0) {
            app::Options bot;
            bot.autoplay = true;
            bot.level = BenchLevel;
            if (!app::ChooseLevel(*g->engine, BenchLevel)) return;
            app::EnterBattle(*g->engine);
            g->bot = std::make_unique<app::AutoplayRun>(*g->engine, bot, std::cout);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("fatal: ") + e.what());
        EM_ASM({ if (Module.onFatal) Module.onFatal(UTF8ToString($0)); }, e.what());
        return;
    }
    emscripten_set_main_loop(&Frame, 0, 0);
}
} // namespace

// For the page and its tests: where a named object of the scene is on the canvas (drawing-buffer
// pixels, origin bottom-left) and whether it shows, and the state a test checks.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skyace_probe(const char* name) {
    static std::string out;
    out = "null";
    if (!g_Game || !g_Game->engine) return out.c_str();
    engine::GameObject* o = g_Game->engine->scene().Find(name);
    if (!o) return out.c_str();
    std::ostringstream json;
    json << "{\"active\":" << (o->activeInHierarchy() ? "true" : "false");
    if (auto* rt = o->GetComponent<engine::RectTransform>()) {
        engine::RectTransform::Rect r = rt->WorldRect();
        json << ",\"x\":" << r.x << ",\"y\":" << r.y << ",\"w\":" << r.width << ",\"h\":" << r.height;
    }
    json << "}";
    out = json.str();
    return out.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* skyace_state() {
    static std::string out;
    out = "null";
    if (!g_Game || !g_Game->engine) return out.c_str();
    skyace::MoneyStorage* money = skyace::hangar::Money();
    std::ostringstream json;
    json << "{\"frames\":" << g_Game->frames << ",\"coins\":" << (money ? money->SoftMoney() : -1) << "}";
    out = json.str();
    return out.c_str();
}

int main() {
    engine::MountPersistentStorage(DataDir, &Start);
    return 0;
}
