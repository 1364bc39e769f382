#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ui/Layout.h"

namespace engine::ui {

class RectTransform;

// Overrides what a layout group reads of a child (-1: not overridden).
class LayoutElement : public engine::Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

// Base of the groups that place their active children (those not ignoring layout).
class LayoutGroup : public engine::Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now; RebuildLayouts calls it for every group of a tree.
    virtual void PlaceChildren() = 0;
    // The size the group needs for its children at their preferred sizes.
    virtual Vec2 PreferredSize() const = 0;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void PlaceChildren() override;
    Vec2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    LayoutResult Compute() const;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    using Constraint = GridLayoutSettings::Constraint;
    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    bool fillColumnsFirst = false;

    void PlaceChildren() override;
    Vec2 PreferredSize() const override;

private:
    LayoutResult Compute() const;
};

// Sizes its own rect to its preferred size (from its layout group, or its text).
class ContentSizeFitter : public engine::Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

// What a layout group reads as an object's preferred size.
Vec2 PreferredSizeOf(const GameObject& object);

// Fits and places a whole tree at once: fitters bottom-up, then groups top-down.
void RebuildLayouts(RectTransform& root);

struct LayoutRebuilder {
    static void ForceRebuildLayoutImmediate(RectTransform& root) { RebuildLayouts(root); }
};

}  // namespace engine::ui
