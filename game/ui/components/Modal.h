#pragma once
#include "game/ui/components/DataValue.h"
#include "game/ui/components/IData.h"
#include "game/ui/components/ModalBase.h"

namespace skyace {

// A modal opened with a value. The value is stored once for all modals of the same T: every
// Modal<int> screen reads back the last int given to any of them.
template <class T> class Modal : public ModalBase, public IData<T> {
    SKY_ABSTRACT_TYPE(Modal, ModalBase)
public:
    T Data() const { return s_Data; }
    void SetData(const T& data) override { s_Data = ApplyData(data); }
    bool IsDataApplied() const { return m_IsDataApplied; }

    void Initialize() override {
        ModalBase::Initialize();
        if (!m_IsDataApplied && DataValue::IsSet(s_Data)) ApplyData(s_Data);
    }

protected:
    // Shows the value on the screen; overrides end with this version.
    virtual T ApplyData(T data) {
        m_IsDataApplied = true;
        return data;
    }
    void SetDataApplied(bool value) { m_IsDataApplied = value; }

private:
    static inline T s_Data{};
    bool m_IsDataApplied = false;
};

} // namespace skyace
