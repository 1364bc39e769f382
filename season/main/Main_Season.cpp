/*
 * Drives the championship screens from mode choice to the loading of the game scene. The
 * controller opens one page after another, and the pages call back into it through its static
 * Instance. Choices travel between pages in Global: player count, then stake, then the search
 * request that reads both. Backend match messages arrive at the controller, which passes them to
 * the search page. A found match is copied into Global and the game's match context before the
 * versus page opens, because that page and the game scene take over from there.
 */
#include "season/main/Main_Season.h"

#include <random>

#include "core/Backend_Manager.h"
#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/ReplyTo.h"
#include "core/ShellCalls.h"
#include "core/caches/Player_Item.h"
#include "match/challenge/InviteManager.h"
#include "match/contexts/MatchContextFields.h"
#include "match/contexts/Global_Dice.h"
#include "match/contexts/MatchContext.h"
#include "match/main/GameTraits.h"
#include "match/main/SearchPage.h"
#include "match/main/SearchRules.h"
#include "match/rules/PrizeRules.h"
#include "match/season/SeasonData.h"
#include "platform/backend/Matchmaking.h"
#include "platform/backend/Requests.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/TextFormat.h"
#include "protocol/Messages.h"
#include "season/SeasonUi.h"
#include "season/ingame/Game_Season.h"

namespace ui = engine::ui;
using season::view::Bind;
using season::view::Put;
using season::view::SetShown;

namespace season {

// Built afresh from Global on each call, so a cancel names the same search as its request only
// while GameName and MaxPlayers stay unchanged in between.
std::string SeasonShortCode() { return std::string(ToString(Global::GameName)) + "_" + std::to_string(Global::MaxPlayers); }

// The stake, player count and prize are read from Global at the moment of the call, so they must
// be final before the request is built.
protocol::Json SeasonMatchData() {
    match_main::MatchDataValues values{Global::BetPlace, std::to_string(ChampionshipPrize()), Global::MaxPlayers, "", 0, 0,
                                       std::string(ToString(Global::GameName))};
    protocol::Json data = match_main::MatchData(match_main::KeyOrder::BetEndWin, values);
    data["SeasonMode"] = true;
    return data;
}

}  // namespace season

namespace {

// Takes a member pointer so that buttons can name a page without holding the controller. Without
// an Instance the call does nothing.
void Controller(void (Main_SeasonController::*page)()) {
    if (Main_SeasonController::Instance) (Main_SeasonController::Instance.get()->*page)();
}

template <class Page>
Page* PageOf(const engine::Ref<engine::GameObject>& panel) {
    // Null both for an unset panel and for a panel lacking the component, so callers test the
    // result once.
    return panel ? panel->GetComponent<Page>() : nullptr;
}

std::string Prize() { return std::string(ui::kNaira) + std::to_string(season::ChampionshipPrize()); }

// Looks at the first two seats only, which is enough for a two-player match. With the lists [user,
// B] and [B, user] it gives B; with [user] alone or an empty list it gives an empty string.
std::string Opponent() {
    const auto& ids = Global::PlayerIdList;
    if (ids.empty()) return "";
    if (ids[0] != Global::UserId) return ids[0];
    return ids.size() > 1 ? ids[1] : "";
}

std::string PointsKey() { return std::string(ToString(Global::GameName)); }

}  // namespace

// ---- controller ----

engine::Ref<Main_SeasonController> Main_SeasonController::Instance;

Main_SeasonController::Main_SeasonController() { RegisterMessage("Show", [this] { Show(); }); }

// Listens only in a scene whose name contains "Main". The subscriptions live in relay_, which
// OnDisable clears, so enabling again does not deliver a message twice.
void Main_SeasonController::OnEnable() {
    backend::Client* client = shell::BackendClient();
    if (!client || engine::SceneManager::ActiveSceneName().find("Main") == std::string::npos) return;
    auto on = [this, client](const char* kind, void (Main_SeasonSearch::*handler)(const backend::Data&)) {
        // The search page is looked up when a message arrives, not when subscribing, so
        // Panel_Search may be set later. The handler runs whether or not that page is the open
        // one.
        relay_.push_back(client->Messages(kind).Add([this, kind, handler](const backend::Data& m) {
            engine::Log::Info(kind);
            if (auto* search = PageOf<Main_SeasonSearch>(Panel_Search)) (search->*handler)(m);
        }));
    };
    on(protocol::kMatchFoundMessage, &Main_SeasonSearch::OnMatchFoundMessage);
    on(protocol::kMatchUpdatedMessage, &Main_SeasonSearch::OnMatchUpdatedMessage);
    on(protocol::kMatchNotFoundMessage, &Main_SeasonSearch::OnMatchNotFoundMessage);
}

