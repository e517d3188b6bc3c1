#pragma once
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoreBehaviour.h"

namespace skyace {

// Every screen: fades its canvas group in when initialised and out when disposed, then destroys its
// scene object. Without a canvas group it shows at once and is destroyed at once.
class ViewBase : public CoreBehaviour {
    SKY_ABSTRACT_TYPE(ViewBase, CoreBehaviour)
public:
    static constexpr float FadeDuration = 0.25f;

    virtual bool IsLocked() const { return m_IsLocked; }
    engine::RectTransform* rectTransform() const { return GetComponent<engine::RectTransform>(); }

    void Awake() override;
    void Initialize() override;
    void Dispose() override;
    // Called when a modal over this view closes; views that must refresh then override it.
    virtual void Restore() {}

protected:
    void SetLocked(bool value) { m_IsLocked = value; }
    engine::Ref<engine::CanvasGroup> canvasGroup;

private:
    bool m_IsLocked = false;
};

} // namespace skyace
