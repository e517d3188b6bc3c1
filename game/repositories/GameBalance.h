#pragma once
#include <array>

namespace skyace {

// Stars and coins of a finished level.
struct LevelReward {
    int stars = 0;
    int coins = 0;
};

// The fixed reward tables. One instance for the run, made on first use.
class GameBalance {
public:
    static GameBalance& Instance();

    // Kills needed for star 1, 2, 3.
    const std::array<int, 3>& Stars() const { return m_Stars; }
    // Coin multiple that star 1, 2, 3 brings.
    const std::array<float, 3>& Multiples() const { return m_Multiples; }
    // Coins per kill, and the base reward of every finished level.
    float KillReward() const { return m_KillReward; }

    // The result screens' arithmetic, in single precision as they do it:
    // ceil(KillReward + (multiple * KillReward) * kills), multiple of the highest star earned or 1.
    LevelReward GetLevelReward(int kills) const;

private:
    std::array<int, 3> m_Stars{3, 6, 12};
    std::array<float, 3> m_Multiples{1.5f, 2.0f, 3.0f};
    float m_KillReward = 50.0f;
};

} // namespace skyace
