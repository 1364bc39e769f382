#pragma once

// The bracket's slots: one seat of a group (nickname, avatar, "WON", the eliminated mark and the
// final's places), and the Dice cup's round-1 tile for a whole group of twenty.

#include <string>
#include <vector>

#include "core/caches/Player_Item.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "tournament/CupRow.h"

class Tournament_Item : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::ui::Text> TXT_WIN, TXT_NAME, TXT_1ST_2ND;
    engine::Ref<engine::ui::Image> IMG_MASK, IMG_PIC, IMG_KILL;
    // The slot's ground: marked while it holds the user, so the user's way through the cup reads
    // at a glance.
    engine::Ref<engine::ui::Image> IMG_FRAME;
    engine::ui::Sprite DefaultSprite;
    int Round = 1;
    // The badge that fills in the nickname and avatar as the caches deliver them.
    engine::Ref<Player_Item> badge;

    std::string Player_ID;

    void Set_Value(const std::string& id, bool isWinner, bool isProgress);

protected:
    explicit Tournament_Item(const tournament::CupRow& cupRow) : cupRow_(cupRow) {}

private:
    const tournament::CupRow& cupRow_;
};

namespace SNOOKER {
class Snooker_Tournament_Item final : public Tournament_Item {
public:
    Snooker_Tournament_Item() : Tournament_Item(tournament::kSnookerCup) {}
};
}  // namespace SNOOKER
namespace SOCCER {
class Soccer_Tournament_Item final : public Tournament_Item {
public:
    Soccer_Tournament_Item() : Tournament_Item(tournament::kSoccerCup) {}
};
}  // namespace SOCCER
namespace DICE {
class Dice_Tournament_Item final : public Tournament_Item {
public:
    Dice_Tournament_Item() : Tournament_Item(tournament::kDiceCup) {}
};

class Dice_Tournament_Group_Item final : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TXT_PlayerCount, TXT_YouLocation, TXT_WON;
    engine::Ref<engine::ui::Image> IMG_WON;
    std::string Winner_ID;

    void Set_Value(const std::vector<std::string>& Playerids, const std::string& Winner_Id);
    void Update() override;
};
}  // namespace DICE
namespace LUDO {
class Ludo_Tournament_Item final : public Tournament_Item {
public:
    Ludo_Tournament_Item() : Tournament_Item(tournament::kLudoCup) {}
};
}  // namespace LUDO

namespace tournament {
// The nickname the name cache holds for the player; with `ask`, an unknown ID is queued.
std::optional<std::string> CachedNickName(const std::string& playerId, bool ask);
// The avatar once both caches have it (queuing what is missing).
std::optional<engine::ui::Sprite> CachedAvatar(const std::string& playerId);
}  // namespace tournament
