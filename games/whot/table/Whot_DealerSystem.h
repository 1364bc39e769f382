#pragma once

// The rule keeper of a Whot table. In practice it decides every move with the rules module; online
// it decides nothing and applies the server's state replies. Both end in the same pipeline: a
// move stages a complete next state, the cards that moved fly one after another, the state is
// committed, and a second later the turn is given or the game is scored.

#include <string>
#include <vector>

#include "games/whot/rules/Whot_Cards.h"
#include "games/whot/rules/Whot_Rules.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Whot_Game {

class Whot_PlayerSystem;

class Whot_DealerSystem : public engine::Component {
public:
    static inline engine::Ref<Whot_DealerSystem> Instance;

    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kSettleSeconds = 1.0f;

    // Set in the scene: the six seats in seat-number order; seat 0 is the user's.
    std::vector<Whot_PlayerSystem*> BasePlayerSystemList;
    // The seats in play, in play order: entry k seats Global_Whot.OrderPlayerIdList[k].
    std::vector<Whot_PlayerSystem*> PlayerSystemList;

    // The live table as shown, and the staged next state a move or a reply writes.
    Whot_TableState table;
    Whot_TableState staged;
    float Timer_New = 0;
    bool IsPrepare_Symbol = false;
    bool gameStarted = false;
    bool gameFinished = false;
    bool gamePaused = false;
    std::string Winner_ID;

    void Awake() override;
    void Start() override;

    void format_playerList();
    void create_marketlist();
    void PROCESS_START();

    void PROCESS_PICK_CARD();
    void PROCESS_PLAY_CARD(const Whot_CardInfo& card);
    void PROCESS_PLAY_SYMBOL(Whot_CardShap shape);
    void PLAY_CARD_USER(const Whot_CardInfo& card);

    void SetPlayerTurn(const std::string& playerId, float time);
    int getNextPlayerIndex(int step) const { return GetNextPlayerIndex(table, step); }
    int CurrentPlayerIndex() const { return table.currentPlayerIndex; }
    void SetCurrentPlayerIndex(int index) { table.currentPlayerIndex = index; }

    // Applies the staged state: cues, flights, commit, then the turn or the score.
    void Compare_NewAndLast();
    // Lays out a table at once, without flights (the deal and the first online state).
    void LayOut(const Whot_TableState& state);
    void SetDisconnectPlayer(const std::string& playerId);
    void process_finish();

    // Play-order index of a player, or -1.
    int IndexOf(const std::string& playerId) const;
    Whot_PlayerSystem* Mover() const;
    const Whot_CardList& HandOf(int index) const;
    int ActiveSeatCount() const;

private:
    void process_begin_local();
    void ApplyPractice(const Whot_TableState& next);
    void Apply_Sound_Dialog();
    engine::Routine Fly(int seat, bool play, Whot_CardInfo card, float delay);
    engine::Routine Apply_NewData(float delay);
    void set_winner(const std::string& playerId);
    void recreate_game(const std::vector<int>& tied);
    void RedrawSeats(bool showCards);
    void RedrawPiles();

    engine::RoutineHandle applyRoutine_;
};

}  // namespace Whot_Game
