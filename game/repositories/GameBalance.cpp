/*
 * Turns a kill count into stars and coins using the fixed tables in the header.
 */
#include "game/repositories/GameBalance.h"

#include <cmath>
#include <cstdint>

#include "game/core/StaticInstances.h"

namespace skyace {

GameBalance& GameBalance::Instance() { return *StaticInstances::GetInstance<GameBalance>(); }

LevelReward GameBalance::GetLevelReward(int kills) const {
    LevelReward result;
    float multiple = 1.0f;
    // The thresholds ascend, so the last one passed sets the multiple. With 7 kills, 3 and 6 are
    // passed: two stars, multiple 2.0, and 50 + 2.0 * 50 * 7 = 750 coins.
    for (size_t i = 0; i < m_Stars.size(); ++i) {
        if (kills < m_Stars[i]) continue;
        multiple = m_Multiples[i];
        ++result.stars;
    }
    const float coins = std::ceil(m_KillReward + multiple * m_KillReward * static_cast<float>(kills));
    // A float past the int range has no defined conversion.
    if (coins >= 2147483648.0f) result.coins = INT32_MAX;
    else if (coins <= -2147483648.0f) result.coins = INT32_MIN;
    else result.coins = static_cast<int>(coins);
    return result;
}

} // namespace skyace
