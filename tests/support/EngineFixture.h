#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace testing_support {

// A fresh temporary directory, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return m_Path; }
    std::string File(const std::string& name) const { return m_Path + "/" + name; }
    // Writes `text` as the resource file `path` (a template or scene name) of an asset folder rooted here.
    void PutResource(const std::string& path, const std::string& text) const;

private:
    std::string m_Path;
};

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    bool Contains(const std::string& text) const;
    bool ContainsError(const std::string& text) const;
    size_t Count(const std::string& text) const;
    std::vector<std::pair<engine::LogLevel, std::string>> lines;

private:
    int m_Sink;
};

// One running engine with a temporary data directory, the engine's and the game's types registered,
// and exceptions from lifecycle steps rethrown so a test sees them.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Override to use another asset root (default: the test fixtures under tests/fixtures).
    virtual std::string AssetsDir() const;

    engine::Engine& engine() { return *m_Engine; }
    engine::Scene& scene() { return m_Engine->scene(); }

    // Advance whole frames of `dt` seconds (default: one physics step per frame).
    void Frames(int count, float dt = 0.02f);
    // Builds objects from JSON (the template format) and adds them to the scene as a scene load would.
    std::vector<engine::GameObject*> LoadObjects(const nlohmann::json& objects);
    // Builds one detached template from JSON.
    std::unique_ptr<engine::GameObject> BuildTemplate(const nlohmann::json& object);
    // Plays the ad on screen to its end in frames of 0.02 s and closes it as the player would (its
    // close control; a run that draws nothing closes by itself). False when no ad was up, or it did
    // not end within `limit` seconds.
    bool WatchAd(float limit = 120.0f);
    // Recreates the engine on the same data directory (a restart of the game).
    void Restart();

    TempDir m_DataDir;
    std::unique_ptr<engine::Engine> m_Engine;
    uint64_t seed = 12345;
    bool drawUi = true; // false: a headless run, which shows nothing
};

} // namespace testing_support
