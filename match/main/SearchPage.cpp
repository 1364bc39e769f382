/*
 * Runs a matchmaking search from the request to the hand-off. Show draws the page and sends the
 * request; backend messages then redraw the seats, end the search or deliver a match, which is
 * checked, sorted by peer ID and copied to Global and the game's context before the next page or
 * scene opens. The search counts as open while code_ is set and MatchMessage is not. A prize
 * method must fill win_amounts before the request, since Send puts that text into the match data.
 */
#include "match/main/SearchPage.h"

#include <algorithm>

#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/ReplyTo.h"
#include "core/ShellCalls.h"
#include "match/challenge/InviteManager.h"
#include "match/contexts/Global_Dice.h"
#include "match/contexts/Global_Soccer.h"
#include "match/contexts/MatchContext.h"
#include "match/main/PreGameFlow.h"
#include "match/main/StakePage.h"
#include "match/rules/PrizeRules.h"
#include "match/rules/PrizeText.h"
#include "platform/backend/Matchmaking.h"
#include "platform/engine/Log.h"

engine::Ref<Soccer_SearchManager> Soccer_SearchManager::Instance;

namespace {

void PlayEffect(const std::vector<std::shared_ptr<engine::audio::AudioClip>>& clips, std::size_t index, bool loop) {
    // A missing sound manager or a clip list that is too short means silence, so a scene may leave
    // the clips unset.
    if (!CommonSoundManager::Instance || index >= clips.size()) return;
    CommonSoundManager::Instance->Play_Effect({clips[index]}, loop);
}

}  // namespace

