#pragma once

namespace skyace {

// A screen that is opened with a value of type T.
template <class T> class IData {
public:
    virtual ~IData() = default;
    virtual void SetData(const T& data) = 0;
};

} // namespace skyace
