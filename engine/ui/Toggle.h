#pragma once
#include <vector>

#include "engine/scene/BindableEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off control: a click flips it and raises `onValueChanged` with the new state. `graphic`
// (a check mark) is shown while it is on. In a group, switching one on switches the others off.
class Toggle : public Selectable, public IPointerClickHandler {
    SKY_TYPE(Toggle, Selectable)
public:
    bool isOn = false;
    Ref<ToggleGroup> group;
    Ref<Graphic> graphic;
    BindableEvent<bool> onValueChanged;

    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnValidate() override;
    void Reflect(Reflector& r) override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowState();
};

// Keeps at most one of its toggles on (exactly one unless `allowSwitchOff`).
class ToggleGroup : public Component {
    SKY_TYPE(ToggleGroup, Component)
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    // Called by a toggle switching on: the others switch off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // With switching off not allowed, a group with none on gets its first toggle on; with several
    // on, only the first stays on.
    void EnsureValidState();

    void Start() override { EnsureValidState(); }
    void Reflect(Reflector& r) override;

private:
    std::vector<Ref<Toggle>> m_Toggles;
};

} // namespace engine
