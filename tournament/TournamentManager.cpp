/*
 * Runs a cup's bracket screen from the first load until a game starts or the user leaves.
 * StartTournament prepares the screen and begins a timed load; its reply goes to OnBracketReply,
 * which retries, gives up, or draws the bracket and looks for the user's next game. A game found
 * there leads to a matchmaking request, and the match-found message fills the player lists that
 * PlayGame passes on through Global and the match context. The flag isStopGetData is shared by
 * these steps: once it is set, a load still waiting ends without a request.
 */
#include "tournament/TournamentManager.h"

#include <algorithm>

#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/ReplyTo.h"
#include "core/ShellCalls.h"
#include "match/contexts/Global_Dice.h"
#include "match/contexts/Global_Soccer.h"
#include "match/contexts/MatchContext.h"
#include "match/main/SearchRules.h"
#include "platform/backend/Matchmaking.h"
#include "platform/backend/Requests.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "protocol/Messages.h"
#include "tournament/Tournament_WinnerManager.h"

namespace {
constexpr const char* kLoadFailed = "Error Server Call!!!, Please Check Your Network!!!";

// An unset reference is passed over, so callers need not know which labels a cup's scene has.
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->text = value;
}
bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

// The handlers capture this, so their subscriptions are kept in listeners_ and dropped in
// OnDisable. Without a client nothing is subscribed.
void TournamentManager::OnEnable() {
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    auto on = [this, client](const char* kind, void (TournamentManager::*handler)(const backend::Data&)) {
        listeners_.push_back(client->Messages(kind).Add([this, handler](const backend::Data& m) { (this->*handler)(m); }));
    };
    on(protocol::kMatchFoundMessage, &TournamentManager::OnMatchFoundMessage);
    on(protocol::kMatchUpdatedMessage, &TournamentManager::OnMatchUpdatedMessage);
    on(protocol::kMatchNotFoundMessage, &TournamentManager::OnMatchNotFoundMessage);
}

void TournamentManager::OnDisable() { listeners_.clear(); }

// Only a row with gameTypeIcons uses the two icons; a game type other than kick-off shows the
// penalty one.
void TournamentManager::Start() {
    if (!cupRow_.gameTypeIcons) return;
    const bool kickOff = SOCCER::Global_Soccer::GameType_Base == SOCCER::GAME_TYPE::KICKOFF;
    shell::SetActive(IMG_KickOff, kickOff);
    shell::SetActive(IMG_Penalty, !kickOff);
}

// The winner lines are written again each frame from winner_final and winner_quarter, so a nick
// name that reaches the cache late appears without another load.
void TournamentManager::Update() {
    if (cupRow_.finalLabels) Show_FinalWinner();
    if (cupRow_.ludoSlots) Show_QuarterWinner();
}

void TournamentManager::StartTournament() {
    if (cupRow_.resetMatch) cupRow_.resetMatch();
    if (cupRow_.resetsPhysics) Global::Set_Physics_Default();
    if (cupRow_.finalLabels) {
        SetText(TXT_FINAL_WIN_1, "");
        SetText(TXT_FINAL_WIN_2, "");
    }
    const auto [first, second] = tournament::PrizePair(cupRow_);
    SetText(TXT_PRIZE_1st, "1st - \xE2\x82\xA6" + std::to_string(first));
    SetText(TXT_PRIZE_2nd, "2nd - \xE2\x82\xA6" + std::to_string(second));
    // The form is first/second, for example 5000/500. MatchMakingRequest sends this text later, so
    // it has to be built before the first load can lead to a search.
    if (cupRow_.sendsWinAmounts) win_amounts = std::to_string(first) + "/" + std::to_string(second);
    if (cupRow_.ludoSlots) winner_quarter = {};
    // The empty list stands for round 0, which has no slots here, and keeps the index equal to the
    // round number. Show_Tournament refuses to draw unless there are four lists.
    roundItemList = {{}, {ITEMS_1_0, ITEMS_1_1, ITEMS_1_2, ITEMS_1_3}, {ITEMS_2_0, ITEMS_2_1}, {ITEMS_3_0}};
    // Must be cleared before StartLoad, or a flag left from an earlier run would end the load
    // after its wait.
    isStopGetData = false;
    StartLoad(cupRow_.firstLoadDelay);
    if (CommonCanvasManager::Instance) CommonCanvasManager::Instance->Hide_Loading();
}

