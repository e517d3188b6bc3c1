#pragma once
#include "game/repositories/Storage.h"

namespace skyace {

// The player's balances as saved in MoneyStorage.save.
struct MoneyStorageData {
    static constexpr const char* TypeName = "StorageData";

    int SoftMoney = 0; // coins
    int HardMoney = 0; // stored, no screen uses it

    void Reflect(engine::Reflector& r) {
        r.Field("SoftMoney", SoftMoney);
        r.Field("HardMoney", HardMoney);
    }
    bool operator==(const MoneyStorageData&) const = default;
};

// Coins: added by rewards and videos, spent in the shop. Mind the names: SoftDebit adds to the
// player's coins, SoftCredit takes from them.
class MoneyStorage : public Storage<MoneyStorageData> {
    SKY_TYPE(MoneyStorage, Storage<MoneyStorageData>)
public:
    using StorageData = MoneyStorageData;

    int SoftMoney() const { return Data().SoftMoney; }
    // Negative values store 0.
    void SetSoftMoney(int value);
    int HardMoney() const { return Data().HardMoney; }
    void SetHardMoney(int value);

    // Adds coins; refuses zero and negative amounts. The balance stops at the largest int.
    bool SoftDebit(int value);
    // Spends coins when the balance covers them.
    bool SoftCredit(int value);
    // Whether a price can be paid.
    bool CheckCost(int value) const { return SoftMoney() >= value; }
};

} // namespace skyace
