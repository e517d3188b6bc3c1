/*
 * Declares a scene component through which game code reports level progress, kills, views,
 * purchases and adverts. It holds no data of its own: a call builds its event and hands it
 * straight to the engine's analytics service, which Awake has to have initialised.
 */
#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/sdk/Analytics.h"

namespace skyace {

// The game's analytics: turns game moments into events with fixed names.
class GAProvider : public engine::Component {
    SKY_TYPE(GAProvider, engine::Component)
public:
    void Awake() override;

    void LevelStart(int level);
    void LevelComplete(int level);
    void LevelFail(int level);
    void Kill(int kill);
    void View(const std::string& view);
    void Buy(const std::string& key);

    // Both strings are passed on unchanged and in this order.
    void AdInterstrialShow(const std::string& sdk, const std::string& view);
    void AdRewardShow(const std::string& sdk, const std::string& view);
    void AdBannerShow(const std::string& sdk, const std::string& view);
    void AdInterstrialClick(const std::string& sdk, const std::string& view);
    void AdRewardClick(const std::string& sdk, const std::string& view);
    void AdBannerClick(const std::string& sdk, const std::string& view);
    void AdInterstrialRequest(const std::string& sdk, const std::string& view);
    void AdRewardRequest(const std::string& sdk, const std::string& view);
    void AdBannerRequest(const std::string& sdk, const std::string& view);

    // "LEVEL_" and the level number with at least three digits.
    static std::string LevelName(int level);

private:
    // Looked up on every call and not kept, so no reference outlives the current engine.
    static engine::sdk::Analytics& Sdk();
};

} // namespace skyace
