/*
 * Runs the friend page: it requests a player list from the backend, binds the reply to row
 * objects, and turns the ticked rows into a challenge. The keyword decides which list is loaded,
 * both on a search and on the timed refresh. Selection is kept by player id rather than by row, so
 * it survives a rebinding. Changes to the selection or the stake end in show_prize, which
 * recomputes the prize and whether the challenge controls are usable.
 */
#include "match/friends/Normal_Main_Friend.h"

#include <algorithm>

#include "core/ReplyTo.h"
#include "core/ShellCalls.h"
#include "match/challenge/InviteManager.h"
#include "match/friends/Normal_Main_FriendItem.h"
#include "match/rules/PrizeRules.h"
#include "platform/backend/Requests.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

engine::Ref<Normal_Main_Friend> Normal_Main_Friend::Instance;

namespace {

constexpr float kRefreshSeconds = 5;
constexpr float kNoticeSeconds = 3;

std::string Naira(int amount) { return "₦" + std::to_string(amount); }

// Without a client nothing is sent and onReply is not called, so callers must not wait for it. An
// empty attribute name sends the event without attributes.
void SendEvent(const char* key, const std::string& attribute, const std::string& value, backend::ReplyCallback onReply) {
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    backend::LogEventRequest request(*client);
    request.SetEventKey(key);
    if (!attribute.empty()) request.SetEventAttribute(attribute, value);
    request.Send(std::move(onReply));
}

// Rows already marked for destruction can still be children of the container. Skipping them keeps
// manage_list from counting them and Bind from filling a row that is about to vanish.
std::vector<Normal_Main_FriendItem*> Rows(engine::GameObject& container) {
    std::vector<Normal_Main_FriendItem*> rows;
    for (std::size_t i = 0; i < container.childCount(); ++i) {
        engine::GameObject* child = container.GetChild(i);
        if (child->IsBeingDestroyed()) continue;
        if (auto* row = child->GetComponent<Normal_Main_FriendItem>()) rows.push_back(row);
    }
    return rows;
}

}  // namespace

// An empty array gives an empty list, not nullopt, so a valid reply without players clears the
// page.
std::optional<std::vector<FriendRow>> ReadFriendRows(const backend::Data& scriptData, const std::string& key) {
    const auto& json = scriptData.Json();
    auto list = json.find(key);
    if (list == json.end() || !list->is_array()) return std::nullopt;
    std::vector<FriendRow> rows;
    for (const auto& row : *list) {
        if (!row.is_object()) return std::nullopt;
        auto id = row.find("PlayerID"), nick = row.find("NickName"), online = row.find("Online");
        if (id == row.end() || !id->is_string() || nick == row.end() || !nick->is_string() || online == row.end() ||
            !online->is_boolean())
            return std::nullopt;
        rows.push_back({id->get<std::string>(), nick->get<std::string>(), online->get<bool>()});
    }
    return rows;
}

// Offline Ada, online Zoe and online Ben become Ben, Zoe, Ada. The sort is stable, so friends with
// equal nicknames keep the order of the reply. Nicknames compare by character code, which puts
// "Zoe" before "ada".
void OrderFriends(std::vector<FriendRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const FriendRow& a, const FriendRow& b) {
        if (a.Online != b.Online) return a.Online;
        return a.NickName < b.NickName;
    });
}

bool ChallengeCountOffered(GAME_NAME game, int selected) {
    // The user plays too: 3 selected friends make 4 players, which Whot, Dice and Ludo offer but
    // Snooker and Soccer do not. With nobody selected the count is 1, which no game offers.
    const int players = selected + 1;
    if (Global::GameMode == GAME_MODE::CHAMPIONSHIP) return players == 2;
    switch (game) {
        case GAME_NAME::WHOT:
        case GAME_NAME::DICE: return players == 2 || players == 4 || players == 6;
        case GAME_NAME::LUDO: return players == 2 || players == 4;
        case GAME_NAME::SNOOKER:
        case GAME_NAME::SOCCER: return players == 2;
        case GAME_NAME::NONE:
        case GAME_NAME::DRAUGHTS: return false;
    }
    return false;
}

int FriendChallengePrize(int selected, int stake) { return prize::NetPrize(selected + 1, stake); }

void Normal_Main_Friend::Awake() { Instance = this; }

