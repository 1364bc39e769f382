/*
 * Turns each move or server state into a visible change of the table. A practice move is worked
 * out by the rules functions into a next state, while an online move is only sent and its result
 * comes back as a staged state. Compare_NewAndLast then plays the cues for the step from table to
 * staged, starts one Fly for each moved card and lets Apply_NewData wait for them, commit staged
 * into table and give the turn or score. format_playerList has to run before a deal or a layout,
 * because it fills PlayerSystemList, which is indexed in step with the seats of both states.
 */
#include "games/whot/table/Whot_DealerSystem.h"

#include <algorithm>
#include <random>

#include "core/Global.h"
#include "games/whot/rules/Whot_Intents.h"
#include "games/whot/table/Whot_GameRealTimeManager.h"
#include "games/whot/table/Whot_GameViewManager.h"
#include "games/whot/table/Whot_PlayerSystem.h"
#include "games/whot/table/Whot_TableParts.h"
#include "games/whot/wire/Whot_Wire.h"
#include "match/contexts/Global_Whot.h"
#include "match/ingame/ChatLine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"

namespace Whot_Game {
namespace {

using enum Whot_CardShap;

const engine::Logger& Log() {
    static const engine::Logger log("WHOT_DEALER");
    return log;
}

// Seat numbers in play order by player count; the user is then turned onto seat 0.
const std::vector<int>& SeatsInPlayOrder(std::size_t players) {
    // Row n gives the seat for each step of play after the user. With four players the user sits
    // at 0, the next to play at 3, then 1, then 2.
    static const std::vector<std::vector<int>> kSeats = {
        {}, {0}, {0, 1}, {0, 1, 2}, {0, 3, 1, 2}, {0, 3, 1, 2, 4}, {0, 5, 3, 1, 2, 4}};
    // The clamp keeps the lookup inside the outer list, so a larger count gets the six-seat row.
    return kSeats[std::min<std::size_t>(players, kSeats.size() - 1)];
}

Whot_GameViewManager* View() { return Whot_GameViewManager::Instance.get(); }
Whot_GameSoundManager* Sound() { return Whot_GameSoundManager::Instance.get(); }

// One generator serves the whole process and is seeded once, on first use, so later shuffles carry
// on the same sequence.
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

void Whot_DealerSystem::Awake() { Instance = this; }

// Practice runs the steps in this order because the deal needs both the seats and the market, and
// PROCESS_START deals at once. Online, Receive_AllData later makes the same start through
// format_playerList, LayOut and PROCESS_START.
void Whot_DealerSystem::Start() {
    gameFinished = gameStarted = gamePaused = false;
    table = {};
    staged = {};
    if (Global::IsMultiMode) return;  // the server's first state lays the table
    Global_Whot::OrderPlayerIdList = Global::PlayerIdList;
    format_playerList();
    create_marketlist();
    PROCESS_START();
}

void Whot_DealerSystem::format_playerList() {
    const auto& order = Global_Whot::OrderPlayerIdList;
    const std::size_t n = order.size();
    PlayerSystemList.clear();
    table.seats.assign(n, {});
    staged.seats.assign(n, {});
    const auto user = std::find(order.begin(), order.end(), Global::UserId);
    // A user who is not in the order counts as index 0, so the first player then takes the front
    // seat.
    const std::size_t u = user == order.end() ? 0 : static_cast<std::size_t>(user - order.begin());
    const std::vector<int>& seats = SeatsInPlayOrder(n);
    // Every scene seat is emptied and hidden first, so one that no player gets below stays off the
    // table.
    for (Whot_PlayerSystem* seat : BasePlayerSystemList) {
        seat->Reset_Cards({});
        seat->gameObject().SetActive(false);
    }
    for (std::size_t k = 0; k < n && k < seats.size(); ++k) {
        // The index is the number of steps after the user, wrapped at n. With n = 4 and the user
        // at u = 2, player 2 gives step 0 (seat 0), player 3 step 1 (seat 3), player 0 step 2
        // (seat 1) and player 1 step 3 (seat 2). Adding n before subtracting u keeps the unsigned
        // sum from dropping below zero.
        Whot_PlayerSystem* seat = BasePlayerSystemList.at(static_cast<std::size_t>(seats[(k + n - u) % n]));
        seat->PlayerId = order[k];
        seat->IsActive = true;
        seat->gameObject().SetActive(true);
        PlayerSystemList.push_back(seat);
    }
    table.currentPlayerIndex = 0;
    RedrawSeats(false);
}

// Only the live table gets the deck here; staged catches up when LayOut copies the dealt state
// into both.
void Whot_DealerSystem::create_marketlist() {
    table.marketCardList = ShuffleIntoMarket(BuildDeck(), MakeRandomIndex(Generator()));
    table.playedCardList.clear();
    RedrawPiles();
}

// Online the caller has already laid out the table, so only the flag and the loading screen are
// left to change. Practice still has to deal.
void Whot_DealerSystem::PROCESS_START() {
    gameStarted = true;
    if (View()) View()->Hide_Loading();
    if (!Global::IsMultiMode) process_begin_local();
}

void Whot_DealerSystem::process_begin_local() {
    auto dealt = Deal(table.marketCardList, static_cast<int>(PlayerSystemList.size()));
    // An empty result leaves the table as it was, and no turn is given.
    if (!dealt) return Log().Warning("no deal for " + std::to_string(PlayerSystemList.size()) + " players");
    LayOut(*dealt);
    SetPlayerTurn(Global_Whot::OrderPlayerIdList.front(), 0);
}

// Both states are set equal, so the next move is compared with exactly what is on show. The turn
// is not started here; both callers follow with SetPlayerTurn.
void Whot_DealerSystem::LayOut(const Whot_TableState& state) {
    table = state;
    staged = state;
    gameFinished = state.gameFinished;
    for (std::size_t k = 0; k < PlayerSystemList.size() && k < state.seats.size(); ++k)
        PlayerSystemList[k]->IsActive = state.seats[k].isActive;
    RedrawSeats(false);
    RedrawPiles();
}

void Whot_DealerSystem::PROCESS_PICK_CARD() {
    if (IsPrepare_Symbol || !gameStarted || gameFinished) return;
    if (Global::IsMultiMode) {
        // Only the request goes out; the table changes when the server's state comes back.
        if (Whot_GameRealTimeManager::Instance) Whot_GameRealTimeManager::Instance->Send_PickCard(Global::UserId);
        return;
    }
    ApplyPractice(PickCard(table));
}

// Online the card is sent as it is, and a Whot with other cards left raises IsPrepare_Symbol at
// once. That blocks further picks and plays until a shape is called or Receive_AllData sets the
// flag from the server's state.
void Whot_DealerSystem::PROCESS_PLAY_CARD(const Whot_CardInfo& card) {
    if (IsPrepare_Symbol || !gameStarted || gameFinished) return;
    if (Global::IsMultiMode) {
        if (Whot_GameRealTimeManager::Instance) Whot_GameRealTimeManager::Instance->Send_PlayCard(Global::UserId, card);
        // A last Whot card ends the game on the server without a shape.
        IsPrepare_Symbol = card.IsWhot() && HandOf(table.currentPlayerIndex).size() > 1;
        return;
    }
    // PlayCard takes a position in the hand, so the card is looked up by value first. A card the
    // mover does not hold is ignored.
    const auto at = FindByValue(HandOf(table.currentPlayerIndex), card);
    if (!at) return;
    Whot_TableState next = PlayCard(table, *at);
    if (next.isPrepareSymbol) {
        // Nothing moves until the shape is called.
        IsPrepare_Symbol = true;
        // staged now holds the half-made move while table still has the hand from before it.
        staged = std::move(next);
        Timer_New = 0;
        return;
    }
    ApplyPractice(next);
}

void Whot_DealerSystem::PROCESS_PLAY_SYMBOL(Whot_CardShap shape) {
    if (!IsPrepare_Symbol) return;
    // Cleared before the shape is applied, so a second call for the same Whot does nothing.
    IsPrepare_Symbol = false;
    if (Global::IsMultiMode) {
        if (Whot_GameRealTimeManager::Instance) Whot_GameRealTimeManager::Instance->Send_PlaySymbol(shape);
        return;
    }
    // Goes on from staged and not from table, since only staged has the Whot already played.
    ApplyPractice(PlaySymbol(staged, shape));
}

// The card goes through the mover's seat rather than straight to PROCESS_PLAY_CARD. Nothing
// happens when the current index has no seat.
void Whot_DealerSystem::PLAY_CARD_USER(const Whot_CardInfo& card) {
    if (Whot_PlayerSystem* mover = Mover()) mover->Play_Card_User(card);
}

void Whot_DealerSystem::ApplyPractice(const Whot_TableState& next) {
    staged = next;
    Timer_New = 0;
    // The flag goes up before the flights start, so picks and plays are refused while the last
    // card is still in the air. Apply_NewData reads it after the commit to choose between scoring
    // and the next turn. It is lowered again for a play-off in recreate_game.
    if (next.gameFinished) gameFinished = true;
    Compare_NewAndLast();
}

// The other seats are stopped before the mover's is started, so two seats are not in play at once.
// The time is the part of the turn already used, in seconds. An ID without a seat leaves all seats
// stopped.
void Whot_DealerSystem::SetPlayerTurn(const std::string& playerId, float time) {
    for (Whot_PlayerSystem* seat : PlayerSystemList) {
        if (seat->PlayerId == playerId) continue;
        seat->SetPlay(false, 0);
    }
    for (Whot_PlayerSystem* seat : PlayerSystemList)
        if (seat->PlayerId == playerId) seat->SetPlay(true, time);
}

void Whot_DealerSystem::Compare_NewAndLast() {
    // The flights have to be worked out now, while table still holds the state before the move.
    const std::vector<wire::Whot_Flight> flights = wire::Flights(table, staged);
    Apply_Sound_Dialog();
    for (std::size_t k = 0; k < flights.size(); ++k) {
        const auto& f = flights[k];
        // Starts are spaced by one flight: three cards leave at 0, 0.5 and 1.0 seconds, and the
        // commit below waits 1.5.
        StartCoroutine(Fly(f.seat, f.kind == wire::Whot_Flight::Kind::Play, f.card, static_cast<float>(k) * kFlightSeconds));
    }
    // A newer state replaces the pending commit. Flights already started keep running and read
    // staged as it stands when they wake.
    if (applyRoutine_.IsRunning()) StopCoroutine(applyRoutine_);
    applyRoutine_ = StartCoroutine(Apply_NewData(static_cast<float>(flights.size()) * kFlightSeconds));
}

void Whot_DealerSystem::Apply_Sound_Dialog() {
    Whot_GameViewManager* view = View();
    Whot_GameSoundManager* sound = Sound();
    auto popUp = [view](const std::string& key) {
        if (view) view->Show_PopUp(key);
    };
    auto dialog = [view](const std::string& text) {
        if (view) view->Show_Dialog(text);
    };
    auto hideDialog = [view] {
        if (view) view->Hide_Dialog();
    };
    auto special = [&](int n) {
        if (sound) sound->StartCoroutine(sound->Play_Special(n));
        popUp("SPECIAL_" + std::to_string(n));
    };
    // The last move's dialog goes first, so only one opened further down stays up.
    hideDialog();
    const int number = staged.specialNumber;
    if (number == kSpecialHoldOn) {
        special(1);
        hideDialog();
    } else if (table.specialNumber == kSpecialHoldOn && sound) {
        // The old state was on hold and the new one is not, which is the moment play goes on.
        sound->Play_Continue();
    }
    if (number == kSpecialPickTwo) {
        special(2);
        dialog("Match Number : 2");
    }
    // Here the number itself makes the pop-up key, so both constants need a matching SPECIAL_
    // entry in the view's pop-up texts.
    if (number == kSpecialSuspension || number == kSpecialGeneralMarket) {
        special(number);
        hideDialog();
    }
    // BACK as the special symbol means that no shape has been called yet; once one is, the next
    // block announces it.
    if (number == kSpecialWhot && staged.specialSymbol == BACK) {
        if (sound) sound->StartCoroutine(sound->Play_WhotCard(BACK));
        dialog("Match Symbol : Preparing...");
        popUp("SPECIAL_20");
    }
    if (staged.specialSymbol != BACK && staged.specialSymbol != WHOT) {
        // The shape's name doubles as the pop-up key, so it has to match a key such as CIRCLE.
        const std::string name(ShapName(staged.specialSymbol));
        if (sound) sound->StartCoroutine(sound->Play_WhotCard(staged.specialSymbol));
        popUp(name);
        dialog("Match Symbol : " + name);
    }
    // The player who made the move: left with one card, or with none.
    const int mover = table.currentPlayerIndex;
    if (mover < 0 || static_cast<std::size_t>(mover) >= staged.seats.size() ||
        static_cast<std::size_t>(mover) >= PlayerSystemList.size())
        return;
    // The index comes from table and the hand from staged: the mover before the commit, with the
    // cards left after the move.
    const std::size_t left = staged.seats[static_cast<std::size_t>(mover)].playerCardList.size();
    if (left == 1) {
        if (sound) sound->StartCoroutine(sound->Play_LastCard());
        if (Whot_PlayerSystem* seat = PlayerSystemList[static_cast<std::size_t>(mover)];
            seat->Chat_Item)
            seat->Chat_Item->SetProperties("LAST CARD !!!");
        popUp("LASTCARD");
    } else if (left == 0) {
        if (sound) sound->Play_CheckUp();
        popUp("CHECK");
    }
}

// The flights move only what is drawn; the rules' table changes all at once when the apply commits.
engine::Routine Whot_DealerSystem::Fly(int seat, bool play, Whot_CardInfo card, float delay) {
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    Whot_GameViewManager* view = View();
    const auto index = static_cast<std::size_t>(seat);
    // Tested after the wait, because the view or the seats may have changed meanwhile.
    if (!view || index >= PlayerSystemList.size() || index >= staged.seats.size()) co_return;
    Whot_PlayerSystem* player = PlayerSystemList[index];
    const engine::ui::Vec2 seatPoint = player->CARD_TRANSFORM ? player->CARD_TRANSFORM->GetComponent<engine::ui::RectTransform>()->position()
                                                              : engine::ui::Vec2{};
    auto pointOf = [](const engine::Ref<engine::GameObject>& o) {
        return o ? o->GetComponent<engine::ui::RectTransform>()->position() : engine::ui::Vec2{};
    };
    if (play) {
        // A played card leaves the hand before it flies and joins the pile when it lands. A picked
        // one leaves the market first and joins the hand on landing.
        player->Reset_Cards(staged.seats[index].playerCardList);
        view->FlyCard(card, true, seatPoint, pointOf(view->PLAYED_CARD_POSITION), kFlightSeconds);
        co_await engine::WaitForSeconds{kFlightSeconds};
        view->Refresh_PLAYEDCONTENT(staged.playedCardList);
    } else {
        view->Refresh_MARKETCONTENT(staged.marketCardList);
        view->FlyCard(card, false, pointOf(view->MARKET_CARD_POSITION), seatPoint, kFlightSeconds);
        co_await engine::WaitForSeconds{kFlightSeconds};
        player->Reset_Cards(staged.seats[index].playerCardList);
    }
}

engine::Routine Whot_DealerSystem::Apply_NewData(float delay) {
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    // The latest staged state wins: a reply that came while this one flew has replaced it.
    table = staged;
    for (std::size_t k = 0; k < PlayerSystemList.size() && k < table.seats.size(); ++k) {
        PlayerSystemList[k]->IsActive = table.seats[k].isActive;
        PlayerSystemList[k]->Reset_Cards(table.seats[k].playerCardList);
    }
    RedrawPiles();
    // Takes away cards still in the air, since the flights of a replaced state are not stopped.
    if (View()) View()->ClearFlights();
    // A newer state that comes during this pause stops the routine here, so the older state's turn
    // is not given.
    co_await engine::WaitForSeconds{kSettleSeconds};
    if (gameFinished) {
        Log().Info("Game Finish!!!");
        process_finish();
        co_return;
    }
    // A negative index turns into a huge unsigned value and fails the bound test.
    const auto mover = static_cast<std::size_t>(table.currentPlayerIndex);
    if (mover < PlayerSystemList.size()) SetPlayerTurn(PlayerSystemList[mover]->PlayerId, Timer_New);
}

void Whot_DealerSystem::SetDisconnectPlayer(const std::string& playerId) {
    const int index = IndexOf(playerId);
    // A seat that is already inactive returns here, so a second report for the same player changes
    // nothing.
    if (gameFinished || index < 0 || !PlayerSystemList[static_cast<std::size_t>(index)]->IsActive) return;
    // Read now, because DisconnectPlayer returns a new table whose current index may differ.
    const bool wasMover = index == table.currentPlayerIndex;
    table = DisconnectPlayer(table, index, MakeRandomIndex(Generator()));
    staged.seats = table.seats;
    PlayerSystemList[static_cast<std::size_t>(index)]->IsActive = false;
    PlayerSystemList[static_cast<std::size_t>(index)]->SetPlay(false, 0);
    if (wasMover) {
        // The awaited shape was the leaver's to call. Left set, the flag would go on refusing
        // picks and plays from the next player.
        IsPrepare_Symbol = false;
        SetPlayerTurn(PlayerSystemList[static_cast<std::size_t>(table.currentPlayerIndex)]->PlayerId, 0);
    }
}

// Runs after the final state is committed. It opens the hands and totals of the active seats, then
// shows a single winner or settles a tie: practice deals a play-off itself, while online the state
// is asked for again.
void Whot_DealerSystem::process_finish() {
    table.currentPlayerIndex = 0;
    for (std::size_t k = 0; k < PlayerSystemList.size() && k < table.seats.size(); ++k) {
        if (!table.seats[k].isActive) continue;
        PlayerSystemList[k]->RefreshView(true);
        PlayerSystemList[k]->ShowTotal(HandTotal(table.seats[k].playerCardList));
    }
    const std::vector<int> winners = GetWinners(table);
    if (winners.empty()) return;
    if (Global::IsMultiMode) {
        Log().Info("winners: " + std::to_string(winners.size()));
        // The local count only tells a win from a draw; the ID shown is the one the server sent.
        if (winners.size() == 1) return set_winner(Winner_ID);
        if (View()) View()->Show_Dialog("Drawing");
        if (Whot_GameRealTimeManager::Instance) Whot_GameRealTimeManager::Instance->StartLoadGameStatus(5);
        return;
    }
    // winners holds play-order indices, so the ID is taken from the seat.
    if (winners.size() == 1) return set_winner(PlayerSystemList[static_cast<std::size_t>(winners.front())]->PlayerId);
    recreate_game(winners);
}

void Whot_DealerSystem::set_winner(const std::string& playerId) {
    const int index = IndexOf(playerId);
    // An ID without a seat marks nobody, but the result is still shown.
    if (index >= 0) PlayerSystemList[static_cast<std::size_t>(index)]->Set_Winner();
    Whot_GameWinLoseManager* result = Whot_GameWinLoseManager::Instance.get();
    if (!result) return;
    if (playerId == Global::UserId) result->StartCoroutine(result->Show_Win());
    else result->StartCoroutine(result->Show_Lose(playerId));
}

// Empties the live hands and takes over the play-off's active seats, so the comparison with staged
// sees the new hands as cards to fly in.
void Whot_DealerSystem::recreate_game(const std::vector<int>& tied) {
    // Without this Apply_NewData would score again in place of giving the turn.
    gameFinished = false;
    staged = RecreateGame(table, tied);
    Timer_New = 0;
    for (std::size_t k = 0; k < table.seats.size(); ++k) {
        table.seats[k].playerCardList.clear();
        table.seats[k].isActive = staged.seats[k].isActive;
        if (k < PlayerSystemList.size()) {
            PlayerSystemList[k]->IsActive = staged.seats[k].isActive;
            PlayerSystemList[k]->Reset_Cards({});
        }
    }
    table.playedCard = staged.playedCard;
    table.specialSymbol = BACK;
    // With an old hold on left here, the cues would play the continue sound for the new deal.
    table.specialNumber = kSpecialNone;
    table.gameFinished = false;
    table.currentPlayerIndex = staged.currentPlayerIndex;
    Compare_NewAndLast();
}

int Whot_DealerSystem::IndexOf(const std::string& playerId) const {
    for (std::size_t k = 0; k < PlayerSystemList.size(); ++k)
        if (PlayerSystemList[k]->PlayerId == playerId) return static_cast<int>(k);
    return -1;
}

Whot_PlayerSystem* Whot_DealerSystem::Mover() const {
    const auto k = static_cast<std::size_t>(table.currentPlayerIndex);
    return k < PlayerSystemList.size() ? PlayerSystemList[k] : nullptr;
}

const Whot_CardList& Whot_DealerSystem::HandOf(int index) const {
    // Static, so the returned reference stays valid when the index has no seat.
    static const Whot_CardList kNone;
    const auto k = static_cast<std::size_t>(index);
    return k < table.seats.size() ? table.seats[k].playerCardList : kNone;
}

int Whot_DealerSystem::ActiveSeatCount() const {
    return static_cast<int>(std::count_if(table.seats.begin(), table.seats.end(), [](const Whot_SeatState& s) { return s.isActive; }));
}

void Whot_DealerSystem::RedrawSeats(bool showCards) {
    for (std::size_t k = 0; k < PlayerSystemList.size(); ++k) {
        PlayerSystemList[k]->PlayerCardList = k < table.seats.size() ? table.seats[k].playerCardList : Whot_CardList{};
        PlayerSystemList[k]->RefreshView(showCards);
    }
}

// Draws the committed piles; Fly redraws from staged by itself while cards are moving.
void Whot_DealerSystem::RedrawPiles() {
    if (!View()) return;
    View()->Refresh_MARKETCONTENT(table.marketCardList);
    View()->Refresh_PLAYEDCONTENT(table.playedCardList);
}

}  // namespace Whot_Game