void Main_SeasonController::Open(engine::Ref<engine::GameObject>& page, bool withBottom) {
    if (withBottom)
        pages_.Open(page, Panel_Top, Panel_Bottom);
    else
        pages_.Open(page, Panel_Top);
}

// Starts the screens from a clean state, then may jump straight to a search. The order matters:
// the old match is wiped first, the mode page opens as the default, and a replay or friend
// challenge opens the search page over it.
void Main_SeasonController::Show() {
    Global::Set_Physics_Default();
    // Session details and seats of the previous match go before any page can read them; Opponent,
    // for one, would otherwise name the last opponent.
    Global::AccessToken = Global::MatchID = Global::HostURL = "";
    Global::PortNum = 0;
    Global::PlayerIdList = {};
    Global::PlayerNameList = {};
    Global::PlayerPeerIdList = {};
    ResetMatchContext(Global::GameName);
    if (Backend_Manager::Instance) Backend_Manager::Instance->RealTimeSession().Disconnect();
    Show_Mode();
    Show_Rule();
    season::Load_SeasonPlayerData(*this);
    // Show_Search clears both IsPlayAgain and IsFriendMode, so when both are set the replay wins
    // and the friend branch below is skipped.
    if (LoadSceneManager::IsPlayAgain) Show_Search("CHAMPIONSHIP");
    if (Global::IsFriendMode && InviteManager::Instance) {
        // The invite's player count and stake must be in Global before Show_Search, since the
        // prize text, short code and match data are derived from them. The challenge's instance ID
        // then serves as the match group.
        Global::MaxPlayers = InviteManager::Instance->MaxPlayers;
        Global::BetPlace = InviteManager::Instance->BetPlace;
        Show_Search(InviteManager::Instance->ChallengeInstanceID);
    }
}

void Main_SeasonController::Show_Mode() { Open(Panel_Mode, true); }

void Main_SeasonController::Show_Players() {
    // Set before the page opens, because Main_SeasonPlayers::OnEnable reads it to decide between
    // showing the counts and going straight on to the entry page.
    Global::IsMultiMode = true;
    Open(Panel_Players, true);
}

void Main_SeasonController::Show_Practice() {
    Global::IsMultiMode = false;
    // Practice is played without a stake, so a value left from an earlier online game is cleared.
    Global::BetPlace = 0;
    Open(Panel_Players, false);
}

void Main_SeasonController::Show_Entry() {
    Open(Panel_Entry, true);
    // The stake limits must be set before entry->Show(), which turns them into index bounds. They
    // replace the minimum that Click_Players stored.
    Global::MinPlace = 100;
    Global::MaxPlace = 50000;
    if (auto* entry = PageOf<Main_SeasonEntry>(Panel_Entry)) entry->Show();
}

// Both flags are one-shot: clearing them here keeps the next Show from starting the same search
// again.
void Main_SeasonController::Show_Search(const std::string& matchgroup) {
    LoadSceneManager::IsPlayAgain = false;
    Global::IsFriendMode = false;
    Open(Panel_Search, false);
    if (auto* search = PageOf<Main_SeasonSearch>(Panel_Search)) search->Show_Searching(matchgroup);
}

// Expects the seats in Global to be filled already, as SetGameInfo does before this page is asked
// for.
void Main_SeasonController::Show_Load() {
    Open(Panel_Load, false);
    if (auto* versus = PageOf<Main_SeasonLoading>(Panel_Load)) versus->Show_Loading();
}

void Main_SeasonController::Show_Rule() { shell::SetActive(Panel_Rule, true); }
void Main_SeasonController::Show_Setting() { shell::SetActive(Panel_Setting, true); }

void Main_SeasonController::Show_Friend() {
    if (!Global::FirstDeposit) return;
    pages_.Open(Panel_Friend);
}

void Main_SeasonController::Show_Profile() {
    pages_.Open(Panel_Profile);
    // The message is matched by name with a handler the component registered, as Season_Profile
    // does for "Show" in its constructor. Renaming either side breaks the link without a compile
    // error.
    if (Panel_Profile) Panel_Profile->SendMessage("Show");
}
void Main_SeasonController::Show_Insufficient() { pages_.Open(Panel_InsufficientCoins); }

