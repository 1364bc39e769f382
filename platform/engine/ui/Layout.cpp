/*
 * Computes rects from anchors, and child rects for linear and grid groups, from plain values with
 * no stored state. The group functions work from the container's top-left with y down, because
 * padding and alignment count from the top, and convert each finished rect to y up through
 * FromTop. The linear layout is written once for a main and a cross axis, which Get, Set and Pads
 * map to x or y.
 */
#include "platform/engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// Start and end padding along an axis, the vertical one counted from the top.
std::pair<float, float> Pads(const Padding& p, int axis) {
    return axis == 0 ? std::pair{p.left, p.right} : std::pair{p.top, p.bottom};
}

// Converts a rect measured from the container's top-left (y down) to the y-up frame.
Rect FromTop(Vec2 pos, Vec2 size, float containerHeight) {
    return {pos.x, containerHeight - pos.y - size.y, size.x, size.y};
}

}  // namespace

Rect LocalRect(Vec2 size, Vec2 pivot) { return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y}; }

Placement Place(const Anchoring& a, const Rect& parent) {
    const Vec2 minPt = parent.Min() + Mul(parent.Size(), a.anchorMin);
    const Vec2 maxPt = parent.Min() + Mul(parent.Size(), a.anchorMax);
    // Anchors that coincide make sizeDelta the size itself; spread anchors make it a difference
    // from the spanned part. Anchors 0 to 1 in a 200 wide parent with a sizeDelta of -20 give 180.
    const Vec2 size = Mul(a.anchorMax - a.anchorMin, parent.Size()) + a.sizeDelta;
    return {size, Lerp(minPt, maxPt, a.pivot) + a.anchoredPosition};
}

Vec2 AnchoredPositionFor(const Anchoring& a, const Rect& parent, Vec2 pivotPosition) {
    Anchoring zero = a;
    zero.anchoredPosition = {};
    // The anchored position is a plain addend in Place, so the position without it, subtracted
    // from the target, leaves exactly the offset needed.
    return pivotPosition - Place(zero, parent).pivotPosition;
}

Vec2 SizeDeltaFor(const Anchoring& a, const Rect& parent, Vec2 size) {
    return size - Mul(a.anchorMax - a.anchorMin, parent.Size());
}

Vec2 AlignmentFractions(TextAnchor anchor) {
    // Relies on the enum listing three columns per row from the top: LowerCenter is 7, so 7 % 3 =
    // 1 gives 0.5 across and 7 / 3 = 2 gives 1 down.
    const int i = static_cast<int>(anchor);
    return {static_cast<float>(i % 3) / 2.0f, static_cast<float>(i / 3) / 2.0f};
}

