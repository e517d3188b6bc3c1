/*
 * Switches toggles on and off and keeps the toggles of a group exclusive. Changes to one toggle go
 * through Set, which checks the group's rule, stores the state, has the group switch the others
 * off, then updates the graphic and raises the event. The group writes the other toggles' isOn
 * directly instead of calling Set, so the exchange does not recurse. Membership follows the
 * enabled state: toggles register in OnEnable and leave in OnDisable.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group.get()) old->UnregisterToggle(*this);
    group = Ref<ToggleGroup>(g);
    // A disabled toggle only stores the group; OnEnable registers it later. One that joins while
    // on wins over those already on.
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(*this);
        if (isOn) g->NotifyToggleOn(*this);
    }
}

void Toggle::Set(bool value, bool notify) {
    // Setting the current value raises no event, so a listener may write the same value back
    // without looping.
    if (isOn == value) return;
    ToggleGroup* g = group.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The last toggle on in a group that needs one stays on.
        if (!value && !g->allowSwitchOff) {
            bool othersOn = false;
            for (Toggle* t : g->ActiveToggles()) othersOn |= t != this;
            if (!othersOn) return;
        }
        // Stored before the others go off, so their listeners already see this toggle on. Their
        // false events come before this one's true event.
        isOn = value;
        if (value) g->NotifyToggleOn(*this, notify);
    } else {
        isOn = value;
    }
    ShowState();
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    // Raised before the flip, so handlers still read the old isOn.
    OnAnyClick().Raise(*this);
    SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.get()) g->RegisterToggle(*this);
    ShowState();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group.get()) g->UnregisterToggle(*this);
}

void Toggle::Start() { ShowState(); }

void Toggle::OnValidate() { onValueChanged.Validate("Toggle on '" + gameObject().name + "'"); }

void Toggle::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("isOn", isOn);
    r.Field("group", group);
    r.Field("graphic", graphic);
    r.Field("onValueChanged", onValueChanged.bindings);
}

// ---------------------------------------------------------------- group

void ToggleGroup::RegisterToggle(Toggle& t) {
    // SetGroup and OnEnable may both register the same toggle; a second entry would notify it
    // twice.
    for (auto& r : m_Toggles)
        if (r.get() == &t) return;
    m_Toggles.emplace_back(&t);
}

void ToggleGroup::UnregisterToggle(Toggle& t) {
    std::erase_if(m_Toggles, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : m_Toggles)
        if (Toggle* t = r.get(); t && t->isOn && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Listeners may enable, disable or regroup toggles, which changes m_Toggles, so the loop walks
    // a copy.
    std::vector<Ref<Toggle>> all = m_Toggles;
    for (auto& r : all) {
        Toggle* t = r.get();
        if (!t || t == &toggle || !t->isOn) continue;
        t->isOn = false;
        t->ShowState();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

// Bypasses Set, so it clears the group even when allowSwitchOff is false.
void ToggleGroup::SetAllTogglesOff(bool notify) {
    std::vector<Ref<Toggle>> all = m_Toggles;
    for (auto& r : all) {
        Toggle* t = r.get();
        if (!t || !t->isOn) continue;
        t->isOn = false;
        t->ShowState();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::EnsureValidState() {
    std::vector<Toggle*> on = ActiveToggles();
    if (!allowSwitchOff && on.empty()) {
        for (auto& r : m_Toggles)
            if (Toggle* t = r.get(); t && t->isActiveAndEnabled()) {
                // SetIsOn can run listeners that change m_Toggles, so the loop is left at once.
                t->SetIsOn(true);
                return;
            }
    }
    if (on.size() > 1) NotifyToggleOn(*on.front());
}

void ToggleGroup::Reflect(Reflector& r) { r.Field("allowSwitchOff", allowSwitchOff); }

} // namespace engine
