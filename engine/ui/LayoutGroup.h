#pragma once
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Reflector;
class RectTransform;

// Space kept free inside a layout group's rectangle, in canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    void Reflect(Reflector& r);
};

// Places and sizes the active children of its rectangle. A rebuild runs per axis: first every
// group, deepest first, sums up what its children ask for (CalculateLayoutInput); then every group,
// outermost first, places its children in its own size (SetLayout).
class LayoutGroup : public Component {
    SKY_ABSTRACT_TYPE(LayoutGroup, Component)
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void CalculateLayoutInput(int axis) = 0;
    virtual void SetLayout(int axis) = 0;

    void OnEnable() override;
    void OnDisable() override;

    float minSize(int axis) const { return m_TotalMin[axis]; }
    float preferredSize(int axis) const { return m_TotalPreferred[axis]; }
    float flexibleSize(int axis) const { return m_TotalFlexible[axis]; }

    void Reflect(Reflector& r) override;

protected:
    // The children that take part, in order; the list is reused, so it is valid until the next call.
    std::vector<RectTransform*>& RectChildren() const;
    RectTransform& Rect() const;
    void SetLayoutInput(float min, float preferred, float flexible, int axis);
    // 0 at the start of the axis (left, top), 1 at its end.
    float AlignmentOnAxis(int axis) const;
    // Where content of the given size (padding excluded) starts along the axis, from the left or top.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Puts a child at `pos` from the top-left along an axis, sized when `size` >= 0.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1);

private:
    mutable std::vector<RectTransform*> m_RectChildren;
    float m_TotalMin[2] = {0, 0};
    float m_TotalPreferred[2] = {0, 0};
    float m_TotalFlexible[2] = {0, 0};
};

// Children in a row or a column, with spacing; sizes taken from the children or given to them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    SKY_ABSTRACT_TYPE(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

    void Reflect(Reflector& r) override;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void ChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                    float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    SKY_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    SKY_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

// Children in equal cells, filled row by row (or column by column) from a corner.
class GridLayoutGroup : public LayoutGroup {
    SKY_TYPE(GridLayoutGroup, LayoutGroup)
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    void Reflect(Reflector& r) override;
};

// Sizes its own rectangle to what its content asks for, per axis.
class ContentSizeFitter : public Component {
    SKY_TYPE(ContentSizeFitter, Component)
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis);
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;
};

} // namespace engine