void Main_SeasonController::Show_More() {
    pages_.Open(Panel_More);
    if (Panel_More) Panel_More->SendMessage("Show_More");
}

// Shares Panel_More with Show_More; the message sent decides which view the panel presents.
void Main_SeasonController::Show_BuyCoins() {
    pages_.Open(Panel_More);
    if (Panel_More) Panel_More->SendMessage("Show_BuyCoins");
}

void Main_SeasonController::GoToHome() { shell::LoadScene(scenes::kHome); }

// ---- pages ----

void Main_SeasonMode::Start() {
    // Each row ties a button to a controller page. The table holds pointers to the members, so the
    // references are read when Start runs.
    const std::pair<engine::Ref<ui::Button>*, void (Main_SeasonController::*)()> buttons[] = {
        {&BTN_BuyCoins, &Main_SeasonController::Show_BuyCoins}, {&BTN_Friend, &Main_SeasonController::Show_Friend},
        {&BTN_Profile, &Main_SeasonController::Show_Profile},   {&BTN_Play, &Main_SeasonController::Show_Players},
        {&BTN_Rule, &Main_SeasonController::Show_Rule},         {&BTN_More, &Main_SeasonController::Show_More},
        {&BTN_Practice, &Main_SeasonController::Show_Practice}, {&BTN_Back, &Main_SeasonController::GoToHome}};
    // The member pointer is copied into the lambda, because the table is gone once Start returns
    // while the click handlers live on.
    for (const auto& [button, page] : buttons) Bind(*this, *button, [page = page] { Controller(page); });
    SetShown(BTN_BuyCoins, Global::UserStatus != 6);
}

void Main_SeasonPlayers::Start() {
    const std::pair<engine::Ref<ui::Button>*, std::int32_t> counts[] = {{&BTN_2, 2},   {&BTN_4, 4},   {&BTN_6, 6},
                                                                         {&BTN_10, 10}, {&BTN_20, 20}, {&BTN_Tournament, 80}};
    // The count is copied into each handler for the same lifetime reason. All counts share the
    // minimum stake of 100.
    for (const auto& [button, players] : counts) Bind(*this, *button, [this, n = players] { Click_Players(n, 100); });
    Bind(*this, BTN_Back, [] { Controller(&Main_SeasonController::Show_Mode); });
}

void Main_SeasonPlayers::OnEnable() {
    // An online championship game always has two players.
    if (Global::IsMultiMode) return Click_Players(2, 100);
    // Only practice gets this far. The five smaller counts can be picked, while the tournament
    // button stays disabled.
    for (auto* button : {&BTN_2, &BTN_4, &BTN_6, &BTN_10, &BTN_20})
        if (*button) (*button)->interactable = true;
    if (BTN_Tournament) BTN_Tournament->interactable = false;
}

// Online play goes on to the entry page to choose a stake. Practice has none to choose, so it
// clears the seats of any earlier match and starts through the game's playPractice hook; a game
// without that hook starts nothing.
void Main_SeasonPlayers::Click_Players(std::int32_t players, std::int32_t min_place) {
    Global::MaxPlayers = players;
    Global::MinPlace = min_place;
    if (Global::IsMultiMode) return Controller(&Main_SeasonController::Show_Entry);
    const auto& traits = match_main::TraitsOf(Global::GameName);
    Global::PlayerIdList = {};
    Global::PlayerNameList = {};
    Global::PlayerPeerIdList = {};
    if (traits.playPractice) traits.playPractice(players);
}

void Main_SeasonEntry::Start() {
    Bind(*this, BTN_Back, [] { Controller(&Main_SeasonController::Show_Mode); });
    Bind(*this, BTN_Plus, [this] { Click_Inc(); });
    Bind(*this, BTN_Minus, [this] { Click_Dec(); });
    Bind(*this, BTN_Play, [this] { Click_Play(); });
}

void Main_SeasonEntry::Show() {
    // A game with no entry in the points maps counts as zero; find is used so that looking does
    // not insert one.
    const auto won = Global::PointsWon.find(PointsKey());
    const auto lost = Global::PointsLost.find(PointsKey());
    Put(TXT_Points, "Win: " + std::to_string(won == Global::PointsWon.end() ? 0 : won->second) + "pt   Lose: " +
                        std::to_string(lost == Global::PointsLost.end() ? 0 : lost->second) + "pt");
    // The starting stake depends on the player's coins, and process_entry then pulls it inside the
    // allowed range.
    index = prize::DefaultStakeIndex(Global::GetCoins());
    process_entry();
}

