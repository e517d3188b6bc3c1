#pragma once
#include "game/ui/components/DataValue.h"
#include "game/ui/components/IData.h"
#include "game/ui/components/ViewBase.h"

namespace skyace {

// A view opened with a value, stored once for all View<T> screens of the same T.
template <class T> class View : public ViewBase, public IData<T> {
    SKY_ABSTRACT_TYPE(View, ViewBase)
public:
    T Data() const { return s_Data; }
    void SetData(const T& data) override { s_Data = ApplyData(data); }
    bool IsDataApplied() const { return m_IsDataApplied; }

    void Initialize() override {
        ViewBase::Initialize();
        if (!m_IsDataApplied && DataValue::IsSet(s_Data)) ApplyData(s_Data);
    }

protected:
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