// Stops the load that is still waiting before it starts the next, so retries do not pile up.
void TournamentManager::StartLoad(float timelimit) {
    StopCoroutine(routine_Get_TournamentData);
    routine_Get_TournamentData = StartCoroutine(Get_TournamentData(timelimit));
}

// Not stored in routine_Get_TournamentData, so it runs beside a load begun by StartLoad. It too
// ends without a request once isStopGetData is set.
void TournamentManager::ReloadBracket() { StartCoroutine(Get_TournamentData(0.3f)); }

engine::Routine TournamentManager::Get_TournamentData(float timelimit) {
    co_await engine::WaitForSeconds{timelimit};
    // Tested after the wait and not before it, because the final or a search can set the flag in
    // the meantime.
    if (isStopGetData) co_return;
    if (CommonCanvasManager::Instance) CommonCanvasManager::Instance->Show_Loading_Alpha();
    backend::Client* client = shell::BackendClient();
    if (!client) co_return;
    backend::LogEventRequest(*client)
        .SetEventKey(cupRow_.loadEvent)
        .SetEventAttribute("TournamentID", *ContextOf(cupRow_.game).TOURNAMENT_ID)
        .Send(ReplyTo(*this, &TournamentManager::OnBracketReply));
}

// Ends in one of three ways: an error is counted and retried until the limit sends the user to the
// main scene, an incomplete bracket is asked for again, and a complete one is drawn and acted on.
void TournamentManager::OnBracketReply(const backend::Reply& reply) {
    const MatchContext context = ContextOf(cupRow_.game);
    if (reply.HasErrors()) {
        shell::LogErrors(reply.GetErrors());
        // Counts errors since the last complete bracket, as the count goes back to 0 only at the
        // end of this method. Incomplete replies neither raise nor clear it.
        if (++Count_Recall_Load >= Global::COUNT_SERVER_RECALL) {
            StopCoroutine(routine_Get_TournamentData);
            shell::ShowNotification(kLoadFailed, 2);
            if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadMainScene();
            return;
        }
        return StartLoad(0.3f);
    }
    tournament::BracketReading reading = tournament::ReadBracket(reply.GetScriptData(), Global::UserId);
    roundList = std::move(reading.table);
    // Without an open group for the user, the context keeps the round and group it had.
    if (reading.ownGroup) {
        *context.TOURNAMENT_Round = reading.ownGroup->first;
        *context.TOURNAMENT_Group = reading.ownGroup->second;
    }
    if (reading.transactionId) context.TransactionID = *reading.transactionId;
    // Groups missing from later rounds do not matter here; they are drawn empty.
    if (!roundList.IsComplete()) {
        engine::Log::Info("No Enough Data");
        return StartLoad(0.3f);
    }
    // Drawing has to come before the check below: it sets isStopGetData when the final is decided,
    // and Check_Tournament_Local passes that on so that no game past round 1 is requested.
    Show_Tournament();
    // With TOURNAMENT_FOLLOW set the user gets the way back and no search is started.
    if (*context.TOURNAMENT_FOLLOW) shell::SetActive(BTN_BACK, true);
    else Check_Tournament_Local();
    if (CommonCanvasManager::Instance) CommonCanvasManager::Instance->Hide_Loading();
    Count_Recall_Load = 0;
    if (Backend_Manager::Instance) Backend_Manager::Instance->UpdatePlayerStatus("TOURNAMENT", "");
}