// Brings index back into range and redraws stake and prize, so the plus and minus handlers can
// step blindly. With index_max at 7, a plus at 7 makes 8, which is clamped to 7 again. A limit
// that is not itself a listed stake falls back to the matching end of the list.
void Main_SeasonEntry::process_entry() {
    const auto& stakes = prize::kStakeList;
    index_min = prize::StakeIndex(Global::MinPlace).value_or(0);
    index_max = prize::StakeIndex(Global::MaxPlace).value_or(static_cast<int>(stakes.size()) - 1);
    if (index >= static_cast<int>(stakes.size())) index = static_cast<int>(stakes.size()) - 1;
    index = std::clamp(index, index_min, index_max);
    const int stake = stakes[static_cast<std::size_t>(index)];
    Put(TXT_Place, std::string(ui::kNaira) + std::to_string(stake));
    Put(TXT_Prize, std::string(ui::kNaira) + std::to_string(prize::NetPrize(Global::MaxPlayers, stake)));
}

void Main_SeasonEntry::Click_Inc() {
    ++index;
    process_entry();
}

void Main_SeasonEntry::Click_Dec() {
    --index;
    process_entry();
}

// Indexes the stake list unchecked, relying on process_entry having clamped index. Coins equal to
// the stake are enough: 500 coins can enter at 500. BetPlace is written only after that check and
// before Show_Search, which displays and sends it.
void Main_SeasonEntry::Click_Play() {
    const int stake = prize::kStakeList[static_cast<std::size_t>(index)];
    if (Global::GetCoins() < stake) return Controller(&Main_SeasonController::Show_Insufficient);
    Global::BetPlace = stake;
    if (Main_SeasonController::Instance) Main_SeasonController::Instance->Show_Search("CHAMPIONSHIP");
}

void Main_SeasonInsufficient::Start() { Bind(*this, BTN_Buy, [] { Controller(&Main_SeasonController::Show_BuyCoins); }); }

void Main_SeasonLoading::Show_Loading() {
    if (PlayerItem_1) PlayerItem_1->SetPlayer(Global::UserId);
    // Depends on Global::PlayerIdList; with no second seat the item receives an empty ID.
    if (PlayerItem_2) PlayerItem_2->SetPlayer(Opponent());
    Put(TXT_Prize, Prize());
    Put(TXT_Entry_1, std::to_string(Global::BetPlace));
    Put(TXT_Entry_2, std::to_string(Global::BetPlace));
    if (engine::SceneManager::ActiveSceneName().find("Main") != std::string::npos && LoadSceneManager::Instance)
        LoadSceneManager::Instance->LoadGameScene();
}

// ---- search ----

void Main_SeasonSearch::Start() { Bind(*this, BTN_Back, [this] { Click_Back(); }); }

void Main_SeasonSearch::Show_Searching(const std::string& group) {
    Put(TXT_Prize, Prize());
    Put(TXT_Entry_1, std::to_string(Global::BetPlace));
    Put(TXT_Entry_2, std::to_string(Global::BetPlace));
    // OnCancel takes a stored message as proof of a found match, so one left from an earlier
    // search would keep the player from leaving this one.
    MatchMessage.reset();
    // Static, so the generator is seeded once and later searches continue its sequence. The
    // request then waits between two and four seconds.
    static std::mt19937 random{std::random_device{}()};
    const float delay = std::uniform_real_distribution<float>(2.0f, 4.0f)(random);
    // A new search replaces one still waiting for its delay.
    StopCoroutine(routine_request);
    routine_request = StartCoroutine(RequestAfter(delay, group));
}

// The group is taken by value because the coroutine resumes after the caller's string may have
// gone.
engine::Routine Main_SeasonSearch::RequestAfter(float seconds, std::string group) {
    co_await engine::WaitForSeconds{seconds};
    MatchMakingRequest_Group(group);
}

void Main_SeasonSearch::MatchMakingRequest_Group(const std::string& group) {
    const std::string code = season::SeasonShortCode();
    // Nothing is sent for a stake outside the list or a player count of zero or less.
    if (!prize::IsListedStake(Global::BetPlace) || Global::MaxPlayers <= 0) return;
    PlayerNames = {};
    PlayerIds = {};
    PlayerPeerIds = {};
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    // The stake goes out as the skill value. Code and group are also bound to the reply, so
    // OnRequest stores what this request used even if Global changes meanwhile.
    backend::MatchmakingRequest(*client)
        .SetMatchShortCode(code)
        .SetMatchGroup(group)
        .SetSkill(Global::BetPlace)
        .SetMatchData(season::SeasonMatchData())
        .Send(ReplyTo(*this, &Main_SeasonSearch::OnRequest, code, group));
}

