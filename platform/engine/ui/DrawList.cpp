#include "platform/engine/ui/DrawList.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x);
    const float y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->x + a->width, b.x + b.width);
    const float y1 = std::min(a->y + a->height, b.y + b.height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// What a node hands its children: each is placed, grouped and clipped from its parent's,
// so the walk costs one step per node rather than a climb to the root per graphic.
struct Inherited {
    std::optional<Rect> clip;
    std::optional<RectTransform::Placement> placement;  // none where the parent has no RectTransform
    GroupState group;
};

void Visit(const GameObject& node, const Inherited& from, std::vector<DrawItem>& out) {
    if (!node.activeInHierarchy()) return;
    Inherited here{from.clip, std::nullopt, EffectiveGroupUnder(node, from.group)};
    if (const RectTransform* rt = node.GetComponent<RectTransform>()) {
        here.placement = rt->PlaceUnder(from.placement ? &*from.placement : nullptr);
        const RectTransform::Placement& at = *here.placement;
        const std::array<Vec2, 4> corners = Corners(at.toWorld, at.rect);
        if (const RectMask* mask = node.GetComponent<RectMask>(); mask && mask->enabled()) {
            here.clip = Intersect(here.clip, Bounds(corners));
        }
        std::optional<int> sortingOrder;  // the same for every graphic of the node
        for (const Graphic* g : node.GetComponents<Graphic>()) {
            if (!g->enabled()) continue;
            if (!sortingOrder) {
                const Canvas* canvas = g->canvas();
                sortingOrder = canvas ? canvas->EffectiveSortingOrder() : 0;
            }
            out.push_back({g, corners, at.rect, at.toWorld, here.group.alpha, here.clip, here.group.blocksRaycasts, *sortingOrder,
                           static_cast<int>(out.size())});
        }
    }
    for (const GameObject* child : node.Children()) Visit(*child, here, out);
}

}  // namespace

std::vector<DrawItem> CollectDrawList() {
    std::vector<DrawItem> out;
    for (GameObject* root : SceneManager::GetRootGameObjects()) {
        for (const Canvas* canvas : root->GetComponentsInChildren<Canvas>()) {
            if (!canvas->isRootCanvas() || !canvas->enabled()) continue;
            // A root canvas is usually a root object; under one, it starts from its parent's.
            Inherited from;
            if (const GameObject* parent = canvas->gameObject().parent()) {
                from.group = EffectiveGroup(*parent);
                if (const RectTransform* prt = parent->GetComponent<RectTransform>()) {
                    from.placement = RectTransform::Placement{prt->rect(), prt->LocalToWorld()};
                }
            }
            Visit(canvas->gameObject(), from, out);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.sortingOrder < b.sortingOrder;
    });
    for (std::size_t i = 0; i < out.size(); ++i) out[i].depth = static_cast<int>(i);
    return out;
}

}  // namespace engine::ui