// Redraws the whole bracket from roundList and gathers what Update shows: the round-1 winners, the
// final's winner and that winner's seat. It also starts the winner screens and decides whether the
// back button appears.
void TournamentManager::Show_Tournament() {
    if (cupRow_.finalLabels) {
        SetText(TXT_FINAL_WIN_1, "");
        SetText(TXT_FINAL_WIN_2, "");
    }
    if (roundItemList.size() != 4) {
        engine::Log::Info("Check Logic!");
        return;
    }
    if (cupRow_.ludoSlots) winner_quarter = {};
    winner_final_index = 0;
    winner_final = "";
    bool userSeen = false;
    for (int round = 1; round <= 3; ++round) {
        for (int g = 0; g < tournament::kGroupsOfRound[round]; ++g) {
            const auto& entry = roundList.At(round, g);
            if (!entry) engine::Log::Info("No Data" + std::to_string(round) + "_" + std::to_string(g));
            // A group without a row is drawn as undecided, with blank seats.
            const std::string winner = entry ? entry->winner : "";
            const std::vector<std::string> ids = entry ? entry->participants : std::vector<std::string>{};
            if (cupRow_.groupTiles && round == 1) {
                if (static_cast<std::size_t>(g) < ITEM_QUARTER_GROUP_LIST.size() && ITEM_QUARTER_GROUP_LIST[g])
                    ITEM_QUARTER_GROUP_LIST[g]->Set_Value(ids, winner);
                // Skips the seat loop, and with it userSeen, so a user who appears only in the
                // round-1 tiles is given the back button at the end.
                continue;
            }
            bool userInGroup = false;
            const Slots& slots = roundItemList[round][static_cast<std::size_t>(g)];
            for (std::size_t k = 0; k < slots.size(); ++k) {
                // A group can have fewer participants than slots; the slots left over are cleared.
                const std::string id = k < ids.size() ? ids[k] : "";
                // The test for an empty ID is needed because an unfilled seat "" equals the winner
                // "" of an undecided group and would be drawn as having won.
                const bool isWinner = !id.empty() && id == winner;
                // Decided groups overwrite this in turn, and the final comes last. If the final is
                // undecided, an earlier round's index remains, but Show_FinalWinner returns on the
                // empty winner_final before reading it.
                if (isWinner) winner_final_index = static_cast<int>(k);
                if (slots[k]) slots[k]->Set_Value(id, isWinner, winner.empty());
                if (!id.empty() && id == Global::UserId) userInGroup = true;
            }
            userSeen = userSeen || userInGroup;
            // The user's group was won by someone else, so the user is out and may leave.
            if (userInGroup && !winner.empty() && winner != Global::UserId) shell::SetActive(BTN_BACK, true);
            if (round == 3) {
                winner_final = winner;
                if (!winner.empty()) {
                    isStopGetData = true;
                    // A final won by "no" falls to the second case, so a finalist then sees the
                    // runner-up screen. A user who was not in the final gets neither.
                    if (winner == Global::UserId) StartCoroutine(Show_FirstWinner());
                    else if (Contains(ids, Global::UserId)) StartCoroutine(Show_SecondWinner());
                }
            }
            if (round == 1 && cupRow_.ludoSlots) winner_quarter[static_cast<std::size_t>(g)] = winner;
        }
    }
    if (!userSeen) shell::SetActive(BTN_BACK, true);
}

void TournamentManager::Check_Tournament_Local() {
    const tournament::NextGame next = tournament::FindNextGame(roundList, Global::UserId, isStopGetData);
    if (next.kind == tournament::NextGame::Kind::Wait) return;
    // From here on a reload that is still waiting must not redraw the bracket or start a second
    // search.
    isStopGetData = true;
    if (next.kind == tournament::NextGame::Kind::Walkover) return;
    const MatchContext context = ContextOf(cupRow_.game);
    StopCoroutine(routine_matchMaking);
    // Takes the round and group from the context, where OnBracketReply put the user's open row.
    // Cup CUP1, round 2 and group 0 give the match group CUP1_2_0, and the group's players meet by
    // sending the same text.
    routine_matchMaking = StartCoroutine(MatchMakingRequest(
        cupRow_.shortCode,
        *context.TOURNAMENT_ID + "_" + std::to_string(*context.TOURNAMENT_Round) + "_" + std::to_string(*context.TOURNAMENT_Group)));
}

// Takes both strings by value, because the coroutine goes on after its wait, when the caller's
// temporaries are gone.
engine::Routine TournamentManager::MatchMakingRequest(std::string matchshortcode, std::string matchgroup) {
    co_await engine::WaitForSeconds{0.3f};
    const auto& stakes = Global::BetPlaceList;
    // Ends quietly when the stake is not one of the listed ones or there is no player count, so
    // neither reaches the server.
    if (std::find(stakes.begin(), stakes.end(), Global::BetPlace) == stakes.end() || Global::MaxPlayers <= 0) co_return;
    if (cupRow_.oneWinner) DICE::Global_Dice::Game_Count_Winner = 1;
    // Drops the players of an earlier match before a new one can be found.
    PlayerNames.clear();
    PlayerIds.clear();
    PlayerPeerIds.clear();
    const MatchContext context = ContextOf(cupRow_.game);
    protocol::Json data = match_main::MatchData(
        match_main::KeyOrder::BetWinEnd,
        {Global::BetPlace, win_amounts, Global::MaxPlayers, *context.TOURNAMENT_ID, *context.TOURNAMENT_Round,
         *context.TOURNAMENT_Group, std::string(ToString(Global::GameName))});
    if (!cupRow_.sendsWinAmounts) data.erase("WinAmounts");
    backend::Client* client = shell::BackendClient();
    if (!client) co_return;
    backend::MatchmakingRequest(*client)
        .SetMatchShortCode(matchshortcode)
        .SetMatchGroup(matchgroup)
        .SetSkill(Global::BetPlace)
        .SetMatchData(std::move(data))
        .Send(ReplyTo(*this, &TournamentManager::OnMatchMakingReply, matchshortcode, matchgroup));
}