LayoutResult LayOutLinear(const LinearLayoutSettings& s, Vec2 container, const std::vector<LayoutChild>& children) {
    const int main = s.vertical ? 1 : 0;
    const int cross = 1 - main;
    const bool control[2] = {s.controlWidth, s.controlHeight};
    const bool expand[2] = {s.forceExpandWidth, s.forceExpandHeight};
    const Vec2 align = AlignmentFractions(s.childAlignment);
    const auto [mainStart, mainEnd] = Pads(s.padding, main);
    const auto [crossStart, crossEnd] = Pads(s.padding, cross);
    const float innerMain = Get(container, main) - mainStart - mainEnd;
    const float innerCross = Get(container, cross) - crossStart - crossEnd;
    const std::size_t n = children.size();

    LayoutResult out;
    float sum = 0;
    float crossMax = 0;
    float flexTotal = 0;
    std::vector<float> slot(n);
    std::vector<float> flex(n);
    for (std::size_t i = 0; i < n; ++i) {
        slot[i] = Get(children[i].preferred, main);
        // Forced expansion counts as a flexible share of at least 1, so children without a share
        // of their own still grow.
        flex[i] = std::max(Get(children[i].flexible, main), expand[main] ? 1.0f : 0.0f);
        sum += slot[i];
        flexTotal += flex[i];
        crossMax = std::max(crossMax, Get(children[i].preferred, cross));
    }
    // The test also keeps n - 1 from wrapping round when there are no children.
    const float spacingTotal = n > 1 ? s.spacing * static_cast<float>(n - 1) : 0;
    Set(out.preferredSize, main, mainStart + mainEnd + sum + spacingTotal);
    Set(out.preferredSize, cross, crossStart + crossEnd + crossMax);

    // Room left over is split by share: 310 wide with spacing 10, preferred 50 and 100 and shares
    // 1 and 2 leaves 150, so the slots become 100 and 200. When room is short, the slots keep
    // their preferred size and overflow.
    const float spare = innerMain - sum - spacingTotal;
    if (spare > 0 && flexTotal > 0) {
        for (std::size_t i = 0; i < n; ++i) slot[i] += spare * flex[i] / flexTotal;
    }
    float total = spacingTotal;
    for (float size : slot) total += size;
    const float alignMain = Get(align, main);
    const float alignCross = Get(align, cross);
    // Alignment moves the block only when the slots do not fill the inner space; with an overflow
    // the difference is negative and the block sticks out on the side away from the alignment.
    float pos = mainStart + (innerMain - total) * alignMain;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 pref = children[i].preferred;
        const float mainSize = control[main] ? slot[i] : Get(pref, main);
        float crossSize = Get(pref, cross);
        if (control[cross]) crossSize = expand[cross] ? innerCross : std::min(crossSize, innerCross);
        Vec2 topLeft;
        Vec2 size;
        // A child the group does not size keeps its preferred size and is aligned inside its slot,
        // which may be larger.
        Set(topLeft, main, pos + (slot[i] - mainSize) * alignMain);
        Set(topLeft, cross, crossStart + (innerCross - crossSize) * alignCross);
        Set(size, main, mainSize);
        Set(size, cross, crossSize);
        out.rects.push_back(FromTop(topLeft, size, container.y));
        pos += slot[i] + s.spacing;
    }
    return out;
}

LayoutResult LayOutGrid(const GridLayoutSettings& s, Vec2 container, std::size_t count) {
    using Constraint = GridLayoutSettings::Constraint;
    const float innerW = container.x - s.padding.left - s.padding.right;
    const float innerH = container.y - s.padding.top - s.padding.bottom;
    const int n = static_cast<int>(count);
    const int fixed = std::max(1, s.constraintCount);
    int cols = 1;
    int rows = 1;
    if (s.constraint == Constraint::FixedColumnCount) {
        cols = fixed;
        // Division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        rows = std::max(1, (n + cols - 1) / cols);
    } else if (s.constraint == Constraint::FixedRowCount) {
        rows = fixed;
        cols = std::max(1, (n + rows - 1) / rows);
    } else if (s.fillColumnsFirst) {
        rows = std::max(1, static_cast<int>(std::floor((innerH + s.spacing.y) / (s.cellSize.y + s.spacing.y))));
        cols = std::max(1, (n + rows - 1) / rows);
    } else {
        // A row has one gap fewer than cells, so adding one gap to the width lets each cell cost
        // cell plus spacing: 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3. At
        // least one column remains however narrow the container is.
        cols = std::max(1, static_cast<int>(std::floor((innerW + s.spacing.x) / (s.cellSize.x + s.spacing.x))));
        rows = std::max(1, (n + cols - 1) / cols);
    }
    const Vec2 block{cols * s.cellSize.x + (cols - 1) * s.spacing.x, rows * s.cellSize.y + (rows - 1) * s.spacing.y};
    const Vec2 align = AlignmentFractions(s.childAlignment);
    // The full block is aligned, not each line, so a partly filled last row or column begins where
    // the others do.
    const Vec2 origin{s.padding.left + (innerW - block.x) * align.x, s.padding.top + (innerH - block.y) * align.y};

    LayoutResult out;
    out.preferredSize = {s.padding.left + s.padding.right + block.x, s.padding.top + s.padding.bottom + block.y};
    for (int i = 0; i < n; ++i) {
        const int col = s.fillColumnsFirst ? i / rows : i % cols;
        const int row = s.fillColumnsFirst ? i % rows : i / cols;
        const Vec2 topLeft{origin.x + col * (s.cellSize.x + s.spacing.x), origin.y + row * (s.cellSize.y + s.spacing.y)};
        out.rects.push_back(FromTop(topLeft, s.cellSize, container.y));
    }
    return out;
}

}  // namespace engine::ui
