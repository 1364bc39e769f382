/*
 * Derives a canvas's scale, size and order from its ancestors and the screen, and starts layout
 * from root canvases. Nothing is cached: each query walks up the parents again, so reparenting or
 * resizing shows at once. Nested canvases take their scale from the outermost one.
 */
#include "platform/engine/ui/Canvas.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"

namespace engine::ui {

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
        if (p->GetComponent<Canvas>()) return false;
    }
    return true;
}

const Canvas* Canvas::rootCanvas() const {
    // Keeps overwriting the result on the way up, so the outermost canvas wins.
    const Canvas* root = this;
    for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
        if (const Canvas* c = p->GetComponent<Canvas>()) root = c;
    }
    return root;
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor;
    // Guards the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float logWidth = std::log2(Screen::width() / referenceResolution.x);
    const float logHeight = std::log2(Screen::height() / referenceResolution.y);
    // Blending logarithms treats doubling and halving evenly. A 3840x1080 screen against 1920x1080
    // gives logs 1 and 0; at 0.5 the factor is 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

Vec2 Canvas::canvasSize() const {
    const float s = scaleFactor();
    return {Screen::width() / s, Screen::height() / s};
}

int Canvas::EffectiveSortingOrder() const {
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
        // Asks the nearest canvas above, which may defer in turn until one overrides or is the
        // root.
        if (const Canvas* c = p->GetComponent<Canvas>()) return c->EffectiveSortingOrder();
    }
    return sortingOrder;
}

void Canvas::LateUpdate() {
    if (!isRootCanvas()) return;
    if (auto* rt = GetComponent<RectTransform>()) RebuildLayouts(*rt);
}

void Canvas::ForceUpdateCanvases() {
    for (GameObject* root : SceneManager::GetRootGameObjects()) {
        // Searches whole trees, since a root canvas may sit under plain objects.
        for (Canvas* canvas : root->GetComponentsInChildren<Canvas>()) {
            if (!canvas->isRootCanvas()) continue;
            if (auto* rt = canvas->GetComponent<RectTransform>()) RebuildLayouts(*rt);
        }
    }
}

}  // namespace engine::ui