// An error sends the same search again after MatchMakingRequest's own 0.3 second wait; tries are
// not counted here, unlike the bracket loads. A success does nothing more, since the match itself
// arrives as a message.
void TournamentManager::OnMatchMakingReply(std::string matchshortcode, std::string matchgroup, const backend::Reply& reply) {
    if (reply.HasErrors()) {
        engine::Log::Warning(reply.GetErrors().ToJson());
        StopCoroutine(routine_matchMaking);
        routine_matchMaking = StartCoroutine(MatchMakingRequest(std::move(matchshortcode), std::move(matchgroup)));
        return;
    }
    engine::Log::Info("Success MatchMakingRequest....");
}

void TournamentManager::OnMatchFoundMessage(const backend::Data& message) {
    const backend::MatchMessage found(message);
    std::vector<backend::MatchParticipant> participants;
    try {
        // Read into a local list first, so a malformed message leaves the player lists and Global
        // as they were.
        participants = found.GetParticipants();
    } catch (const backend::MalformedData& e) {
        engine::Log::Error(std::string("Malformed match-found message: ") + e.what());
        return;
    }
    // The four values are dereferenced below, so one that is missing ends the handling here.
    if (!found.GetAccessToken() || !found.GetHost() || !found.GetPort() || !found.GetMatchId()) {
        engine::Log::Error("A found match without its session: " + message.ToJson());
        return;
    }
    MatchMessage = message;
    Global::AccessToken = *found.GetAccessToken();
    Global::HostURL = *found.GetHost();
    Global::PortNum = *found.GetPort();
    Global::MatchID = *found.GetMatchId();
    PlayerNames.clear();
    PlayerIds.clear();
    PlayerPeerIds.clear();
    for (const auto& p : participants) {
        // The three lists are parallel: index i is the same player in each, so each gets an
        // element even though the name is not known yet.
        PlayerNames.push_back("");
        PlayerIds.push_back(p.id);
        PlayerPeerIds.push_back(static_cast<std::int32_t>(p.peerId));
    }
    // PlayGame takes the last peer ID as the highest, so the lists must be in order before it
    // runs.
    OrderLists();
    PlayGame();
}

// Replaces the IDs alone; a match-found message rebuilds all three lists together.
void TournamentManager::OnMatchUpdatedMessage(const backend::Data& message) {
    try {
        PlayerIds.clear();
        for (const auto& p : backend::MatchMessage(message).GetParticipants()) PlayerIds.push_back(p.id);
    } catch (const backend::MalformedData& e) {
        engine::Log::Warning(std::string("Malformed match update: ") + e.what());
    }
}

void TournamentManager::OnMatchNotFoundMessage(const backend::Data&) { engine::Log::Info("Match Not Found"); }

// Passes the three lists as one value, so they are reordered together and stay parallel.
void TournamentManager::OrderLists() {
    match_main::Seats seats{PlayerNames, PlayerIds, PlayerPeerIds};
    match_main::OrderLists(seats);
    PlayerNames = std::move(seats.names);
    PlayerIds = std::move(seats.ids);
    PlayerPeerIds = std::move(seats.peers);
}