void Main_SeasonSearch::OnRequest(std::string code, std::string group, const backend::Reply& reply) {
    if (reply.HasErrors()) {
        engine::Log::Warning(reply.GetErrors().ToJson());
        return MatchMakingCancelRequest(matchGroup);
    }
    // Stored only once the request is accepted; matchGroup is what Click_Back later cancels.
    matchShortCode = std::move(code);
    matchGroup = std::move(group);
    if (PlayerItem_1) PlayerItem_1->SetPlayer(Global::UserId);
}

void Main_SeasonSearch::MatchMakingCancelRequest(const std::string& group) {
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    backend::MatchmakingRequest(*client)
        .SetMatchShortCode(season::SeasonShortCode())
        .SetMatchGroup(group)
        .SetAction("cancel")
        .Send(ReplyTo(*this, &Main_SeasonSearch::OnCancel));
}

// Reached from the back button, a not-found message, a failed request and a rejected found match.
// Unless a match has been found meanwhile, a successful cancel stops the sound effect and returns
// to the entry page.
void Main_SeasonSearch::OnCancel(const backend::Reply& reply) {
    if (reply.HasErrors())
        engine::Log::Warning(reply.GetErrors().ToJson());
    else if (MatchMessage)
        return;  // a late back press cannot pull the player out of a found match
    if (CommonSoundManager::Instance) CommonSoundManager::Instance->Stop_Effect();
    Controller(&Main_SeasonController::Show_Entry);
}

void Main_SeasonSearch::OnMatchFoundMessage(const backend::Data& message) {
    const backend::MatchMessage found(message);
    auto participants = CheckedParticipants(found);
    if (!participants) {
        engine::Log::Error("A found match without the user among its players, or without its session: " + message.ToJson());
        return MatchMakingCancelRequest(matchGroup);
    }
    // Stored first, so that a cancel reply arriving from now on leaves the player in the match.
    MatchMessage = message;
    // The dereferences here rely on CheckedParticipants having refused a match without its session
    // details.
    Global::AccessToken = *found.GetAccessToken();
    Global::HostURL = *found.GetHost();
    Global::PortNum = *found.GetPort();
    Global::MatchID = *found.GetMatchId();
    // Names, IDs and peer IDs are parallel lists: one index means one player. They are ordered
    // together for that reason, and names start blank since only IDs and peer IDs are taken from
    // the participants.
    match_main::Seats seats;
    for (const auto& p : *participants) {
        seats.names.push_back("");
        seats.ids.push_back(p.id);
        seats.peers.push_back(static_cast<std::int32_t>(p.peerId));
    }
    match_main::OrderLists(seats);
    PlayerNames = std::move(seats.names);
    PlayerIds = std::move(seats.ids);
    PlayerPeerIds = std::move(seats.peers);
    // Must come before Show_Load, whose page reads the opponent from Global and may start loading
    // the game scene at once.
    SetGameInfo();
    Controller(&Main_SeasonController::Show_Load);
}

void Main_SeasonSearch::SetGameInfo() {
    Global::IsMultiMode = true;
    // The user's position in the ID list picks the peer ID: with IDs [A, user] and peers [1, 2],
    // UserPeerId becomes 2. If the user is not listed, the old value stays.
    const auto user = std::find(PlayerIds.begin(), PlayerIds.end(), Global::UserId);
    if (user != PlayerIds.end()) Global::UserPeerId = PlayerPeerIds[static_cast<std::size_t>(user - PlayerIds.begin())];
    Global::PlayerNameList = PlayerNames;
    Global::PlayerIdList = PlayerIds;
    Global::PlayerPeerIdList = PlayerPeerIds;
    const MatchContext context = ContextOf(Global::GameName);
    context.MatchMessage = MatchMessage;
    context.GameID = Global::MatchID;
    // The prize text holds one amount: one place is paid.
    if (Global::GameName == GAME_NAME::DICE) DICE::Global_Dice::Game_Count_Winner = 1;
    const auto& traits = match_main::TraitsOf(Global::GameName);
    // The hook runs with the message, match ID and seats already in place. GamePlayers is written
    // after it, so the searched player count replaces whatever the hook may have put there.
    if (traits.onHandOff) traits.onHandOff();
    context.GamePlayers = Global::MaxPlayers;
}
