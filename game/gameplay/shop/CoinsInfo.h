#pragma once
#include "engine/ui/Text.h"
#include "game/core/CoreBehaviour.h"
#include "game/repositories/MoneyStorage.h"

namespace skyace {

// A label that always shows the coin balance: at once on initialisation, then on every change of
// the money storage while the label is active.
class CoinsInfo : public CoreBehaviour {
    SKY_TYPE(CoinsInfo, CoreBehaviour)
public:
    void Initialize() override;
    void ChangeHandler(MoneyStorage::StorageData& money);
    void OnEnable() override;
    void OnDisable() override;

    void Reflect(engine::Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("m_CoinsField", m_CoinsField);
    }
    void OnValidate() override;

private:
    engine::Ref<engine::Text> m_CoinsField;
    engine::Ref<MoneyStorage> m_Subscribed; // where ChangeHandler is listening
};

} // namespace skyace
