/*
 * Builds one constant settings row for each of five games, together with the functions the rows
 * point to: starting a practice, preparing a match hand-off and wording the rules. A page holds a
 * reference to its game's row and reads fields or calls pointers from it instead of switching on
 * the game. The practice and hand-off functions leave their results in Global's player lists and
 * the games' contexts, so a practice fills these first and loads the game scene last. State owned
 * by a game's own manager is reached through Hooks(), whose entries may be unset.
 */
#include "match/main/GameTraits.h"

#include <stdexcept>

#include "core/LoadSceneManager.h"
#include "match/contexts/Global_Dice.h"
#include "match/contexts/Global_Ludo.h"
#include "match/contexts/Global_Snooker.h"
#include "match/contexts/Global_Soccer.h"
#include "match/contexts/Global_Whot.h"

namespace match_main {
namespace {

void LoadGameScene() {
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadGameScene();
}

// The local player comes first with peer 0, which agrees with IsDealer being set and with the
// front-of-list test in WhotHandOff. Bot names count from 1 and bot ids from 0: for n = 3 the
// names end in BOT_1, BOT_2, the ids in BOT_0, BOT_1, and the peers are 0, 1, 2.
void WhotPractice(std::int32_t n) {
    std::vector<std::string> names{Global::UserName}, ids{Global::UserId};
    std::vector<std::int32_t> peers{0};
    for (std::int32_t i = 0; i < n - 1; ++i) {
        names.push_back("BOT_" + std::to_string(i + 1));
        ids.push_back("BOT_" + std::to_string(i));
        peers.push_back(i + 1);
    }
    Global::PlayerNameList = std::move(names);
    Global::PlayerIdList = std::move(ids);
    Global::PlayerPeerIdList = std::move(peers);
    Global::IsMultiMode = false;
    Global::BetPlace = 0;
    Whot_Game::Global_Whot::IsDealer = true;
    LoadGameScene();
}

// Unlike the other practices, the bots take the first places and the local player the last: n = 2
// gives the ids _BOT0, then the user.
void LudoPractice(std::int32_t n) {
    if (Hooks().ludoMatchReset) Hooks().ludoMatchReset(n);
    std::vector<std::string> names, ids;
    for (std::int32_t i = 0; i < n - 1; ++i) {
        ids.push_back("_BOT" + std::to_string(i));
        names.push_back("BOT" + std::to_string(i + 1));
    }
    ids.push_back(Global::UserId);
    names.push_back(Global::UserName);
    Global::PlayerIdList = std::move(ids);
    Global::PlayerNameList = std::move(names);
    LUDO::Global_Ludo::GamePlayers = n;
    LoadGameScene();
}

// Appends to the lists instead of replacing them, so they must be empty on entry, as
// Format_GlobalVariable leaves them; leftovers would add extra players beside the n counted in
// GamePlayers.
void DicePractice(std::int32_t n) {
    Global::PlayerIdList.push_back(Global::UserId);
    Global::PlayerNameList.push_back(Global::UserName);
    for (std::int32_t i = 0; i < n - 1; ++i) {
        Global::PlayerIdList.push_back("_BOT" + std::to_string(i));
        Global::PlayerNameList.push_back("BOT" + std::to_string(i + 1));
    }
    DICE::Global_Dice::GamePlayers = n;
    LoadGameScene();
}

// Two people take turns on one device; the lists stay as the scene cleared them.
void SnookerPractice(std::int32_t) {
    if (Hooks().snookerOpening) Hooks().snookerOpening({Global::UserId, "BOT_OPPONENT", true});
    SNOOKER::Global_Snooker::GamePlayers = Global::MaxPlayers;
    LoadGameScene();
}

// The count is ignored: the two-player game and the eight-player cup both start against one
// computer opponent.
void SoccerPractice(std::int32_t) {
    Global::PlayerNameList = {Global::UserName, "CPU"};
    Global::PlayerIdList = {Global::UserId, "cpu1"};
    Global::PlayerPeerIdList = {0, 1};
    Global::IsMultiMode = false;
    Global::BetPlace = 0;
    LoadGameScene();
}

// The first player in the list deals; with an empty list this device is not the dealer.
void WhotHandOff() {
    Whot_Game::Global_Whot::IsDealer = !Global::PlayerIdList.empty() && Global::PlayerIdList.front() == Global::UserId;
}

void LudoHandOff() {
    if (Hooks().ludoMatchReset) Hooks().ludoMatchReset(Global::MaxPlayers);
}

void SnookerHandOff() {
    const auto& ids = Global::PlayerIdList;
    SnookerOpening opening{Global::UserId, ids.empty() ? "" : ids.front(), false};
    // The opponent is the first listed id unless that is the user, and then the second. With ids
    // A, B, user B faces A and user A faces B; a list without another player leaves the id empty.
    if (!ids.empty() && ids.front() == Global::UserId) opening.idOpponent = ids.size() > 1 ? ids[1] : "";
    opening.roomOwner = UserBreaks(Global::MatchID, ids, Global::UserId);
    if (Hooks().snookerOpening) Hooks().snookerOpening(opening);
}

std::string LudoRule(std::int32_t players, std::int32_t) {
    if (players >= 6)
        return "Rules\n<color=yellow> - Kill an opponent's seed to win\n - Reach home with an seed to win</color>";
    return "Rules\n<color=yellow>- Take 4 seeds home to win\n- Killing an opponent seed takes your seed home</color>";
}

std::string SnookerRule(std::int32_t players, std::int32_t) {
    if (players == 8) return "Rules\n- Call pocket on black ball\n- Win 3 games to win cup\n- Win 2 games to come 2nd";
    return "Rules\n<color=yellow>- Call pocket on black ball</color>";
}

std::string SoccerRule(std::int32_t players, std::int32_t stake) {
    if (players == 8) return "Rules\n-Win 3 games to win Cup\n-Win 2 games to come 2nd";
    auto [goals, seconds] = GoalAndTime(stake);
    // The division keeps whole minutes only, so 150 seconds would read as 2.
    return "Rules\n-Score <color=white>" + std::to_string(goals) + "</color>goal to win\n-Penalty if draw after <color=white>" +
           std::to_string(seconds / 60) + "</color>mins";
}

GameTraits Row(GAME_NAME game, prize::Game prizeGame, std::vector<CountButton> counts, void (*practice)(std::int32_t)) {
    GameTraits s;
    s.game = game;
    s.prizeGame = prizeGame;
    s.counts = std::move(counts);
    s.playPractice = practice;
    return s;
}

// Two rows of two seats (Ludo, 8-ball, Soccer).
void PairsOfSeats(GameTraits& s) {
    s.seatsPerRow = 2;
    // Each entry is players, rows, seats per row. Cup counts such as 8 or 16 have no entry, so
    // LayoutFor returns null for them.
    s.layouts = {{2, 1, 2}, {4, 2, 2}};
}

// 8-ball's and Soccer's searches: pairs of seats, the eight-player cup's two rows of lights,
// and the win amounts before the player count in the match data.
void EightPlayerCupSearch(GameTraits& s) {
    PairsOfSeats(s);
    s.plainOrder = s.friendOrder = KeyOrder::BetWinEnd;
    s.lightRows = 2;
    s.lightsPerRow = 4;
}

GameTraits Whot() {
    GameTraits s = Row(GAME_NAME::WHOT, prize::Game::Whot, {{"BTN_2", 2, 100}, {"BTN_4", 4, 100}, {"BTN_6", 6, 100}}, WhotPractice);
    s.refusal = Refusal::InsufficientPage;
    // Goes with ContextOf, which leaves Whot's cup pointers null: there are no cup values to read.
    s.cupKeysFromContext = false;
    s.cancelErrorReturns = true;
    s.onHandOff = WhotHandOff;
    s.layouts = {{2, 1, 2}, {4, 2, 2}, {6, 2, 3}};
    return s;
}

GameTraits Ludo() {
    GameTraits s = Row(GAME_NAME::LUDO, prize::Game::Ludo,
               {{"BTN_2", 2, 100}, {"BTN_4", 4, 100}, {"BTN_Snipper", 16, 100, true}}, LudoPractice);
    s.ruleText = LudoRule;
    s.plainOrder = KeyOrder::BetWinTournament;
    s.friendOrder = KeyOrder::BetWinEnd;
    s.onHandOff = LudoHandOff;
    PairsOfSeats(s);
    // Four rows of four make 16 lights, the player count of the cup button.
    s.lightRows = s.lightsPerRow = 4;
    return s;
}

GameTraits Dice() {
    GameTraits s = Row(GAME_NAME::DICE, prize::Game::Dice,
               {{"BTN_2", 2, 100}, {"BTN_4", 4, 100}, {"BTN_6", 6, 100}, {"BTN_10", 10, 100}, {"BTN_20", 20, 100},
                {"BTN_Fifty", 80, 100, true}},
               DicePractice);
    s.cupMaxIndex = 3;
    s.diceFlags = true;
    // Twenty seats take four rows of five; the versus page has no layout of its own for them.
    s.seatRows = 4;
    s.seatsPerRow = 5;
    s.layouts = {{2, 1, 2}, {4, 2, 2}, {6, 2, 3}, {10, 2, 5}, {20, 4, 5}};
    // Eight rows of ten make 80 lights, matching the 80 players of BTN_Fifty.
    s.lightRows = 8;
    s.lightsPerRow = 10;
    s.cupCountText = true;
    return s;
}

GameTraits Snooker() {
    GameTraits s = Row(GAME_NAME::SNOOKER, prize::Game::Snooker, {{"BTN_2", 2, 100}, {"BTN_8", 8, 100, true}}, SnookerPractice);
    s.practiceOnOpen = true;
    s.onHandOff = SnookerHandOff;
    s.ruleText = SnookerRule;
    EightPlayerCupSearch(s);
    return s;
}

GameTraits Soccer() {
    // The cup is practised too, against the computer.
    GameTraits s = Row(GAME_NAME::SOCCER, prize::Game::Soccer, {{"BTN_2", 2, 500}, {"BTN_8", 8, 100}}, SoccerPractice);
    s.ruleText = SoccerRule;
    s.soccerLobby = true;
    EightPlayerCupSearch(s);
    return s;
}

}  // namespace

// These are built during static initialisation, so another file's static initialisers must not
// read them: they may run first. Pages keep references to them for the life of the program.
const GameTraits kWhotTraits = Whot(), kLudoTraits = Ludo(), kDiceTraits = Dice(), kSnookerTraits = Snooker(), kSoccerTraits = Soccer();

const GameTraits& TraitsOf(GAME_NAME game) {
    // With no default case, a compiler can warn when a new game is missing here; a value that
    // matches no row ends in the throw.
    switch (game) {
        case GAME_NAME::WHOT: return kWhotTraits;
        case GAME_NAME::LUDO: return kLudoTraits;
        case GAME_NAME::DICE: return kDiceTraits;
        case GAME_NAME::SNOOKER: return kSnookerTraits;
        case GAME_NAME::SOCCER: return kSoccerTraits;
        case GAME_NAME::NONE:
        case GAME_NAME::DRAUGHTS: break;
    }
    throw std::invalid_argument("no pre-game pages for this game");
}

bool IsCup(const GameTraits& gameRow, std::int32_t players) {
    // A cup size of 0 means the game has no cup. Without the first test, a count of 0 would equal
    // it and pass as a cup.
    return prize::CupSize(gameRow.prizeGame) != 0 && players == prize::CupSize(gameRow.prizeGame);
}

const SeatLayout* LayoutFor(const GameTraits& gameRow, std::int32_t players) {
    // The pointer leads into the row's own vector, so it holds only while that vector is
    // unchanged. For Dice, 10 finds two rows of five, while 80 finds nothing and gives null.
    for (const SeatLayout& layout : gameRow.layouts)
        if (layout.players == players) return &layout;
    return nullptr;
}

PreGameHooks& Hooks() {
    // Built on the first call, so a game can install its hooks even from a static initialiser.
    // Callers test each entry, because calling an empty std::function throws.
    static PreGameHooks hooks;
    return hooks;
}

}  // namespace match_main
