#pragma once
#include <string>

#include "engine/ui/Text.h"
#include "game/core/CoreBehaviour.h"

namespace skyace {

// One missile kind in the missile choice: shows how many of it are free to mount and hides itself
// when none is. Its toggle chooses it.
class MissleItem : public CoreBehaviour {
    SKY_TYPE(MissleItem, CoreBehaviour)
public:
    std::string m_Missle; // part name, as the shop and the loadout know it
    Ref<Text> m_CountField;

    void Initialize() override;
    // Switched on: choose this missile for the open slot. Switched off: nothing.
    void Select(bool value);

    const std::string& Missle() const { return m_Missle; }
    int FreeCount() const { return m_Free; }

    void Reflect(Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("m_Missle", m_Missle);
        r.Field("m_CountField", m_CountField);
    }

private:
    int m_Free = 0;
};

} // namespace skyace
