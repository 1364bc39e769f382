#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ui/Geometry.h"

namespace engine::ui {

inline constexpr Vec2 kLandscape{1920, 1080};
inline constexpr Vec2 kPortrait{1080, 1920};

// The root of a widget tree drawn over the screen. Canvases draw and take the pointer in
// sorting order (higher on top); a nested canvas with overrideSorting keeps its own order.
// The scaler part maps the reference resolution onto the screen: the canvas measures
// screen / scaleFactor canvas units, scaleFactor blending the width and height ratios.
class Canvas : public engine::Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    int sortingOrder = 0;
    bool overrideSorting = false;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution = kLandscape;
    float matchWidthOrHeight = 0.5f;  // 0: follow the width, 1: follow the height
    float constantScaleFactor = 1;

    bool isRootCanvas() const;
    const Canvas* rootCanvas() const;
    float scaleFactor() const;
    Vec2 canvasSize() const;
    int EffectiveSortingOrder() const;

    // Widgets are laid out again every frame after LateUpdate of the app's components.
    void LateUpdate() override;
    // Syncs and lays out every canvas at once, as after a text change that must be measured now.
    static void ForceUpdateCanvases();
};

}  // namespace engine::ui
