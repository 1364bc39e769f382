/*
 * Holds the state and engine hooks that the four cups share in one base class, driven by a CupRow
 * instead of per-game overrides. Each final class at the end adds its constant row and publishes
 * itself in a static Instance from Awake. CupLobby finds the cup through that Instance and calls
 * StartTournament. Loads and matchmaking run as coroutines whose handles are kept as members.
 */
#pragma once

// The cup scene's heart: the prize pair, the bracket loads until the bracket is complete, the
// bracket view, the user's next group game and its hand-over to the game scene, and the winner
// screens once the final is decided. Written once; each cup's class gives its game's row.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "match/messages/MessageTargets.h"
#include "platform/backend/Client.h"
#include "platform/backend/Data.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Graphic.h"
#include "tournament/BracketTable.h"
#include "tournament/CupRow.h"
#include "tournament/Tournament_Item.h"

class Tournament_WinnerManager;

class TournamentManager : public engine::Component, public TournamentBracket {
public:
    using Slots = std::vector<engine::Ref<Tournament_Item>>;

    // Set in the scene.
    Slots ITEMS_1_0, ITEMS_1_1, ITEMS_1_2, ITEMS_1_3, ITEMS_2_0, ITEMS_2_1, ITEMS_3_0;
    std::vector<engine::Ref<DICE::Dice_Tournament_Group_Item>> ITEM_QUARTER_GROUP_LIST;
    engine::Ref<engine::ui::Text> TXT_PRIZE_1st, TXT_PRIZE_2nd;
    engine::Ref<engine::GameObject> BTN_BACK;
    engine::Ref<engine::GameObject> Panel_FirstWinner, Panel_SecondWinner;
    engine::Ref<engine::ui::Text> TXT_FINAL_WIN_1, TXT_FINAL_WIN_2;
    std::array<engine::Ref<engine::ui::Text>, 4> TXT_QUARTER_WIN;
    engine::Ref<engine::GameObject> IMG_KickOff, IMG_Penalty;

    // Reached with three indexes: the two vector levels, then the position inside a Slots list.
    std::vector<std::vector<Slots>> roundItemList;
    std::string win_amounts;
    std::array<std::string, 4> winner_quarter;
    std::string winner_final;
    int winner_final_index = 0;
    bool isStopGetData = false;
    tournament::BracketTable roundList;
    int Count_Recall_Load = 0;
    engine::RoutineHandle routine_Get_TournamentData;
    // Kept apart from the bracket load's handle, so either coroutine can be stopped without
    // touching the other.
    engine::RoutineHandle routine_matchMaking;
    std::vector<std::string> PlayerNames, PlayerIds;
    std::vector<std::int32_t> PlayerPeerIds;
    // A copy of this component's own, distinct from the MatchMessage in the game's match context,
    // which is the one CupLobby reads.
    backend::Data MatchMessage;

    const tournament::CupRow& Row() const { return cupRow_; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // The lobby's way in: CupLobby::StartTournament calls this when the cup's Instance is set.
    void StartTournament();
    // One bracket load after `timelimit` seconds (0.3 for every load but Dice's first).
    engine::Routine Get_TournamentData(float timelimit);
    // Overrides the TournamentBracket interface, so a caller holding only that interface can ask
    // for a reload without knowing which cup is running.
    void ReloadBracket() override;
    void Click_Back();
    void OnMatchFoundMessage(const backend::Data& message);
    void OnMatchUpdatedMessage(const backend::Data& message);
    void OnMatchNotFoundMessage(const backend::Data& message);

    void Show_Tournament();
    void Check_Tournament_Local();

protected:
    // Protected, so a manager exists only as one of the cup classes. The row is kept by reference
    // and must outlive the component; a temporary would dangle.
    explicit TournamentManager(const tournament::CupRow& cupRow) : cupRow_(cupRow) {}

private:
    void StartLoad(float timelimit);
    void OnBracketReply(const backend::Reply& reply);
    // The strings are taken by value because a coroutine can resume after its caller has returned;
    // reference parameters could then point at destroyed strings.
    engine::Routine MatchMakingRequest(std::string matchshortcode, std::string matchgroup);
    void OnMatchMakingReply(std::string matchshortcode, std::string matchgroup, const backend::Reply& reply);
    void OrderLists();
    void PlayGame();
    engine::Routine Show_FirstWinner();
    engine::Routine Show_SecondWinner();
    // The panel reference is also passed by value, so the coroutine's frame owns its copy across
    // every suspension.
    engine::Routine ShowWinner(engine::Ref<engine::GameObject> panel, int prize);
    void Show_FinalWinner();
    void Show_QuarterWinner();

    const tournament::CupRow& cupRow_;
    // Members rather than locals, so the subscriptions last beyond the function that makes them.
    std::vector<backend::MessageListeners::Subscription> listeners_;
};

namespace SNOOKER {
class Snooker_TournamentManager final : public TournamentManager {
public:
    // Empty until Awake has run, so callers test it before use, as CupLobby does. Each cup has its
    // own static, so setting one leaves the others unchanged.
    static inline engine::Ref<Snooker_TournamentManager> Instance;
    Snooker_TournamentManager() : TournamentManager(tournament::kSnookerCup) {}
    void Awake() override { Instance = this; }
};
}  // namespace SNOOKER
namespace SOCCER {
class Soccer_TournamentManager final : public TournamentManager {
public:
    static inline engine::Ref<Soccer_TournamentManager> Instance;
    Soccer_TournamentManager() : TournamentManager(tournament::kSoccerCup) {}
    void Awake() override { Instance = this; }
};
}  // namespace SOCCER
namespace DICE {
class Dice_TournamentManager final : public TournamentManager {
public:
    static inline engine::Ref<Dice_TournamentManager> Instance;
    Dice_TournamentManager() : TournamentManager(tournament::kDiceCup) {}
    void Awake() override { Instance = this; }
};
}  // namespace DICE
namespace LUDO {
class Ludo_TournamentManager final : public TournamentManager {
public:
    static inline engine::Ref<Ludo_TournamentManager> Instance;
    Ludo_TournamentManager() : TournamentManager(tournament::kLudoCup) {}
    void Awake() override { Instance = this; }
};
}  // namespace LUDO
