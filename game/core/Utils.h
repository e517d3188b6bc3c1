#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
} // namespace engine

namespace skyace {

// Small shared operations: compact coin text, world/viewport points on a canvas, layout rebuild and
// a list used as a stack.
class Utils {
public:
    template <class T> static std::string ToMoneyFormat(T value) {
        return ShrinkWorker(static_cast<int64_t>(value));
    }
    // Compact money text: 1.23K, 123.5K, 1.25M...; below a thousand the number with group separators.
    static std::string ShrinkWorker(int64_t value);

    // The separators used by the money text. By default those of the user's locale; a locale that
    // defines none (the C locale) gives "." and ",".
    static void SetSeparators(char decimalSeparator, std::string groupSeparator);
    static void UseLocaleSeparators();

    static void UpdateLayout(engine::RectTransform& rectTransform);

    // A world point on the canvas, relative to its centre, in canvas units. Without a camera the
    // scene's main camera is used (an error when there is none).
    static engine::Vector3 WorldToCanvasPosition(engine::Canvas& canvas, engine::Vector3 worldPosition,
                                                 engine::Camera* camera = nullptr, bool useNormalizeViewPort = false);
    static engine::Vector3 ViewportToCanvasPosition(engine::Canvas& canvas, engine::Vector3 viewportPosition);

    template <class T> static bool Peek(const std::vector<T>& list, T& item) {
        item = T{};
        if (list.empty()) return false;
        item = list.back();
        return true;
    }
    template <class T> static T Pop(std::vector<T>& list) {
        if (list.empty()) return T{};
        T item = std::move(list.back());
        list.pop_back();
        return item;
    }
};

} // namespace skyace
