#pragma once

// One seat of the Whot table: its player, hand, card count and turn highlight, the 20-second turn
// clock, the user's taps turned into moves (illegal ones refused with "FOUL"), the user's time out,
// and in practice the computer player's turn.

#include <string>

#include "games/whot/rules/Whot_Cards.h"
#include "match/ingame/ChatLine.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Graphic.h"

namespace Whot_Game {

class Whot_PlayerSystem : public engine::Component {
public:
    static constexpr float kTurnSeconds = 20;
    static constexpr float kTapGuardSeconds = 1;
    static constexpr float kComputerWait = 2;

    // Set in the scene.
    int SIT_INDEX = 0;
    engine::Ref<engine::ui::Image> IMG_OUT;      // the turn highlight, by its opacity
    engine::Ref<engine::GameObject> IMG_Crown;
    engine::Ref<engine::ui::Text> TXT_CARD_COUNT;
    engine::Ref<engine::ui::Text> TXT_PlayerName;
    engine::Ref<engine::ui::Image> IMG_PIC;
    engine::Ref<Game_ChatItem> Chat_Item;
    engine::Ref<engine::GameObject> CARD_TRANSFORM;  // where flying cards leave and reach the seat
    engine::Ref<engine::GameObject> OBJ_Reconnect;
    engine::Ref<engine::GameObject> OBJ_Disconnected;

    bool IsActive = true;
    std::string PlayerId;
    Whot_CardList PlayerCardList;
    bool IsPlay = false;
    float TimeCount = 0;

    void Update() override;

    void Reset_Cards(const Whot_CardList& cards);
    void RefreshView(bool isShowCard);
    void SetPlay(bool isTurn, float time);
    bool isExitCondition(const Whot_CardInfo& card) const;
    void Play_Card_User(const Whot_CardInfo& card);
    void Event_PICK_CARD();
    void Set_Winner();
    void Show_NameImg();
    // The card-count label at the end: the hand total.
    void ShowTotal(int total);

private:
    int PlayIndex() const;
    void Foul();
    engine::Routine ComputerTurn();

    engine::RoutineHandle computer_;
};

}  // namespace Whot_Game
