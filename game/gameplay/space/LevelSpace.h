#pragma once
#include <string>
#include <vector>

#include "game/core/WorldSpace.h"

namespace skyace {

class Level;

// The world root of the game scene: keeps the player's place in the sequence of levels in the
// preference store, loads one level template at a time as its child, advances through the sequence
// and tears the current level down.
class LevelSpace : public WorldSpace {
    SKY_TYPE(LevelSpace, WorldSpace)
public:
    LevelSpace() = default;
    LevelSpace(const LevelSpace& o) : WorldSpace(o), m_Levels(o.m_Levels) {}

    static constexpr const char* CurrentLevelKey = "CurrentLevel";
    static constexpr const char* LevelCountKey = "LevelCount";
    static constexpr const char* MaxLevelKey = "MaxLevel";

    void Awake() override;

    Level* LoadLevel(int level);
    Level* LoadLevel() { return LoadLevel(LevelIndex()); }
    void NextLevel();
    Level* Restart() { return LoadLevel(LevelIndex()); }
    void DestroyLevel();

    // Read from and written to the preference store on every access.
    int LevelIndex() const;
    void SetLevelIndex(int value);
    int LevelCount() const;
    void SetLevelCount(int value);
    int MaxLevel() const;
    void SetMaxLevel(int value);

    Level* CurrentLevel() const { return m_CurrentLevel.get(); }
    const std::vector<std::string>& Levels() const { return m_Levels; }
    void SetLevels(std::vector<std::string> levels) { m_Levels = std::move(levels); }

    void Reflect(Reflector& r) override;

private:
    int Count() const;

    std::vector<std::string> m_Levels;
    Ref<Level> m_CurrentLevel;
};

} // namespace skyace
