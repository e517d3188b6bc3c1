#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// A text label in its rectangle. Glyphs are rasterised at the size they cover on the screen (the
// font size times the canvas's scale factor and the scale of any reference frame it sits in) and
// drawn pixel for pixel, so text stays sharp at any window size.
class Text : public Graphic {
    SKY_RECYCLABLE(Text)
    SKY_TYPE(Text, Graphic)
public:
    std::string text;
    int fontSize = 40; // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true; // break lines at the rectangle's width; else lines run over it
    bool bold = false;
    float lineSpacing = 1;

    void SetText(std::string value) { text = std::move(value); }

    // The size the text needs, in canvas units: the unbroken width, and the height when broken at
    // the rectangle's current width (layouts ask for these).
    float PreferredWidth() const;
    float PreferredHeight() const;

    // The laid-out glyphs in the screen pixels of the label's box (for drawing and tests).
    TextLayoutResult Layout(float canvasScale) const;

    void Populate(UiMesh& mesh) override;
    void Reflect(Reflector& r) override;

private:
    // The last layout and what it was made from: a label that does not change is laid out once.
    struct LayoutCache {
        std::string text;
        TextLayoutSettings settings;
        unsigned fonts = ~0u;
        TextLayoutResult result;
    };
    const TextLayoutResult& CachedLayout(float canvasScale) const;
    TextLayoutSettings Settings(float canvasScale) const;
    mutable LayoutCache m_Cache;

    float CanvasScale() const;
    int PixelSize(float canvasScale) const;
};

} // namespace engine
