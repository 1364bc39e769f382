#pragma once

// Carousel items that grow towards the middle of a scrolling list: `ModeItem` towards the
// screen's vertical centre line in a horizontal list, `ModeItem_Vertical` towards its
// horizontal centre line in a vertical one. Both start from the size the item has on its
// first frame and reach 1.5 times that size on the centre line.

#include "platform/engine/Component.h"
#include "platform/engine/ui/Geometry.h"

class ModeItem : public engine::Component {
public:
    engine::ui::Vec2 normalSize{200, 200};
    engine::ui::Vec2 zoomSize{320, 320};
    float screen_width = 0;

    void Start() override;
    void Update() override;
};

class ModeItem_Vertical : public engine::Component {
public:
    engine::ui::Vec2 normalSize{220, 220};
    engine::ui::Vec2 zoomSize{320, 320};

    void Start() override;
    void Update() override;
};
