#pragma once
#include <memory>
#include <optional>
#include <type_traits>

namespace skyace::DataValue {

// Whether a stored screen value counts as given: a value type always does, a pointer or an empty
// optional only when it holds something.
template <class T> bool IsSet(const T& value) {
    if constexpr (std::is_pointer_v<T> || std::is_same_v<T, std::nullptr_t>) return value != nullptr;
    else if constexpr (requires { value.has_value(); }) return value.has_value();
    else if constexpr (requires { static_cast<bool>(value); value.get(); }) return static_cast<bool>(value);
    else return true;
}

} // namespace skyace::DataValue
