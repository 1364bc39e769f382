#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/ui/Geometry.h"

// Placement of a rect in its parent by anchors and pivot, and the arithmetic of the layout
// groups. No widgets here: the widget layer feeds sizes in and writes the rects back.
namespace engine::ui {

struct Anchoring {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
};

struct Placement {
    Vec2 size;
    Vec2 pivotPosition;  // in the parent's local space (origin at the parent's pivot)
};

// A rect's own local rect: the pivot is the origin.
Rect LocalRect(Vec2 size, Vec2 pivot);

Placement Place(const Anchoring& a, const Rect& parentLocalRect);

// The anchored position that puts the pivot at `pivotPosition` of the parent's local space.
Vec2 AnchoredPositionFor(const Anchoring& a, const Rect& parentLocalRect, Vec2 pivotPosition);

// The sizeDelta that gives the rect `size` under its anchors.
Vec2 SizeDeltaFor(const Anchoring& a, const Rect& parentLocalRect, Vec2 size);

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Horizontal fraction (0 left .. 1 right) and fraction from the top (0 upper .. 1 lower).
Vec2 AlignmentFractions(TextAnchor anchor);

struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

struct LinearLayoutSettings {
    bool vertical = true;
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlWidth = false;
    bool controlHeight = false;
    bool forceExpandWidth = true;
    bool forceExpandHeight = true;
};

struct LayoutChild {
    Vec2 preferred;       // the size the child wants (its own size when the group does not size it)
    Vec2 flexible{0, 0};  // share of spare room it takes when the group sizes it
};

struct LayoutResult {
    std::vector<Rect> rects;  // each child's rect, origin at the container's bottom-left
    Vec2 preferredSize;       // what the container needs to hold its children at their size
};

LayoutResult LayOutLinear(const LinearLayoutSettings& s, Vec2 containerSize, const std::vector<LayoutChild>& children);

struct GridLayoutSettings {
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Padding padding;
    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    bool fillColumnsFirst = false;  // children fill a row at a time unless set
};

LayoutResult LayOutGrid(const GridLayoutSettings& s, Vec2 containerSize, std::size_t count);

}  // namespace engine::ui
