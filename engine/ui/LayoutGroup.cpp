/*
 * Sizes and places the children of rows, columns and grids, and fits a rectangle to its own
 * content. Work goes one axis at a time in two steps: the first gathers the children's wishes into
 * totals kept by SetLayoutInput, the second shares out the rectangle's real size and writes it
 * through SetChildAlongAxis. The totals must be fresh before the second step, because rows and
 * columns are shared out by them. Width has to be settled before height is calculated, since a
 * grid without a fixed count derives its rows from its width. Groups and fitters are registered
 * with LayoutPass between OnEnable and OnDisable.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Sets a size along one axis keeping the anchors, without placing anything (the rebuild places the
// whole subtree at its end).
void SizeAlongAxis(RectTransform& rt, int axis, float size) {
    RectTransform::Rect p = rt.ParentRect();
    // sizeDelta is what the size adds to the stretch between the anchors: with anchors 0 and 1 in
    // a parent 200 wide, a size of 150 is stored as -50.
    rt.sizeDelta[axis] = size - (rt.anchorMax[axis] - rt.anchorMin[axis]) * p.size()[axis];
}
} // namespace

void RectOffset::Reflect(Reflector& r) {
    r.Field("left", left);
    r.Field("right", right);
    r.Field("top", top);
    r.Field("bottom", bottom);
}

// ---------------------------------------------------------------- LayoutGroup

void LayoutGroup::OnEnable() { LayoutPass::Register(*this); }
void LayoutGroup::OnDisable() { LayoutPass::Unregister(*this); }

// Relies on a RectTransform being on the same object.
RectTransform& LayoutGroup::Rect() const { return *gameObject().GetComponent<RectTransform>(); }

// Refills one buffer owned by the group and returns a reference to it, so the next call on the
// same group overwrites the list a caller still holds. Children come in sibling order, without
// inactive ones, those with no RectTransform and those that opted out of the layout.
std::vector<RectTransform*>& LayoutGroup::RectChildren() const {
    std::vector<RectTransform*>& out = m_RectChildren;
    out.clear();
    const Transform& t = transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.GetChild(i).gameObject();
        if (!child.activeSelf()) continue;
        auto* rt = child.GetComponent<RectTransform>();
        if (rt && LayoutUtility::TakesPart(*rt)) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::SetLayoutInput(float min, float preferred, float flexible, int axis) {
    m_TotalMin[axis] = min;
    m_TotalPreferred[axis] = preferred;
    m_TotalFlexible[axis] = flexible;
}

// The alignment's value is read as a cell of a three by three table, row by row, giving 0, 0.5 or
// 1 per axis: value 5 is column 2 and row 1, so 1 across and 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Distance of the content from the left or top edge. In a width of 300 with 10 of padding on both
// sides, content of 180 leaves a surplus of 100; centred, it starts at 10 + 50 = 60. When the
// content is too large the surplus is negative, and any alignment but 0 moves the start back by
// its share.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = Rect().size()[axis];
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

// Pins the child to the parent's top left corner, so pos counts rightwards or downwards from there
// and sizeDelta is the size itself. A negative size keeps the child's own.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.anchorMin = Vector2(0, 1);
    child.anchorMax = Vector2(0, 1);
    if (size >= 0) child.sizeDelta[axis] = size;
    else size = child.sizeDelta[axis];
    // The anchored position is that of the pivot, and y points up, hence the signs: pos 10, size
    // 40 and pivot.y 0.5 give y = -10 - 20 = -30.
    if (axis == 0) child.anchoredPosition.x = pos + size * child.pivot.x;
    else child.anchoredPosition.y = -pos - size * (1 - child.pivot.y);
}

void LayoutGroup::Reflect(Reflector& r) {
    r.Field("padding", padding);
    r.Field("childAlignment", childAlignment);
}

// ---------------------------------------------------------------- rows and columns

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
    // A size the group doesn't control is fixed: minimum and preferred are both the child's
    // current size.
    if (!controlSize) {
        min = child.size()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // This holds for uncontrolled children too: their slot grows while they keep their size, and
    // SetChildrenAlongAxis aligns them inside it.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    // True when the axis runs across the arrangement: the width of a column or the height of a
    // row. Children then lie side by side on it, so the largest one counts rather than the sum.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = RectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, control, expand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after the last child as well. Three children of 50 with spacing 10 and
    // padding 10 in total come to 10 + 180 - 10 = 180; an empty group has no gap to take back and
    // stays at its padding.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInput(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = Rect().size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    auto& children = RectChildren();
    // Reversing the shared buffer is harmless to later calls, as RectChildren rebuilds it.
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    if (alongOtherAxis) {
        const float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, control, expand, min, preferred, flexible);
            // A flexible child may fill the inner space, another stops at its preferred size, and
            // neither goes below its minimum. With inner 80, min 20 and preferred 50 the results
            // are 80 and 50. The upper bounds are raised to min because std::clamp needs its
            // bounds in order.
            float required = std::clamp(inner, min, flexible > 0 ? std::max(size, min) : std::max(preferred, min));
            float start = StartOffset(axis, required);
            if (control) SetChildAlongAxis(*child, axis, start, required);
            else SetChildAlongAxis(*child, axis, start + (required - child->size()[axis]) * alignment);
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0;
    const float surplus = size - preferredSize(axis);
    if (surplus > 0) {
        // With no child to take the surplus, the whole run is aligned as a block. preferredSize
        // includes the padding, which StartOffset adds again, so it is taken off first. Otherwise
        // the surplus is divided per flexible unit: 60 over children of 1 and 2 gives them 20 and
        // 40.
        if (flexibleSize(axis) == 0)
            pos = StartOffset(axis, preferredSize(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else flexibleMultiplier = surplus / flexibleSize(axis);
    }
    float minMaxLerp = 0;
    // How far the group is from its minimum to its preferred size. With totals of 100 and 200 and
    // a size of 150 this is 0.5, so a child of min 20 and preferred 60 gets 40. Equal totals would
    // divide by zero; 0 then stands for the minimum.
    if (minSize(axis) != preferredSize(axis))
        minMaxLerp = math::Clamp01((size - minSize(axis)) / (preferredSize(axis) - minSize(axis)));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, control, expand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        // An uncontrolled child is only moved within its slot; pos still advances by the slot, not
        // by the child's size.
        if (control) SetChildAlongAxis(*child, axis, pos, childSize);
        else SetChildAlongAxis(*child, axis, pos + (childSize - child->size()[axis]) * alignment);
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r.Field("spacing", spacing);
    r.Field("childForceExpandWidth", childForceExpandWidth);
    r.Field("childForceExpandHeight", childForceExpandHeight);
    r.Field("childControlWidth", childControlWidth);
    r.Field("childControlHeight", childControlHeight);
    r.Field("reverseArrangement", reverseArrangement);
}

// ---------------------------------------------------------------- grid

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    const int count = static_cast<int>(RectChildren().size());
    // At least 1, since it is used as a divisor below.
    const int n = std::max(1, constraintCount);
    if (axis == 0) {
        int minColumns, preferredColumns;
        if (constraint == Constraint::FixedColumnCount) minColumns = preferredColumns = n;
        else if (constraint == Constraint::FixedRowCount) minColumns = preferredColumns = (count + n - 1) / n;
        else {
            // Without a fixed count the grid can shrink to one column but prefers to be about
            // square: 10 children ask for 4 columns.
            minColumns = 1;
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        // Each column brings a gap, and the one after the last is taken off again. The flexible
        // size of -1 makes no claim on spare room: LayoutUtility turns it into 0 unless an element
        // sets one.
        SetLayoutInput(padding.horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x,
                       padding.horizontal() + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
    } else {
        int minRows;
        if (constraint == Constraint::FixedColumnCount) minRows = (count + n - 1) / n;
        else if (constraint == Constraint::FixedRowCount) minRows = n;
        else {
            // Reads the width the rectangle has now, so the horizontal layout must already have
            // been applied.
            float width = Rect().size().x;
            int columns = std::max(
                1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
            minRows = (count + columns - 1) / columns;
        }
        float space = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
        SetLayoutInput(space, space, -1, 1);
    }
}

void GridLayoutGroup::SetLayout(int axis) {
    const auto& children = RectChildren();
    const int count = static_cast<int>(children.size());
    if (axis == 0) { // sizes first; positions need both axes' counts
        for (RectTransform* child : children) {
            child->anchorMin = Vector2(0, 1);
            child->anchorMax = Vector2(0, 1);
            child->sizeDelta = cellSize;
        }
        return;
    }
    const Vector2 size = Rect().size();
    const int n = std::max(1, constraintCount);
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = n;
        if (count > cellsX) cellsY = (count + cellsX - 1) / cellsX;
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = n;
        if (count > cellsY) cellsX = (count + cellsY - 1) / cellsY;
    } else {
        auto fit = [](float avail, float cell, float gap) {
            if (cell + gap <= 0) return INT_MAX;
            // The gap is added to the space because n cells have only n - 1 gaps: 320 with cells
            // of 100 and gaps of 10 is 330 / 110 = 3. The small extra keeps rounding from losing a
            // cell that fits exactly.
            return std::max(1, static_cast<int>(std::floor((avail + gap + 0.001f) / (cell + gap))));
        };
        cellsX = fit(size.x - padding.horizontal(), cellSize.x, spacing.x);
        cellsY = fit(size.y - padding.vertical(), cellSize.y, spacing.y);
    }
    // The corner's value splits in two: remainder 1 mirrors the columns, quotient 1 the rows, and
    // 3 does both.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        // Number of children placed before wrapping to the next line. The actual counts are
        // limited by the number of children, so that a part-filled grid is aligned by the cells it
        // uses: 3 children with room for 5 columns make a block 3 wide.
        perMainAxis = cellsX;
        actualX = std::clamp(cellsX, 1, std::max(1, count));
        actualY = std::clamp(cellsY, 1, std::max(1, (count + perMainAxis - 1) / perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, count));
        actualX = std::clamp(cellsX, 1, std::max(1, (count + perMainAxis - 1) / perMainAxis));
    }
    const Vector2 required(actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y);
    const Vector2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int x, y;
        // With 3 to a line, child 3 lands at x 0, y 1; if the columns are mirrored in a block 3
        // wide, x becomes 2.
        if (startAxis == Axis::Horizontal) x = i % perMainAxis, y = i / perMainAxis;
        else x = i / perMainAxis, y = i % perMainAxis;
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

void GridLayoutGroup::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r.Field("cellSize", cellSize);
    r.Field("spacing", spacing);
    r.Field("startCorner", startCorner);
    r.Field("startAxis", startAxis);
    r.Field("constraint", constraint);
    r.Field("constraintCount", constraintCount);
}

// ---------------------------------------------------------------- fitter

void ContentSizeFitter::SetLayout(int axis) {
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) return;
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    SizeAlongAxis(*rt, axis, size);
}

void ContentSizeFitter::OnEnable() { LayoutPass::Register(*this); }
void ContentSizeFitter::OnDisable() { LayoutPass::Unregister(*this); }

void ContentSizeFitter::Reflect(Reflector& r) {
    r.Field("horizontalFit", horizontalFit);
    r.Field("verticalFit", verticalFit);
}

} // namespace engine
