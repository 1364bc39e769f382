#pragma once

// The Whot table's screen: the piles, the hands, the turn clock, the message dialog and pop-ups,
// the cards in flight and the shape chooser, and the hand-over to the shared in-game frame (menu,
// chat, profile and result screens). Every card is drawn in code: a face with its shape and
// number, or the back.

#include <string>
#include <vector>

#include "games/whot/rules/Whot_Cards.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class InGameFrame;

namespace Whot_Game {

// One drawn card; only the local hand's cards answer taps.
class Whot_Card : public engine::Component {
public:
    std::optional<Whot_CardInfo> CardInfo;
    bool IsFront = false;
    engine::Ref<engine::ui::Image> IMG;

    void SetCard(const Whot_CardInfo& card, bool isFront);
    void SetButton();
    void Click_Card();
};

// A card's size on the table, in canvas units.
inline constexpr float kCardWidth = 96;
inline constexpr float kCardHeight = 136;

// Where card i of n sits in a seat's fan and how far it turns, for a container W wide and a
// direction factor d (seats 3 and 4 mirror the others).
struct FanPlace {
    float x;
    float degrees;
};
FanPlace FanLayout(int i, int n, float width, float cardWidth, float d);
// The fixed tilt of a card on the played pile.
float PlayedTilt(const Whot_CardInfo& card);
// "20s" at the start of a turn, "05s" with 15.3 seconds used.
std::string ClockText(float seconds);

class Whot_GameViewManager : public engine::Component {
public:
    static inline engine::Ref<Whot_GameViewManager> Instance;

    // Set in the scene.
    engine::Ref<engine::GameObject> Canvas_GamePlay;
    InGameFrame* frame = nullptr;
    engine::Ref<engine::GameObject> MARKET_CONTENT;
    engine::Ref<engine::GameObject> PLAYED_CONTENT;
    engine::Ref<engine::GameObject> MARKET_CARD_POSITION;
    engine::Ref<engine::GameObject> PLAYED_CARD_POSITION;
    engine::Ref<engine::GameObject> FLY_LAYER;  // above the hands and piles
    engine::Ref<engine::ui::Text> TXT_MarketCards;
    engine::Ref<engine::ui::Image> IMG_PROGRESS;
    engine::Ref<engine::ui::Text> TXT_TIMECOUNT;
    engine::Ref<engine::GameObject> PANEL_DIALOG;
    engine::Ref<engine::ui::Text> TXT_MESSAGE;
    engine::Ref<engine::GameObject> IMG_POPUP;
    engine::Ref<engine::ui::Text> TXT_POPUP;
    engine::Ref<engine::GameObject> PANEL_SYMBOL;
    engine::ui::Vec2 TRAN_LEFT_HIDE{};
    engine::ui::Vec2 TRAN_LEFT_SHOW{};
    engine::Ref<engine::GameObject> ContentPanel_User;
    std::vector<engine::GameObject*> ContentPanel_Players;  // seats 1 to 5 at indices 1 to 5

    std::string PopUpKey;  // the pop-up last shown
    bool TickPlaying = false;

    void Awake() override;
    void Start() override;

    void Show_Loading();
    void Hide_Loading();
    void Refresh_MARKETCONTENT(const Whot_CardList& cards);
    void Refresh_PLAYEDCONTENT(const Whot_CardList& cards);
    void RefreshView_UserCards(const Whot_CardList& cards);
    void RefreshView_Players(const Whot_CardList& cards, bool isShowCard, int sitIndex);
    void SetTimeVal(float seconds);
    void Show_Dialog(const std::string& text);
    void Hide_Dialog();
    bool DialogShown() const;
    void Show_PopUp(const std::string& key);
    void Show_Symbol();
    void Hide_Symbol();
    void Click_Random();
    void EVENT_CLICK_SYMBOL(Whot_CardShap shape);
    void Show_WIN(int prize);
    void Show_LOST(const std::vector<std::string>& winners, const std::vector<int>& prizes);
    void Click_Menu();
    void Click_Chat();
    void Click_Emoji();
    void Hide_AllMenuChat();

    // A card flying in world space from one point to another; removed on arrival or by ClearFlights.
    engine::GameObject& FlyCard(const Whot_CardInfo& card, bool faceUp, engine::ui::Vec2 from, engine::ui::Vec2 to,
                                float seconds);
    void ClearFlights();

private:
    engine::Routine HidePopUp();
    engine::RoutineHandle routine_popup;
};

// Draws one card into a container: a face up card with its shape and number, or the back.
engine::GameObject& MakeCard(engine::GameObject& parent, const Whot_CardInfo& card, bool isFront);

}  // namespace Whot_Game
