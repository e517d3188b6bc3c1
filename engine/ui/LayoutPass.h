#pragma once
#include <vector>

namespace engine {

class Canvas;
class Component;
class RectTransform;

// The per-frame layout of a root canvas, as cheap as what changed. It leaves the canvas as a
// rebuild of everything under it would (every layout controller run, every rectangle placed),
// without walking the whole UI each frame:
// - the enabled layout controllers (layout groups, size fitters, reference frames) under the canvas
//   run every pass, in the order of a rebuild; a rectangle they change is placed again;
// - a rectangle placed by its own setters stays placed; one whose transform something else moved
//   or re-parented since its last placement is placed again;
// - a change of the canvas's own size places everything again.
class LayoutPass {
public:
    static void Run(Canvas& canvas, RectTransform& root, bool placeAll);

    // Controllers join while enabled in an active object.
    static void Register(Component& controller);
    static void Unregister(Component& controller);

    // A rectangle whose transform no longer sits where its last placement put it.
    static void NoteDisplaced(RectTransform& rect);
    static void ForgetDisplaced(RectTransform& rect);
    static bool AnyDisplaced() { return !Displaced().empty(); }

private:
    static std::vector<Component*>& Controllers();
    static std::vector<RectTransform*>& Displaced();
};

} // namespace engine