void Normal_Main_Friend::Start() {
    if (BTN_Search) BTN_Search->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { Search_OnlinePlayers(); });
    if (BTN_INC) BTN_INC->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { click_BetPlace_Inc(); });
    if (BTN_DEC) BTN_DEC->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { click_BetPlace_Dec(); });
    if (BTN_Challenge) BTN_Challenge->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { click_challenge(); });
}

void Normal_Main_Friend::OnEnable() {
    // A match scene holds two friend pages (normal and championship): the rows talk to the one shown.
    Instance = this;
    if (Input_SearchKey) Input_SearchKey->SetTextWithoutNotify("");
    keyword = "";
    time_count = 0;
    if (canvasGroup_PlaceBet) canvasGroup_PlaceBet->interactable = false;
    if (BTN_Challenge) BTN_Challenge->interactable = false;
    Global::MaxPlayers = 0;
    // Removes the rows of the last visit now, so they are not on show while the new list is on its
    // way. The stake index is not reset and keeps the last choice.
    manage_list(0);
    selectedPlayerIdList.clear();
    Show_Friends();
    show_prize();
}

void Normal_Main_Friend::Update() {
    time_count += engine::Time::deltaTime();
    if (time_count <= kRefreshSeconds) return;
    time_count = 0;
    // Goes by the keyword of the last search, not the text in the input field, so half-typed text
    // does not change the list.
    if (keyword.empty())
        Show_Friends();
    else
        Show_SearchPlayers();
}

void Normal_Main_Friend::Show_Friends() { SendEvent("PLAYER_FRIEND_LOAD", "", "", ReplyTo(*this, &Normal_Main_Friend::OnFriendList)); }

void Normal_Main_Friend::Show_SearchPlayers() {
    SendEvent("PLAYER_ONLINE_SEARCH", "SEARCH_KEY", keyword, ReplyTo(*this, &Normal_Main_Friend::OnSearch));
}

void Normal_Main_Friend::Search_OnlinePlayers() {
    // Restarts the refresh interval, so the timer does not send the same request again right after
    // this one.
    time_count = 0;
    keyword = Input_SearchKey ? Input_SearchKey->text() : "";
    selectedPlayerIdList.clear();
    if (keyword.empty())
        Show_Friends();
    else
        Show_SearchPlayers();
    show_prize();
}

void Normal_Main_Friend::OnFriendList(const backend::Reply& reply) {
    if (reply.HasErrors()) return shell::LogErrors(reply.GetErrors());
    auto rows = ReadFriendRows(reply.GetScriptData(), "RESULT");
    if (!rows) return engine::Log::Warning("friend list reply without a well-formed \"RESULT\"; list kept");
    // FriendIDS must be replaced before Bind, because each row looks its player up there to choose
    // between the add and remove buttons.
    FriendIDS.clear();
    for (const auto& row : *rows) FriendIDS.push_back(row.PlayerID);
    OrderFriends(*rows);
    Bind(*rows);
}

// Keeps the order of the reply and leaves FriendIDS alone, so a found player who is already a
// friend still gets the remove button.
void Normal_Main_Friend::OnSearch(const backend::Reply& reply) {
    if (reply.HasErrors()) return shell::LogErrors(reply.GetErrors());
    auto rows = ReadFriendRows(reply.GetScriptData(), "FriendsData");
    if (!rows) return engine::Log::Warning("player search reply without a well-formed \"FriendsData\"; list kept");
    Bind(*rows);
}

void Normal_Main_Friend::Bind(const std::vector<FriendRow>& rows) {
    manage_list(rows.size());
    if (!Panel_Content_Search) return;
    // Collected after manage_list so that newly created rows are included. The loop below checks
    // both sizes and does not rely on them being equal.
    auto items = Rows(*Panel_Content_Search);
    for (std::size_t i = 0; i < items.size() && i < rows.size(); ++i) {
        const FriendRow& row = rows[i];
        const bool selected = std::find(selectedPlayerIdList.begin(), selectedPlayerIdList.end(), row.PlayerID) !=
                              selectedPlayerIdList.end();
        items[i]->Set_Properties(row.PlayerID, row.NickName, row.Online, selected);
        if (auto& toggle = items[i]->Toggle_Select) {
            // Rows are reused for other players, so the listener holding the previous player's id
            // has to go first. The new one copies the id because the row list does not outlive the
            // binding.
            toggle->onValueChanged.RemoveAllListeners();
            toggle->onValueChanged.AddListener(engine::ui::OwnedBy(*this),
                                               [this, id = row.PlayerID](bool isOn) { Change_Select(id, isOn); });
        }
    }
}