void TournamentManager::PlayGame() {
    Global::IsMultiMode = true;
    const MatchContext context = ContextOf(cupRow_.game);
    // Counted before the missing members are added, because handOff and GamePlayers need the
    // number who really came.
    const std::size_t participants = PlayerIds.size();
    const std::int32_t last = PlayerPeerIds.empty() ? 0 : PlayerPeerIds.back();
    // Group members missing from the real-time match (empty seats among them) still get a seat
    // after the real players, so the table lays out the whole group.
    if (const auto& entry = roundList.At(*context.TOURNAMENT_Round, *context.TOURNAMENT_Group)) {
        for (std::size_t i = 0; i < entry->participants.size(); ++i) {
            const std::string& id = entry->participants[i];
            if (Contains(PlayerIds, id)) continue;
            PlayerIds.push_back(id);
            // Starts after the highest real peer ID, so an added seat cannot take a real player's
            // number. With a last peer of 2, seats 1 and 3 get 4 and 6.
            PlayerPeerIds.push_back(last + static_cast<std::int32_t>(i) + 1);
            PlayerNames.push_back("");
        }
    }
    const auto user = std::find(PlayerIds.begin(), PlayerIds.end(), Global::UserId);
    // If the user is not in the list, UserPeerId keeps its earlier value.
    if (user != PlayerIds.end()) Global::UserPeerId = PlayerPeerIds[static_cast<std::size_t>(user - PlayerIds.begin())];
    Global::PlayerNameList = PlayerNames;
    Global::PlayerIdList = PlayerIds;
    Global::PlayerPeerIdList = PlayerPeerIds;
    context.MatchMessage = MatchMessage;
    context.GameID = Global::MatchID;
    // Runs after the Global lists and the context are filled, since the 8-ball opening is made
    // from the group's lists. GamePlayers is set after it, so the scene gets this count whatever
    // the hand-off resets.
    if (cupRow_.handOff) cupRow_.handOff(static_cast<std::int32_t>(participants));
    context.GamePlayers = static_cast<std::int32_t>(participants);
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadGameScene();
}

// Forgets the cup before leaving. Round 0 also marks the next cup as a fresh one, whose lobby
// waits for the server's start.
void TournamentManager::Click_Back() {
    const MatchContext context = ContextOf(cupRow_.game);
    *context.TOURNAMENT_ID = "";
    *context.TOURNAMENT_Round = 0;
    *context.TOURNAMENT_Group = 0;
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadMainScene();
}

// Not a coroutine itself: the prize is worked out when this is called, and only the returned
// ShowWinner waits.
engine::Routine TournamentManager::Show_FirstWinner() {
    return ShowWinner(Panel_FirstWinner, tournament::PrizePair(cupRow_).first);
}
engine::Routine TournamentManager::Show_SecondWinner() {
    return ShowWinner(Panel_SecondWinner, tournament::PrizePair(cupRow_).second);
}

engine::Routine TournamentManager::ShowWinner(engine::Ref<engine::GameObject> panel, int prize) {
    co_await engine::WaitForSeconds{5};
    // The panel is tested after the five seconds, because it may have gone with its scene by then.
    if (!panel) co_return;
    panel->SetActive(true);
    if (auto* screen = panel->GetComponent<Tournament_WinnerManager>()) screen->Show_Win(prize);
}

void TournamentManager::Show_FinalWinner() {
    SetText(TXT_FINAL_WIN_1, "");
    SetText(TXT_FINAL_WIN_2, "");
    if (winner_final.empty()) return;
    // Repeats what Show_Tournament sets for a decided final, so loads stay stopped while the
    // result is showing.
    isStopGetData = true;
    const std::string first = "<color=yellow>1st</color>", second = "<color=white>2nd</color>";
    // A final without a winner pays both finalists the second prize, and says so on both seats.
    if (tournament::IsNoPlayer(winner_final)) {
        SetText(TXT_FINAL_WIN_1, second);
        SetText(TXT_FINAL_WIN_2, second);
        return;
    }
    // The labels follow the final's two seats: index 0 puts 1st on the first label, and another
    // index puts it on the second.
    SetText(TXT_FINAL_WIN_1, winner_final_index == 0 ? first : second);
    SetText(TXT_FINAL_WIN_2, winner_final_index == 0 ? second : first);
}

void TournamentManager::Show_QuarterWinner() {
    for (std::size_t i = 0; i < TXT_QUARTER_WIN.size(); ++i) {
        SetText(TXT_QUARTER_WIN[i], "");
        if (winner_quarter[i].empty()) continue;
        // Gives nothing while the nick name is not cached, so the line stays blank and is tried
        // again in the next frame. With the name nick5 it becomes "nick5" and "Won" on two lines.
        if (auto name = tournament::CachedNickName(winner_quarter[i], false))
            SetText(TXT_QUARTER_WIN[i], *name + "\n Won");
    }
}
