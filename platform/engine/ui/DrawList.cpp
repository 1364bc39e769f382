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

void Visit(const GameObject& node, std::optional<Rect> clip, std::vector<DrawItem>& out) {
    if (!node.activeInHierarchy()) return;
    const RectTransform* rt = node.GetComponent<RectTransform>();
    if (const RectMask* mask = node.GetComponent<RectMask>(); mask && mask->enabled() && rt) {
        clip = Intersect(clip, rt->WorldRect());
    }
    if (rt) {
        for (const Graphic* g : node.GetComponents<Graphic>()) {
            if (!g->enabled()) continue;
            const GroupState group = EffectiveGroup(node);
            const Canvas* canvas = g->canvas();
            out.push_back({g, rt->WorldCorners(), group.alpha, clip, group.blocksRaycasts,
                           canvas ? canvas->EffectiveSortingOrder() : 0, static_cast<int>(out.size())});
        }
    }
    for (const GameObject* child : node.Children()) Visit(*child, clip, out);
}

}  // namespace

std::vector<DrawItem> CollectDrawList() {
    std::vector<DrawItem> out;
    for (GameObject* root : SceneManager::GetRootGameObjects()) {
        for (const Canvas* canvas : root->GetComponentsInChildren<Canvas>()) {
            if (canvas->isRootCanvas() && canvas->enabled()) Visit(canvas->gameObject(), std::nullopt, out);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.sortingOrder < b.sortingOrder;
    });
    for (std::size_t i = 0; i < out.size(); ++i) out[i].depth = static_cast<int>(i);
    return out;
}

}  // namespace engine::ui
