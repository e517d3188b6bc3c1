#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoreBehaviour.h"

namespace skyace {

// The banner that tells the player the aircraft has left the battle and is being turned back; it
// pulses while the steering is taken over and hides once the aircraft is inside the field again, or
// the battle is decided.
class FieldEdgeWarning : public CoreBehaviour {
    SKY_TYPE(FieldEdgeWarning, CoreBehaviour)
public:
    Ref<GameObject> m_Banner;
    Ref<Graphic> m_Pulse; // its alpha pulses while shown
    float m_PulseRate = 5.0f; // radians per second
    // A panel that may show where the banner stands (the first battle's hint about the arrows):
    // while it shows, the banner stands this far below it instead.
    Ref<RectTransform> m_StackUnder;
    float m_StackGap = 16;

    void Initialize() override;
    void OnDisable() override;
    void UpdateHandler();
    bool IsShown() const;

    void Reflect(Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("m_Banner", m_Banner);
        r.Field("m_Pulse", m_Pulse);
        r.Field("m_PulseRate", m_PulseRate);
        r.Field("m_StackUnder", m_StackUnder);
        r.Field("m_StackGap", m_StackGap);
    }

private:
    void Stack(GameObject& banner);

    float m_Clock = 0;
    Vector2 m_Rest{0}; // the banner's own place
};

} // namespace skyace
