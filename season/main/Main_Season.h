#pragma once

// The championship screens of a game's main scene: the mode page, the players page (online
// always two; practice against bots), the entry page (stake, prize and points), the
// insufficient-coins page, the search page with the championship's matchmaking ("CHAMPIONSHIP",
// or a friend challenge's instance ID, with "SeasonMode" in the match data) and the versus page
// that loads the game scene.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Client.h"
#include "platform/backend/Data.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PageSet.h"
#include "platform/engine/ui/Selectable.h"

class Player_Item;

class Main_SeasonController : public engine::Component {
public:
    static engine::Ref<Main_SeasonController> Instance;
    engine::Ref<engine::GameObject> Panel_Top, Panel_Bottom, Panel_Players, Panel_Entry, Panel_Search, Panel_Load, Panel_Rule,
        Panel_Mode, Panel_Friend, Panel_Profile, Panel_Setting, Panel_InsufficientCoins, Panel_More;

    Main_SeasonController();
    void Awake() override { Instance = this; }
    void OnEnable() override;
    void OnDisable() override { relay_.clear(); }

    void Show();
    void Show_Mode();
    void Show_Players();
    void Show_Practice();
    void Show_Entry();
    void Show_Search(const std::string& matchgroup);
    void Show_Load();
    void Show_Rule();
    void Show_Setting();
    void Show_Friend();
    void Show_Profile();
    void Show_Insufficient();
    void Show_More();
    void Show_BuyCoins();
    void GoToHome();

private:
    void Open(engine::Ref<engine::GameObject>& page, bool withBottom);
    std::vector<backend::MessageListeners::Subscription> relay_;
    engine::ui::PageSet pages_{&Panel_Top, &Panel_Bottom, &Panel_Players, &Panel_Entry, &Panel_Search, &Panel_Load, &Panel_Rule,
                               &Panel_Mode, &Panel_Friend, &Panel_Profile, &Panel_Setting, &Panel_InsufficientCoins, &Panel_More};
};

class Main_SeasonMode : public engine::Component {
public:
    engine::Ref<engine::ui::Button> BTN_BuyCoins, BTN_Friend, BTN_Profile, BTN_Play, BTN_Rule, BTN_More, BTN_Practice, BTN_Back;
    void Start() override;
};

class Main_SeasonPlayers : public engine::Component {
public:
    engine::Ref<engine::ui::Button> BTN_2, BTN_4, BTN_6, BTN_10, BTN_20, BTN_Tournament, BTN_Back;
    void Start() override;
    void OnEnable() override;
    void Click_Players(std::int32_t players, std::int32_t min_place);
};

class Main_SeasonEntry : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TXT_Place, TXT_Prize, TXT_Points;
    engine::Ref<engine::ui::Button> BTN_Back, BTN_Plus, BTN_Minus, BTN_Play;
    int index = 0, index_min = 0, index_max = 0;

    void Start() override;
    void Show();
    void process_entry();
    void Click_Inc();
    void Click_Dec();
    void Click_Play();
};

class Main_SeasonInsufficient : public engine::Component {
public:
    engine::Ref<engine::ui::Button> BTN_Buy;
    void Start() override;
};

// The versus page: the user and the opponent, the prize and both stakes; on the main scene it
// loads the game scene.
class Main_SeasonLoading : public engine::Component {
public:
    engine::Ref<Player_Item> PlayerItem_1, PlayerItem_2;
    engine::Ref<engine::ui::Text> TXT_Prize, TXT_Entry_1, TXT_Entry_2;
    void Show_Loading();
};

class Main_SeasonSearch : public engine::Component {
public:
    engine::Ref<Player_Item> PlayerItem_1, PlayerItem_2;
    engine::Ref<engine::ui::Text> TXT_Prize, TXT_Entry_1, TXT_Entry_2;
    engine::Ref<engine::ui::Button> BTN_Back;
    std::string matchShortCode;
    std::string matchGroup = "CHAMPIONSHIP";
    std::vector<std::string> PlayerNames, PlayerIds;
    std::vector<std::int32_t> PlayerPeerIds;
    std::optional<backend::Data> MatchMessage;

    void Start() override;
    void Show_Searching(const std::string& group);
    void MatchMakingRequest_Group(const std::string& group);
    void MatchMakingCancelRequest(const std::string& group);
    void Click_Back() { MatchMakingCancelRequest(matchGroup); }
    void OnMatchFoundMessage(const backend::Data& message);
    void OnMatchNotFoundMessage(const backend::Data&) { MatchMakingCancelRequest("CHAMPIONSHIP"); }
    void OnMatchUpdatedMessage(const backend::Data&) {}
    void SetGameInfo();

private:
    engine::Routine RequestAfter(float seconds, std::string group);
    void OnRequest(std::string code, std::string group, const backend::Reply& reply);
    void OnCancel(const backend::Reply& reply);
    engine::RoutineHandle routine_request;
};

namespace season {
// The match short code of a championship search: the game's name, "_" and the player count.
std::string SeasonShortCode();
// The championship request's match data.
protocol::Json SeasonMatchData();
}  // namespace season
