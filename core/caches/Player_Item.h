#pragma once

// A player badge: picture and nickname for one player ID, filled in from the name and avatar
// caches over the frames after it is bound.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"

class Player_Item : public engine::Component {
public:
    std::string PlayerID;
    engine::Ref<engine::ui::Image> IMG_Pic;
    engine::Ref<engine::ui::Text> TXT_Name;
    engine::ui::Sprite DefaultSprite;

    void SetPlayer(const std::string& playerId);
    void Update() override;
};

// Badges show no one for an empty seat (""), a seat without a player ("no") or a practice
// bot (an ID containing "bot"), in any letter case.
bool IsBadgeSkipped(const std::string& playerId);