// Brings the number of live rows to count. With 5 rows and a count of 3 it destroys rows 0 and 1;
// with 2 rows and a count of 5 it adds three. Writing the test as i + count avoids an unsigned
// subtraction that would wrap when count is the larger.
void Normal_Main_Friend::manage_list(std::size_t count) {
    if (!Panel_Content_Search) return;
    auto rows = Rows(*Panel_Content_Search);
    for (std::size_t i = 0; i + count < rows.size(); ++i) engine::Destroy(rows[i]->gameObject());
    for (std::size_t i = rows.size(); i < count; ++i) engine::Instantiate(Prefab_Friend, Panel_Content_Search.get());
}

// Sorts the caller's own list in place and returns that same list, not a copy.
std::vector<std::string>& Normal_Main_Friend::getOrderList(std::vector<std::string>& list) {
    std::sort(list.begin(), list.end());
    return list;
}

// Adding an id that is present or removing one that is absent changes nothing, so repeated calls
// are harmless.
void Normal_Main_Friend::Change_Select(const std::string& playerID, bool isOn) {
    auto at = std::find(selectedPlayerIdList.begin(), selectedPlayerIdList.end(), playerID);
    if (isOn && at == selectedPlayerIdList.end()) selectedPlayerIdList.push_back(playerID);
    if (!isOn && at != selectedPlayerIdList.end()) selectedPlayerIdList.erase(at);
    show_prize();
}

int Normal_Main_Friend::Stake() const {
    const auto& stakes = Global::BetPlaceList;
    if (stakes.empty()) return 0;
    // The clamp covers an index left outside the list. Raising the stake while the list is empty
    // gives min(0 + 1, -1) = -1, which reads as entry 0 once stakes exist.
    return stakes[static_cast<std::size_t>(std::clamp(index_betplace, 0, static_cast<int>(stakes.size()) - 1))];
}

void Normal_Main_Friend::show_prize() {
    // click_challenge puts the user's own id into the selection. It is taken out here so that the
    // count covers friends only.
    std::erase(selectedPlayerIdList, Global::UserId);
    const int count = static_cast<int>(selectedPlayerIdList.size());
    const int stake = Stake();
    const bool usable = ChallengeCountOffered(Global::GameName, count);
    if (canvasGroup_PlaceBet) canvasGroup_PlaceBet->interactable = usable;
    if (BTN_Challenge) BTN_Challenge->interactable = usable;
    if (TXT_PlaceBet) TXT_PlaceBet->text = Naira(stake);
    if (TXT_PRIZE) TXT_PRIZE->text = Naira(FriendChallengePrize(count, stake));
}

void Normal_Main_Friend::click_BetPlace_Inc() {
    index_betplace = std::min(index_betplace + 1, static_cast<int>(Global::BetPlaceList.size()) - 1);
    show_prize();
}

void Normal_Main_Friend::click_BetPlace_Dec() {
    index_betplace = std::max(index_betplace - 1, 0);
    show_prize();
}

// Puts the user at the front of the selection, so its size is the full player count: 3 friends
// give 4. A balance equal to the stake is enough. The user's id stays in the list until the next
// show_prize, and the search before the insert keeps a second click from adding it twice.
void Normal_Main_Friend::click_challenge() {
    if (selectedPlayerIdList.empty()) return shell::ShowNotification("Please Check Player", kNoticeSeconds);
    const int stake = Stake();
    if (Global::GetCoins() < stake) return shell::ShowNotification("Please Check your balance", kNoticeSeconds);
    if (std::find(selectedPlayerIdList.begin(), selectedPlayerIdList.end(), Global::UserId) == selectedPlayerIdList.end())
        selectedPlayerIdList.insert(selectedPlayerIdList.begin(), Global::UserId);
    if (!InviteManager::Instance) return;
    InviteManager::Instance->CreateCallengeRequest(selectedPlayerIdList, Global::GameName, stake,
                                                   static_cast<std::int32_t>(selectedPlayerIdList.size()));
}
