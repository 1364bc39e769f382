#pragma once

// One Ludo table's turn flow on the device: who is named, the roll and its faces, the values
// offered one at a time, the seed walking square by square, the 20-second clock with the
// automatic play of a timed-out turn, the bots of a practice game, and the first finisher.
// Practice draws the dice here and walks the rules module's states; online the same flow is
// fed by the server's rolls, echoed moves, next players and snapshots, and the user's intents
// go out through `intents` instead of being played.

#include <array>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "games/ludo/rules/LudoBot.h"
#include "games/ludo/rules/LudoMoves.h"
#include "games/ludo/rules/LudoState.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace LUDO {

class LudoGameController : public engine::Component {
public:
    static inline engine::Ref<LudoGameController> Instance;

    static constexpr float kStartDelay = 2;
    static constexpr float kFacesDelay = 0.6f;
    static constexpr float kHopSeconds = 0.13f;
    static constexpr float kAfterLastHop = 1;
    static constexpr float kNoMoveDelay = 1;
    static constexpr float kBotMoveDelay = 1;
    static constexpr float kWinResultDelay = 3;
    static constexpr float kLoseResultDelay = 7;

    enum class Stage {
        NotLaidOut,  // before initialize
        NotStarted,  // laid out, the start is due
        WaitingForRoll,
        Rolling,     // the dice spin until their faces show
        Offering,    // lit seeds wait for a tap (or a bot's or the automatic choice)
        Moving,      // a seed walks, then the turn goes on
        Ending,      // no seed can use a value: the turn ends shortly
        WaitingForServer,  // online: an intent is out, the server's answer is due
        Over,
    };

    // What an online table sends instead of playing; unset in practice.
    struct Intents {
        std::function<void(bool automatic)> roll;
        std::function<void(int seatIndex, int seed, int from, int steps)> move;
        std::function<void(int seatIndex)> turnOver;
    };
    // What the scene shows for the table; tests record them.
    struct Views {
        std::function<void()> Hide_Loading;
        std::function<void()> Show_Win;
        std::function<void(const std::string& winnerId)> Show_Lose;
        std::function<void(bool mine)> TurnNamed;  // the my-turn or the other-player sound
    };

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Lays the table for the seat order: the user (`Global.UserId`) sits at position 0, the
    // others follow in seat order. Practice turns the board at random, online by the seat.
    void initialize(const std::vector<std::string>& seatOrder, bool online, int seedsToWin);
    // Test hook and replays: practice dice (and the board's turn) from this source.
    void SetRandom(RandomSource random) { random_ = std::move(random); }

    // The user's tap on the dice: true when it started a roll (or asked the server for one).
    bool RollDice();
    // The user's tap on a lit seed with the value at `valueIndex` of the values on offer.
    bool TapSeed(int seed, int valueIndex = 0);
    // A seed the user may tap now, and the values it may use ({first, second}; 0 for none).
    bool IsLit(int seat, int seed) const;
    std::pair<int, int> ValuesFor(int seed) const;

    // Online: the server's word.
    // False when it does not follow the table (the caller asks for the state).
    bool ServerRoll(const std::string& playerId, int first, int second);
    bool ServerMove(const std::string& playerId, int seed, int from, int steps);
    void ServerNextPlayer(const std::string& playerId);
    void ServerWinner(const std::string& playerId);
    // Takes over the whole table; false (nothing changed) when the snapshot does not fit.
    struct SeatView {
        std::string id;
        bool inGame = true;
        std::array<int, kSeedsPerPlayer> positions{};
    };
    bool ServerState(const std::string& current, bool awaitingRoll, const std::vector<int>& steps,
                     float turnUsedSeconds, const std::vector<SeatView>& seats, const std::string& winner);
    void PlayerDisconnected(const std::string& playerId);

    const GameState& State() const { return state_; }
    Stage stage() const { return stage_; }
    const std::vector<std::string>& SeatOrder() const { return ids_; }
    int myIndex() const { return myIndex_; }
    int boardTurn() const { return boardTurn_; }
    bool IsOnline() const { return online_; }
    bool IsMyTurn() const;
    bool IsBot(int seat) const;
    bool isMyAuto() const { return myAuto_; }
    bool IsExistResult() const { return resultDue_; }
    // The faces shown on the current player's dice (0 while spinning or before a roll).
    std::pair<int, int> Faces() const { return stage_ == Stage::Rolling ? std::pair{0, 0} : faces_; }
    // The current player's clock, 1 (full) to 0.
    float ClockFill() const { return clockFill_; }
    // Where a seed is drawn: its route index, or the square it has walked to so far.
    int ShownPosition(int seat, int seed) const;
    int botCounter = 0;

    Intents intents;
    Views views;

private:
    void StartGame();
    void SetTurn(int seat);
    void StartRoll(int first, int second);
    // A turn taken over mid-roll: the values left are shown and offered.
    void ResumeRolled();
    void Offer();
    void Choose();
    void PlayMove(int seed, int steps);
    void AfterMove();
    // A second echo came while a walk is still shown: the walk ends where it would.
    void AfterWalkNow();
    void FinishTurn();
    void OnClockOut();
    void Finish();
    void After(float seconds, Stage stage);
    int SeatOf(const std::string& id) const;

    GameState state_;
    std::vector<std::string> ids_;
    int myIndex_ = 0;
    int boardTurn_ = 0;
    bool online_ = false;
    Stage stage_ = Stage::NotLaidOut;
    float wait_ = 0;  // seconds until the stage's next step
    std::pair<int, int> faces_{0, 0};
    std::vector<Candidate> offered_;
    std::optional<Candidate> chosen_;  // a bot's move, played after its delay
    std::optional<MoveEvent> walking_;
    GameState before_;  // the table as it stood when the walk began
    float walked_ = 0;
    float clockFill_ = 1;
    bool myAuto_ = false;
    bool resultDue_ = false;
    float resultWait_ = 0;
    bool resultShown_ = false;
    std::mt19937 engine_{std::random_device{}()};
    RandomSource random_;
};

}  // namespace LUDO
