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

// Fills a player's nickname and picture from the name and avatar caches, asking each for what
// it lacks (the next frame's call shows what has arrived since).
void ShowCachedPlayer(const std::string& playerId, engine::ui::Text* name, engine::ui::Image* picture);
// Shows the avatar of an upload ID once the avatar cache holds it; true when shown.
bool ShowCachedAvatar(const std::string& imageId, engine::ui::Image* picture);

// Badges show no one for an empty seat (""), a seat without a player ("no") or a practice
// bot (an ID containing "bot"), in any letter case.
bool IsBadgeSkipped(const std::string& playerId);
