#pragma once
#include "engine/ui/Graphic.h"
#include "game/core/CoreBehaviour.h"

namespace skyace {

// The banner that tells the player the aircraft has left the battle and is being turned back; it
// pulses while the steering is taken over and hides once the aircraft is inside the field again.
class FieldEdgeWarning : public CoreBehaviour {
    SKY_TYPE(FieldEdgeWarning, CoreBehaviour)
public:
    Ref<GameObject> m_Banner;
    Ref<Graphic> m_Pulse; // its alpha pulses while shown
    float m_PulseRate = 5.0f; // radians per second

    void Initialize() override;
    void OnDisable() override;
    void UpdateHandler();
    bool IsShown() const;

    void Reflect(Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("m_Banner", m_Banner);
        r.Field("m_Pulse", m_Pulse);
        r.Field("m_PulseRate", m_PulseRate);
    }

private:
    float m_Clock = 0;
};

} // namespace skyace
