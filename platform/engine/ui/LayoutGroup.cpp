/*
 * Feeds widget sizes into the layout arithmetic and writes the resulting rects back to the
 * children. RebuildLayouts makes two passes over the active tree: fitters take their preferred
 * size from the leaves up, then groups place their children from the root down. PreferredSizeOf
 * and the groups' Compute call each other, so the preferred size of a group covers nested groups.
 * Nothing is cached here, so each query computes the layout anew.
 */
#include "platform/engine/ui/LayoutGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

const LayoutElement* ElementOf(const GameObject& o) {
    const LayoutElement* e = o.GetComponent<LayoutElement>();
    return e && e->enabled() ? e : nullptr;
}

const LayoutGroup* GroupOf(const GameObject& o) {
    const LayoutGroup* g = o.GetComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}

// Compute and Apply match children to rects by index, so both must use this list, in this order
// and with the same exclusions.
std::vector<RectTransform*> LaidOutChildren(const GameObject& parent) {
    std::vector<RectTransform*> out;
    for (GameObject* child : parent.Children()) {
        if (!child->activeSelf()) continue;
        const LayoutElement* e = ElementOf(*child);
        if (e && e->ignoreLayout) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

std::vector<LayoutChild> ChildInputs(const std::vector<RectTransform*>& children) {
    std::vector<LayoutChild> out;
    for (const RectTransform* rt : children) {
        LayoutChild c{PreferredSizeOf(rt->gameObject())};
        if (const LayoutElement* e = ElementOf(rt->gameObject())) {
            // Negative shares count as 0, which keeps the total used for dividing spare room from
            // being reduced by them.
            c.flexible = {e->flexibleWidth > 0 ? e->flexibleWidth : 0, e->flexibleHeight > 0 ? e->flexibleHeight : 0};
        }
        out.push_back(c);
    }
    return out;
}

// Writes the rects a group computed (origin at the group's bottom-left) into its children.
void Apply(const RectTransform& group, const std::vector<RectTransform*>& children, const LayoutResult& result,
           bool controlWidth, bool controlHeight) {
    const Rect box = group.rect();
    for (std::size_t i = 0; i < children.size() && i < result.rects.size(); ++i) {
        RectTransform& child = *children[i];
        const Rect& r = result.rects[i];
        const Vec2 keep = child.size();
        // Both anchors go to the group's top-left corner before the size and position are set, so
        // the child's size no longer stretches with the group.
        child.anchorMin = {0, 1};
        child.anchorMax = {0, 1};
        child.SetSize({controlWidth ? r.width : keep.x, controlHeight ? r.height : keep.y});
        const Vec2 size = child.size();
        // The position is that of the child's pivot, measured from the group's pivot. With box.x
        // at -100, a child at r.x 10, 40 wide with pivot 0.5, goes to -100 + 10 + 20 = -70.
        child.SetLocalPosition({box.x + r.x + size.x * child.pivot.x, box.y + r.y + size.y * child.pivot.y});
    }
}

void FitSubtree(RectTransform& rt) {
    // Children come first because a fitter on this object may measure them, and their own fitters
    // can change their sizes.
    for (GameObject* child : rt.gameObject().Children()) {
        if (auto* c = child->GetComponent<RectTransform>(); c && child->activeSelf()) FitSubtree(*c);
    }
    const ContentSizeFitter* fitter = rt.GetComponent<ContentSizeFitter>();
    if (!fitter || !fitter->enabled()) return;
    const Vec2 preferred = PreferredSizeOf(rt.gameObject());
    const Vec2 current = rt.size();
    using Fit = ContentSizeFitter::FitMode;
    rt.SetSize({fitter->horizontalFit == Fit::PreferredSize ? preferred.x : current.x,
                fitter->verticalFit == Fit::PreferredSize ? preferred.y : current.y});
}

void PlaceSubtree(RectTransform& rt) {
    rt.Sync();
    // Runs before the descent, since placing may resize the children and a nested group lays out
    // within its own current size.
    if (auto* group = rt.GetComponent<LayoutGroup>(); group && group->enabled()) group->PlaceChildren();
    for (GameObject* child : rt.gameObject().Children()) {
        if (auto* c = child->GetComponent<RectTransform>(); c && child->activeSelf()) PlaceSubtree(*c);
    }
}

}  // namespace

// An enabled group decides first, then an enabled text, then the rect's current size. A layout
// element then overrides each axis separately, with negative meaning unset: a text of 80x24 with
// preferredWidth 120 and preferredHeight -1 gives 120x24.
Vec2 PreferredSizeOf(const GameObject& o) {
    Vec2 size;
    if (const LayoutGroup* g = GroupOf(o)) size = g->PreferredSize();
    else if (const Text* t = o.GetComponent<Text>(); t && t->enabled()) size = t->PreferredSize();
    else if (const RectTransform* rt = o.GetComponent<RectTransform>()) size = rt->size();
    if (const LayoutElement* e = ElementOf(o)) {
        if (e->preferredWidth >= 0) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0) size.y = e->preferredHeight;
    }
    return size;
}

LayoutResult HorizontalOrVerticalLayoutGroup::Compute() const {
    // Filled by position, so the order must follow the fields of LinearLayoutSettings; the
    // neighbouring bools would swap without a compile error.
    LinearLayoutSettings s{vertical_,          padding,           spacing,
                           childAlignment,     childControlWidth, childControlHeight,
                           childForceExpandWidth, childForceExpandHeight};
    const RectTransform* rt = GetComponent<RectTransform>();
    return LayOutLinear(s, rt ? rt->size() : Vec2{}, ChildInputs(LaidOutChildren(gameObject())));
}

void HorizontalOrVerticalLayoutGroup::PlaceChildren() {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Apply(*rt, LaidOutChildren(gameObject()), Compute(), childControlWidth, childControlHeight);
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const { return Compute().preferredSize; }

LayoutResult GridLayoutGroup::Compute() const {
    GridLayoutSettings s{padding, cellSize, spacing, childAlignment, constraint, constraintCount, fillColumnsFirst};
    const RectTransform* rt = GetComponent<RectTransform>();
    // Only the number of children matters here, as every cell has the same size. With a flexible
    // constraint the current container size sets the columns or rows, and so the preferred size
    // too.
    return LayOutGrid(s, rt ? rt->size() : Vec2{}, LaidOutChildren(gameObject()).size());
}

void GridLayoutGroup::PlaceChildren() {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Both axes are controlled: grid children take the cell size, whatever size they had.
    Apply(*rt, LaidOutChildren(gameObject()), Compute(), true, true);
}

Vec2 GridLayoutGroup::PreferredSize() const { return Compute().preferredSize; }

void RebuildLayouts(RectTransform& root) {
    // Fitting must come first, so that groups place their children within the fitted sizes.
    FitSubtree(root);
    PlaceSubtree(root);
}

}  // namespace engine::ui
