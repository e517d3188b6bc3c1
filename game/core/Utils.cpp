/*
 * Turns money amounts into short text and places world or viewport points on a canvas.
 * ShrinkWorker picks a scale for the amount and hands the quotient to Decimal, or hands the whole
 * number to Grouped; both read the separators held by Current, which SetSeparators and
 * UseLocaleSeparators replace for all later calls. WorldToCanvasPosition projects through a camera
 * and leaves the last step to ViewportToCanvasPosition.
 */
#include "game/core/Utils.h"

#include <cmath>
#include <cstdio>
#include <locale>
#include <stdexcept>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace skyace {
namespace {

struct Separators {
    char decimal = '.';
    std::string group = ",";
};

Separators FromLocale() {
    Separators s;
    try {
        std::locale user("");
        const auto& np = std::use_facet<std::numpunct<char>>(user);
        // An empty grouping means the locale does not group digits, so its thousands separator is
        // not taken and the default stays.
        if (!np.grouping().empty()) {
            s.decimal = np.decimal_point();
            s.group = std::string(1, np.thousands_sep());
        } else if (np.decimal_point() != '.') {
            s.decimal = np.decimal_point();
        }
    } catch (const std::exception&) {
        // No usable locale: keep the plain separators.
    }
    return s;
}

// Filled from the locale on first use and returned by reference, so that the setters can assign
// through it. There is no lock around later changes.
Separators& Current() {
    static Separators s = FromLocale();
    return s;
}

std::string Grouped(int64_t value) {
    const bool negative = value < 0;
    // Work on the magnitude as unsigned so the smallest value has one too.
    uint64_t magnitude = negative ? 0ull - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    int count = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        out.insert(out.begin(), digits[i]);
        // The test on i keeps a separator from landing before the first digit: 123456 gives
        // 123,456 and not ,123,456.
        if (++count % 3 == 0 && i > 0) out.insert(0, Current().group);
    }
    return negative ? "-" + out : out;
}

// The quotient taken to 15 significant digits, then rounded half away from zero to `decimals`
// places; trailing zeros and a lone separator dropped.
std::string Decimal(double quotient, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", quotient); // d.dddddddddddddde±XX: 15 significant digits
    std::string s(buf);
    size_t e = s.find('e');
    int exponent = std::stoi(s.substr(e + 1));
    std::string mantissa;
    // Copying digits alone drops the decimal point, whichever character snprintf wrote for it.
    for (size_t i = 0; i < e; ++i)
        if (s[i] >= '0' && s[i] <= '9') mantissa += s[i];
    // Integer digits = exponent + 1 (quotients here are at least 1).
    int intDigits = exponent + 1;
    int keep = intDigits + decimals;
    std::string digits = mantissa;
    if (static_cast<int>(digits.size()) < keep) digits.append(static_cast<size_t>(keep) - digits.size(), '0');
    // Rounding looks at decimal digits, not at the binary value: 1255 gives the quotient 1.255,
    // printed as 1.25500000000000, so the fourth digit is 5 and the result is 1.26 even if the
    // double lies just below.
    bool roundUp = static_cast<int>(digits.size()) > keep && digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (roundUp) {
        int i = keep - 1;
        while (i >= 0) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
                --i;
            } else {
                ++digits[static_cast<size_t>(i)];
                break;
            }
        }
        // Every kept digit was a 9 and has become 0, so the number grows by one integer digit:
        // 999.999 to one decimal goes from 9999 to 10000 and reads 1000.
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++intDigits;
        }
    }
    std::string intPart = digits.substr(0, static_cast<size_t>(intDigits));
    std::string fracPart = digits.substr(static_cast<size_t>(intDigits));
    while (!fracPart.empty() && fracPart.back() == '0') fracPart.pop_back();
    return fracPart.empty() ? intPart : intPart + Current().decimal + fracPart;
}

} // namespace

void Utils::SetSeparators(char decimalSeparator, std::string groupSeparator) {
    Current() = {decimalSeparator, std::move(groupSeparator)};
}

void Utils::UseLocaleSeparators() { Current() = FromLocale(); }

std::string Utils::ShrinkWorker(int64_t value) {
    struct Row {
        double atLeast;
        double divisor;
        int decimals;
        const char* suffix;
    };
    // Ordered from the largest threshold down, because the first row that fits wins. Each larger
    // row of a suffix trades a decimal for an integer digit: 12345 gives 12.35K, 123456 gives
    // 123.5K.
    static const Row rows[] = {
        {1e18, 1e18, 2, "Qi"}, {1e16, 1e15, 1, "Qa"}, {1e15, 1e15, 2, "Qa"}, {1e13, 1e12, 1, "T"},
        {1e12, 1e12, 2, "T"},  {1e10, 1e9, 1, "B"},   {1e9, 1e9, 2, "B"},    {1e8, 1e6, 1, "M"},
        {1e6, 1e6, 2, "M"},    {1e5, 1e3, 1, "K"},    {1e3, 1e3, 2, "K"},
    };
    const double v = static_cast<double>(value);
    for (const Row& row : rows)
        if (v >= row.atLeast) return Decimal(v / row.divisor, row.decimals) + row.suffix;
    // Negative amounts match no row and come out in full, so -5000000 reads -5,000,000 with the
    // default separators.
    return Grouped(value);
}

void Utils::UpdateLayout(engine::RectTransform& rectTransform) {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform);
}

engine::Vector3 Utils::WorldToCanvasPosition(engine::Canvas& canvas, engine::Vector3 worldPosition,
                                             engine::Camera* camera, bool useNormalizeViewPort) {
    if (!camera) camera = engine::Camera::Main();
    if (!camera) throw std::runtime_error("WorldToCanvasPosition: the scene has no camera");
    engine::Vector3 v = camera->WorldToViewportPoint(worldPosition);
    // Maps the camera's own 0 to 1 range onto the part of the screen it draws to: with an x offset
    // of 0.25 and a width of 0.5, x = 1 becomes 0.75.
    if (useNormalizeViewPort) {
        const engine::Vector4& r = camera->rect;
        v.x = v.x * r.z + r.x;
        v.y = v.y * r.w + r.y;
    }
    return ViewportToCanvasPosition(canvas, v);
}

engine::Vector3 Utils::ViewportToCanvasPosition(engine::Canvas& canvas, engine::Vector3 v) {
    engine::Vector2 s;
    if (auto* rt = canvas.gameObject().GetComponent<engine::RectTransform>()) s = rt->size();
    else s = engine::Canvas::ScreenSizeInCanvasUnits(&canvas);
    // Viewport coordinates start at a corner, canvas ones at the centre: on an 800 by 600 canvas
    // (1, 0) becomes (400, -300). Depth is dropped.
    return {(v.x - 0.5f) * s.x, (v.y - 0.5f) * s.y, 0.0f};
}

} // namespace skyace