// A found match a page can hand over: its session fields, and the user among participants
// with distinct peer IDs. Anything else is refused before it touches Global.
std::optional<std::vector<backend::MatchParticipant>> CheckedParticipants(const backend::MatchMessage& found) {
    // An exception while the message is being read counts as a refusal, so callers have only the
    // empty result to handle.
    try {
        if (!found.GetMatchId() || !found.GetAccessToken() || !found.GetHost() || !found.GetPort()) return std::nullopt;
        auto participants = found.GetParticipants();
        std::vector<std::uint32_t> peers;
        bool user = false;
        for (const auto& p : participants) {
            user = user || p.id == Global::UserId;
            // Peer IDs are the sort key for the seats, so a repeated one would leave their order
            // undecided: 1, 2, 2 is refused at the third participant.
            if (std::find(peers.begin(), peers.end(), p.peerId) != peers.end()) return std::nullopt;
            peers.push_back(p.peerId);
        }
        if (!user) return std::nullopt;
        return participants;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Main_Search::Main_Search(const match_main::GameTraits& gameRow) : traits_(gameRow) {
    RegisterMessage("Show", [this] { Show(); });
    RegisterMessage("Cancel_Search", [this] {
        if (Searching()) MatchMakingCancelRequest(code_, false);
    });
    // The pointer form of any_cast yields null for another type, so a message with an unexpected
    // payload is dropped instead of throwing.
    auto relay = [this](const char* name, void (Main_Search::*handler)(const backend::Data&)) {
        RegisterMessage(name, engine::MessageHandler([this, handler](const std::any& arg) {
            if (auto* message = std::any_cast<backend::Data>(&arg)) (this->*handler)(*message);
        }));
    };
    relay("OnMatchFoundMessage", &Main_Search::OnMatchFoundMessage);
    relay("OnMatchUpdatedMessage", &Main_Search::OnMatchUpdatedMessage);
    relay("OnMatchNotFoundMessage", &Main_Search::OnMatchNotFoundMessage);
}

void Main_Search::Start() {
    if (BTN_Cancel) BTN_Cancel->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { click_cancel(); });
}

void Main_Search::OnEnable() {
    // The other games start nothing when the page is enabled; they wait for Show to be called or
    // sent as a message.
    if (traits_.soccerLobby) Show();
}

// A two-player Soccer penalty search ends in "_2_PENALTY"; the other games stop after the count.
// Show keeps the result in code_, so a later cancel names the same search even if the globals have
// changed.
std::string Main_Search::ShortCode() const {
    std::string code = std::string(ToString(traits_.game)) + "_" + std::to_string(Global::MaxPlayers);
    if (traits_.soccerLobby) code += SOCCER::Global_Soccer::GameType_Base == SOCCER::GAME_TYPE::PENALTY ? "_PENALTY" : "_KICKOFF";
    return code;
}

// Guards the ways to withdraw. Cancelling clears code_ at once, so a pause right after a tap on
// cancel sends no second request.
bool Main_Search::Searching() const { return !code_.empty() && !MatchMessage; }

void Main_Search::Show() {
    code_ = ShortCode();
    MatchMessage.reset();
    const bool cup = match_main::IsCup(traits_, Global::MaxPlayers);
    shell::SetActive(Panel_Normal, !cup);
    shell::SetActive(Panel_Tournament, cup);
    if (cup) {
        Show_Prize_Tournament();
        Show_Players_Tournament();
    } else {
        Show_Prize_Normal();
        Show_Players_Normal();
    }
    if (Global::IsFriendMode) {
        // The friend flag is used up by one search, so the next one is open to anybody unless the
        // flag is set again.
        Global::IsFriendMode = false;
        MatchMakingRequest_Group(code_, InviteManager::Instance ? InviteManager::Instance->ChallengeInstanceID : "");
    } else {
        MatchMakingRequest(code_);
    }
    if (BTN_Cancel) BTN_Cancel->gameObject().SetActive(true);
    if (traits_.soccerLobby) return;  // Soccer searches in silence, over the lobby's music
    if (CommonSoundManager::Instance) CommonSoundManager::Instance->Stop_Music();
    PlayEffect(Clips_Search, 0, true);
}

void Main_Search::Show_Prize_Normal() {
    win_amounts = prize::WinAmountsText(prize::PageAmounts(traits_.prizeGame, prize::Page::Search, Global::MaxPlayers, Global::BetPlace));
    const auto texts = prize::PrizeTexts(traits_.prizeGame, prize::Page::Search, Global::MaxPlayers, Global::BetPlace);
    if (TXT_PRIZE_Normal && !texts.empty()) TXT_PRIZE_Normal->text = texts.front();
}

void Main_Search::Show_Prize_Tournament() {
    win_amounts = prize::WinAmountsText(prize::PageAmounts(traits_.prizeGame, prize::Page::Search, Global::MaxPlayers, Global::BetPlace));
    const auto texts = prize::PrizeTexts(traits_.prizeGame, prize::Page::Search, Global::MaxPlayers, Global::BetPlace);
    // Text slots without a prize are hidden: with one prize text the first slot shows it and the
    // second is switched off.
    for (std::size_t i = 0; i < TXT_PRIZE_Tournament.size(); ++i) {
        if (!TXT_PRIZE_Tournament[i]) continue;
        TXT_PRIZE_Tournament[i]->gameObject().SetActive(i < texts.size());
        if (i < texts.size()) TXT_PRIZE_Tournament[i]->text = texts[i];
    }
}

void Main_Search::Show_Players_Normal() {
    // The user is added to the list itself, not just drawn, so an empty list counts as one player
    // and a four-player search reads "1/4".
    if (PlayerIds.empty()) PlayerIds.push_back(Global::UserId);
    Seats.Draw(traits_, Global::MaxPlayers, PlayerIds);
    if (traits_.soccerLobby && TXT_Search_Normal)
        TXT_Search_Normal->text = "Searching For Players\n" + std::to_string(PlayerIds.size()) + "/" + std::to_string(Global::MaxPlayers);
}

void Main_Search::Show_Players_Tournament() {
    if (PlayerIds.empty()) PlayerIds.push_back(Global::UserId);
    Lights.Draw(PlayerIds.size());
    const std::string count = std::to_string(PlayerIds.size()) + "/" + std::to_string(Global::MaxPlayers);
    // Checked after the lights are drawn, so they work in a scene that has no count text.
    if (!TXT_Search_Tournament) return;
    if (traits_.soccerLobby)
        TXT_Search_Tournament->text = "Searching For Players\n" + count;
    else if (traits_.cupCountText)
        TXT_Search_Tournament->text = count;
}

void Main_Search::DrawSeats() {
    if (match_main::IsCup(traits_, Global::MaxPlayers))
        Show_Players_Tournament();
    else
        Show_Players_Normal();
}

void Main_Search::MatchMakingRequest(const std::string& code) { Send(code, ""); }

void Main_Search::MatchMakingRequest_Group(const std::string& code, const std::string& group) { Send(code, group); }

void Main_Search::Send(const std::string& code, const std::string& group) {
    // Nothing is sent for a stake outside the listed ones or for a count of zero or less.
    if (!prize::IsListedStake(Global::BetPlace) || Global::MaxPlayers <= 0) return;
    // Prizes are separated by slashes, so one slash means two winners and none means one.
    if (traits_.diceFlags)
        DICE::Global_Dice::Game_Count_Winner = static_cast<std::int32_t>(std::count(win_amounts.begin(), win_amounts.end(), '/') + 1);
    // Emptied for the new search; the next redraw seats the user alone unless an update has filled
    // the list by then.
    PlayerNames = {};
    PlayerIds = {};
    PlayerPeerIds = {};
    const MatchContext context = ContextOf(traits_.game);
    match_main::MatchDataValues values{Global::BetPlace, win_amounts, Global::MaxPlayers, "", 0, 0,
                                       std::string(ToString(Global::GameName))};
    // TOURNAMENT_ID stands for the whole set: a context that provides it must provide the round
    // and group pointers too, as they are dereferenced unchecked.
    if (traits_.cupKeysFromContext && context.TOURNAMENT_ID) {
        values.tournamentId = *context.TOURNAMENT_ID;
        values.round = *context.TOURNAMENT_Round;
        values.group = *context.TOURNAMENT_Group;
    }
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    backend::MatchmakingRequest(*client)
        .SetMatchShortCode(code)
        .SetMatchGroup(group)
        .SetSkill(Global::BetPlace)
        .SetMatchData(match_main::MatchData(group.empty() ? traits_.plainOrder : traits_.friendOrder, values))
        .Send(ReplyTo(*this, &Main_Search::OnRequestReply));
}

void Main_Search::OnRequestReply(const backend::Reply& reply) {
    if (reply.HasErrors()) {
        engine::Log::Warning(reply.GetErrors().ToJson());
        return Refused(reply.GetErrors());
    }
    engine::Log::Info("Matchmaking request accepted: " + code_);
    StartCoroutine(RedrawLater());
}

// Draws whatever PlayerIds holds when the second is over, so an update that arrives during the
// wait is kept.
engine::Routine Main_Search::RedrawLater() {
    co_await engine::WaitForSeconds{1};
    DrawSeats();
}

// A refused search stops at once rather than searching forever: the player is back on the
// stake page and told why.
void Main_Search::Refused(const backend::Data& errors) {
    // Cleared first, so that a later pause, tap or not-found message does not try to withdraw a
    // search the backend never accepted.
    code_.clear();
    if (CommonSoundManager::Instance) CommonSoundManager::Instance->Stop_Effect();
    auto& flow = match_main::PreGameFlow::Current;
    if (!flow) return;
    // A reply without an "error" text falls under the general failure. Games with an
    // insufficient-funds page get that page instead of the stake page and notification.
    const bool balance = errors.GetString("error").value_or("") == "insufficientBalance";
    if (balance && traits_.refusal == match_main::Refusal::InsufficientPage) return flow->Show_Insufficient();
    flow->Show_Entry();
    shell::ShowNotification(balance ? kNotEnoughBalance : kMatchmakingFailed, 2);
}

void Main_Search::OnMatchUpdatedMessage(const backend::Data& message) {
    // Each update replaces the list instead of adding to it, so players who left disappear. A
    // malformed update leaves it empty, and the redraw then falls back to the user alone.
    PlayerIds = {};
    try {
        for (const auto& p : backend::MatchMessage(message).GetParticipants()) PlayerIds.push_back(p.id);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Malformed match update: ") + e.what());
    }
    DrawSeats();
}

void Main_Search::OnMatchFoundMessage(const backend::Data& message) {
    if (traits_.diceFlags) {
        // For games with diceFlags, an error in the message ends the handling here, before the
        // match is checked or a cancel is sent.
        if (message.Has("error")) return engine::Log::Error(message.ToJson());
        if (auto script = message.GetData("scriptData")) engine::Log::Info(script->ToJson());
    }
    const backend::MatchMessage found(message);
    auto participants = CheckedParticipants(found);
    // MatchMessage is stored only after this check, so a refused match leaves it unset and the
    // reply to the cancel can still lead back to the stake page.
    if (!participants) {
        engine::Log::Error("A found match without the user among its players, or without its session: " + message.ToJson());
        return MatchMakingCancelRequest(code_);
    }
    // From here Searching() is false: a pause, a cancel tap or a late not-found message no longer
    // withdraws the match.
    MatchMessage = message;
    Global::AccessToken = *found.GetAccessToken();
    Global::HostURL = *found.GetHost();
    Global::PortNum = *found.GetPort();
    Global::MatchID = *found.GetMatchId();
    engine::Log::Info("Opponents:" + std::to_string(participants->size()));
    PlayerNames = {};
    PlayerIds = {};
    PlayerPeerIds = {};
    for (const auto& p : *participants) {
        // Blank names keep the three lists equally long, which the sort needs because it swaps the
        // same positions in each.
        PlayerNames.push_back("");
        PlayerIds.push_back(p.id);
        PlayerPeerIds.push_back(static_cast<std::int32_t>(p.peerId));
    }
    // Sorting comes before drawing and hand-off, so the page and Global get the same seat order.
    OrderLists();
    if (BTN_Cancel) BTN_Cancel->gameObject().SetActive(false);
    if (match_main::IsCup(traits_, Global::MaxPlayers)) {
        Show_Players_Tournament();
        return GoToTournament();
    }
    Show_Players_Normal();
    // PlayGame calls SetInfo itself, so returning here keeps the hand-off from running twice.
    if (traits_.soccerLobby) return PlayGame();
    SetInfo();
    if (match_main::PreGameFlow::Current) match_main::PreGameFlow::Current->Show_Loading();
    PlayEffect(Clips_Search, 1, false);
}

void Main_Search::OrderLists() {
    match_main::Seats seats{PlayerNames, PlayerIds, PlayerPeerIds};
    match_main::OrderLists(seats);
    PlayerNames = std::move(seats.names);
    PlayerIds = std::move(seats.ids);
    PlayerPeerIds = std::move(seats.peers);
}

void Main_Search::HandOffLists() {
    Global::IsMultiMode = true;
    // The lists are parallel, so the user's position among the IDs also finds the peer ID. If the
    // user is not listed, UserPeerId keeps its old value.
    const auto user = std::find(PlayerIds.begin(), PlayerIds.end(), Global::UserId);
    if (user != PlayerIds.end()) Global::UserPeerId = PlayerPeerIds[static_cast<std::size_t>(user - PlayerIds.begin())];
    Global::PlayerNameList = PlayerNames;
    Global::PlayerIdList = PlayerIds;
    Global::PlayerPeerIdList = PlayerPeerIds;
}

void Main_Search::SetInfo() {
    HandOffLists();
    const MatchContext context = ContextOf(traits_.game);
    context.MatchMessage = MatchMessage;
    context.GameID = Global::MatchID;
    // The game's own hook runs once the Global lists, the message and the match ID are in place,
    // but before GamePlayers is set.
    if (traits_.onHandOff) traits_.onHandOff();
    context.GamePlayers = Global::MaxPlayers;
}

// The cup's counterpart of SetInfo: it neither runs onHandOff nor sets GameID and GamePlayers.
void Main_Search::GoToTournament() {
    const MatchContext context = ContextOf(traits_.game);
    context.MatchMessage = MatchMessage;
    // The found match's ID becomes the tournament's ID, and the progress left by an earlier cup is
    // reset.
    if (context.TOURNAMENT_ID) {
        *context.TOURNAMENT_ID = Global::MatchID;
        *context.TOURNAMENT_FOLLOW = false;
        *context.TOURNAMENT_Round = 0;
        *context.TOURNAMENT_Group = 0;
    }
    HandOffLists();
    shell::ShowLoading("Creating Tournament...");
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadTournamentScene();
}

void Main_Search::OnMatchNotFoundMessage(const backend::Data&) {
    // A search that finds nobody ends like a cancel by the user; if it was already withdrawn or
    // matched, the message is ignored.
    if (Searching()) MatchMakingCancelRequest(code_);
}

void Main_Search::click_cancel() {
    if (Searching()) MatchMakingCancelRequest(code_);
}

void Main_Search::OnApplicationPause(bool paused) {
    // Leaving the app withdraws an open search, but only from a visible page. Coming back does not
    // restart it.
    if (paused && isActiveAndEnabled() && Searching()) MatchMakingCancelRequest(code_);
}

// The code is taken by value because callers pass code_ itself, which the first statement clears;
// a reference would send an empty code.
void Main_Search::MatchMakingCancelRequest(std::string code, bool returnAfter) {
    code_.clear();
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    backend::MatchmakingRequest(*client).SetMatchShortCode(code).SetAction("cancel").Send(
        ReplyTo(*this, &Main_Search::OnCancelReply, returnAfter));
}

void Main_Search::OnCancelReply(bool returnAfter, const backend::Reply& reply) {
    if (reply.HasErrors())
        shell::LogErrors(reply.GetErrors());
    else
        engine::Log::Info("Success MatchMakingCancelRequest....");
    if (!returnAfter) return;
    // A match can arrive between the cancel and its reply. The page then stays with the match,
    // unless the cancel failed and the game's row says that such an error returns anyway.
    if (MatchMessage && !(traits_.cancelErrorReturns && reply.HasErrors())) return;
    ReturnToStake();
}

void Main_Search::ReturnToStake() {
    auto& flow = match_main::PreGameFlow::Current;
    if (!flow) return;
    if (traits_.diceFlags) Global::IsMultiMode = true;
    // Soccer goes back to the player-count page; the other games return to the stake page.
    if (traits_.soccerLobby) return flow->Show_Players();
    flow->Show_Entry();
}

void Main_Search::PlayGame() {
    // Must precede the scene load, so that the game starts with Global and the context already
    // filled.
    SetInfo();
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadGameScene();
}
