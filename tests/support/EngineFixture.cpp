/*
 * Supplies tests with a scratch folder, a log recorder and a running engine that they advance
 * frame by frame. Set-up wires the temporary folder and seed into a new engine, and tear-down
 * destroys that engine before clearing the static state. The rethrow flag and static instances are
 * shared by the whole process, so set-up and tear-down have to stay paired.
 */
#include "support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/sdk/AdScreen.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/core/StaticInstances.h"

namespace testing_support {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "skyace-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer; the result points into
    // tmpl and is copied before that goes.
    char* p = mkdtemp(tmpl.data());
    if (!p) throw std::runtime_error("mkdtemp failed");
    m_Path = p;
}

TempDir::~TempDir() {
    std::error_code ec;
    // With an error code, a filesystem failure is dropped instead of thrown out of the destructor.
    std::filesystem::remove_all(m_Path, ec);
}

void TempDir::PutResource(const std::string& path, const std::string& text) const {
    const std::string file = File("resources/" + path + ".json");
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << text;
}

LogCapture::LogCapture() {
    // The sink holds `this`, so it has to be removed before the object dies.
    m_Sink = engine::Log::AddSink([this](engine::LogLevel l, const std::string& s) { lines.emplace_back(l, s); });
}
LogCapture::~LogCapture() { engine::Log::RemoveSink(m_Sink); }

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

bool LogCapture::ContainsError(const std::string& text) const {
    for (auto& [l, s] : lines)
        if (l == engine::LogLevel::Error && s.find(text) != std::string::npos) return true;
    return false;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
size_t LogCapture::Count(const std::string& text) const {
    size_t n = 0;
    for (auto& [l, s] : lines) n += s.find(text) != std::string::npos ? 1 : 0;
    return n;
}

std::string EngineTest::AssetsDir() const { return SKYACE_TEST_FIXTURES; }

void EngineTest::SetUp() {
    engine::Log::SetStderr(false);
    engine::Scene::rethrowExceptions = true;
    skyace::StaticInstances::Clear();
    engine::EngineOptions o;
    o.assetsDir = AssetsDir();
    o.dataDir = m_DataDir.path();
    o.seed = seed;
    o.logToFile = false;
    o.drawUi = drawUi;
    m_Engine = std::make_unique<engine::Engine>(o);
    skyace::RegisterGameTypes(m_Engine->types());
}

void EngineTest::TearDown() {
    m_Engine.reset();
    skyace::StaticInstances::Clear();
    engine::Scene::rethrowExceptions = false;
}

void EngineTest::Restart() {
    // Both calls are virtual, so a derived fixture's own set-up is redone too; m_DataDir is a
    // member and survives.
    TearDown();
    SetUp();
}

bool EngineTest::WatchAd(float limit) {
    auto& ads = m_Engine->ads();
    if (!ads.IsShowingAd()) return false;
    // Stops at completion, when the ad is still up; a limit of 1 allows about 50 frames.
    for (float t = 0; t < limit && ads.IsShowingAd() && !ads.Current()->completed; t += 0.02f) Frames(1);
    if (ads.IsShowingAd()) {
        if (!ads.Current()->completed) return false;
        auto* layer = ads.Layer();
        auto* screen = layer ? layer->GetComponent<engine::sdk::AdScreen>() : nullptr;
        if (screen && screen->CloseButton()) screen->CloseButton()->Press();
        else ads.Close();
    }
    // One more frame lets the close take effect before the result is read.
    Frames(1);
    return !ads.IsShowingAd();
}

void EngineTest::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) m_Engine->Step(dt);
}

std::vector<engine::GameObject*> EngineTest::LoadObjects(const nlohmann::json& objects) {
    auto roots = m_Engine->resources().BuildObjects(objects.is_array() ? objects : nlohmann::json::array({objects}),
                                                    "test");
    std::vector<engine::GameObject*> out;
    // Pointers are taken before the roots are moved to the scene, which then owns the objects.
    for (auto& r : roots) out.push_back(r.get());
    m_Engine->scene().AdoptScene(std::move(roots));
    return out;
}

std::unique_ptr<engine::GameObject> EngineTest::BuildTemplate(const nlohmann::json& object) {
    auto roots = m_Engine->resources().BuildObjects(nlohmann::json::array({object}), "test template");
    return std::move(roots.front());
}

} // namespace testing_support
