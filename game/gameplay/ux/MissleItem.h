#pragma once
#include <string>

#include "engine/ui/Text.h"
#include "game/core/CoreBehaviour.h"

namespace skyace {

// One missile kind in the missile selection, shown only while some are free to mount.
class MissleItem : public CoreBehaviour {
    SKY_TYPE(MissleItem, CoreBehaviour)
public:
    void Initialize() override;
    // The item's toggle: switched on, it chooses this missile.
    void Select(bool value);
    const std::string& Missle() const { return m_Missle; }

    void Reflect(engine::Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("m_Missle", m_Missle);
        r.Field("m_CountField", m_CountField);
    }

private:
    std::string m_Missle;
    engine::Ref<engine::Text> m_CountField;
};

} // namespace skyace
