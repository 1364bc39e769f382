#pragma once

// The friend page of a game's normal-mode match screens: the player's friends (online first)
// or the players a keyword finds, refreshed every 5 seconds while shown; add, remove and buzz
// per row; and a challenge of 1, 3 or 5 online friends at a chosen stake, handed to
// InviteManager. The stake and challenge controls are usable only for a selection that makes
// a player count the current game offers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Global.h"
#include "platform/backend/Client.h"
#include "platform/backend/Data.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Selectable.h"

struct FriendRow {
    std::string PlayerID;
    std::string NickName;
    bool Online = false;
};

// A reply's list of friend rows; none when the list is missing or any row is malformed, so a
// bad reply leaves the page as it was.
std::optional<std::vector<FriendRow>> ReadFriendRows(const backend::Data& scriptData, const std::string& key);
// Online first, then offline; each group by nickname in ordinary text order.
void OrderFriends(std::vector<FriendRow>& rows);
// Whether the user and `selected` friends make a player count the game offers for a challenge.
bool ChallengeCountOffered(GAME_NAME game, int selected);
// The challenge's net prize for the user and `selected` friends; 0 for a count without one.
int FriendChallengePrize(int selected, int stake);

class Normal_Main_Friend : public engine::Component {
public:
    static engine::Ref<Normal_Main_Friend> Instance;

    // Set in the scene.
    engine::Ref<engine::ui::InputField> Input_SearchKey;
    engine::Ref<engine::GameObject> Panel_Content_Search;
    engine::Prefab Prefab_Friend;  // a row carrying Normal_Main_FriendItem
    engine::Ref<engine::ui::Text> TXT_PlaceBet;
    engine::Ref<engine::ui::Text> TXT_PRIZE;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup_PlaceBet;
    engine::Ref<engine::ui::Button> BTN_Search;
    engine::Ref<engine::ui::Button> BTN_INC;
    engine::Ref<engine::ui::Button> BTN_DEC;
    engine::Ref<engine::ui::Button> BTN_Challenge;

    std::vector<std::string> FriendIDS;
    std::string keyword;
    std::vector<std::string> selectedPlayerIdList;
    int index_betplace = 0;
    float time_count = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

    void Show_Friends();
    void Show_SearchPlayers();
    void Search_OnlinePlayers();
    void click_BetPlace_Inc();
    void click_BetPlace_Dec();
    void click_challenge();
    void Change_Select(const std::string& playerID, bool isOn);
    void manage_list(std::size_t count);
    static std::vector<std::string>& getOrderList(std::vector<std::string>& list);
    void Change_InputValue() {}
    void show_prize();

    void OnFriendList(const backend::Reply& reply);
    void OnSearch(const backend::Reply& reply);

private:
    int Stake() const;
    void Bind(const std::vector<FriendRow>& rows);
};
