#pragma once
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
// fillOrigin per method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.

// A sprite (or plain colour) in its rectangle: stretched, nine-sliced, or partly filled (a bar
// filled from one side, or a clock-like sweep around the centre).
class Image : public Graphic {
    SKY_RECYCLABLE(Image)
    SKY_TYPE(Image, Graphic)
public:
    Sprite sprite; // a PNG by resource path or a built-in (see UiResources); none draws the colour alone
    ImageType imageType = ImageType::Simple; // "type" names the class in templates
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;      // sliced: draw the middle
    bool preserveAspect = false; // simple and filled: keep the sprite's proportions, centred
    float pixelsPerUnitMultiplier = 1; // sliced: border pixels per canvas unit

    void SetFillAmount(float v) { fillAmount = math::Clamp01(v); }
    // The sprite's size in pixels; (0, 0) without one. Layouts use it as the preferred size.
    Vector2 NativeSize() const;

    void Populate(UiMesh& mesh) override;
    void Reflect(Reflector& r) override;
};

} // namespace engine
