#include "game/repositories/MoneyStorage.h"

#include <algorithm>
#include <cstdint>

namespace skyace {

namespace {
int ClampToBalance(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, 0, INT32_MAX));
}
} // namespace

void MoneyStorage::SetSoftMoney(int value) {
    Data().SoftMoney = std::max(value, 0);
    AutoApply();
}

void MoneyStorage::SetHardMoney(int value) {
    Data().HardMoney = std::max(value, 0);
    AutoApply();
}

bool MoneyStorage::SoftDebit(int value) {
    if (value <= 0) return false;
    SetSoftMoney(ClampToBalance(int64_t{SoftMoney()} + value));
    return true;
}

bool MoneyStorage::SoftCredit(int value) {
    if (SoftMoney() < value) return false;
    // Computed wide: a negative amount (never a real price) must not overflow the balance.
    SetSoftMoney(ClampToBalance(int64_t{SoftMoney()} - value));
    return true;
}

} // namespace skyace
