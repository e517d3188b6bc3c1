#pragma once
#include "game/ui/components/DataValue.h"
#include "game/ui/components/IData.h"

namespace skyace {

// A screen of kind Base (view, modal, notification) opened with a value of type T. The value is stored
// once per kind and type: every Modal<int> reads back the last int given to any modal, while a
// View<int> keeps its own.
template <class Base, class T> class ScreenData : public Base, public IData<T> {
public:
    T Data() const { return s_Data; }
    void SetData(const T& data) override { s_Data = ApplyData(data); }
    bool IsDataApplied() const { return m_IsDataApplied; }

    void Initialize() override {
        Base::Initialize();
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
