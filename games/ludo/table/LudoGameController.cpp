/*
 * Runs the turn flow as a small state machine: After sets a stage and a wait, and Update counts
 * the wait down and takes that stage's next step. A turn normally passes from SetTurn through
 * StartRoll, Offer, PlayMove and AfterMove, which offers a remaining value or calls FinishTurn.
 * Practice changes state_ on the spot; online the user's taps only send intents, and the same
 * steps run when the server's calls arrive. initialize must come first, because ids_, myIndex_ and
 * state_.players share the seat numbering that the other methods index by.
 */
#include "games/ludo/table/LudoGameController.h"

#include <algorithm>
#include <cmath>

#include "core/Global.h"
#include "games/ludo/Ludo_GameManager.h"
#include "games/ludo/rules/LudoTurn.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace LUDO {

namespace {

bool IsBotId(const std::string& id) { return id.find("_BOT") != std::string::npos; }

// Leaving the yard is one hop however the route is numbered; otherwise each square is one, so a
// walk from 10 to 14 has 4. Both the drawn walk and the length of the Moving stage use this count.
int Hops(const MoveEvent& move) { return move.from == kYardPosition ? 1 : move.landing - move.from; }

}  // namespace

void LudoGameController::Awake() {
    Instance = this;
    if (!random_) random_ = MakeRandomSource(engine_);
}

void LudoGameController::OnDestroy() {
    // A newer table may already have taken Instance over, so only the current holder clears it.
    if (Instance.get() == this) Instance = nullptr;
}

// Each step feeds the next: the user's index goes into the board's turn, and both go into the
// colours NewGame is built from. The user is taken to be seat 0 when the id is not in the order.
void LudoGameController::initialize(const std::vector<std::string>& seatOrder, bool online, int seedsToWin) {
    if (!random_) random_ = MakeRandomSource(engine_);
    ids_ = seatOrder;
    online_ = online;
    const int count = static_cast<int>(ids_.size());
    myIndex_ = 0;
    for (int i = 0; i < count; ++i)
        if (ids_[static_cast<std::size_t>(i)] == Global::UserId) {
            myIndex_ = i;
            break;
        }
    boardTurn_ = online ? OnlineBoardTurn(count, myIndex_) : random_(0, kPlayersMax - 1);
    std::vector<SeedColour> colours;
    for (int i = 0; i < count; ++i) colours.push_back(ColourOfSeat(count, i, myIndex_, boardTurn_));
    state_ = NewGame(colours, seedsToWin, 0);
    auto& match = Ludo_GameManager::Instance();
    match.myPlayerIndex = myIndex_;
    for (const std::string& id : ids_)
        if (IsBotId(id)) ++match.readyPlayersCount;
    walking_.reset();
    offered_.clear();
    faces_ = {0, 0};
    clockFill_ = 1;
    // A seat order of one: nobody is left to play, the user has won.
    if (state_.winner >= 0) return Finish();
    After(kStartDelay, Stage::NotStarted);
}

// A wait of 0 suits stages that depend on a tap, the server or the clock: Update then tries the
// stage's step on each call until something changes the stage.
void LudoGameController::After(float seconds, Stage stage) {
    stage_ = stage;
    wait_ = seconds;
}

bool LudoGameController::IsBot(int seat) const {
    return seat >= 0 && seat < static_cast<int>(ids_.size()) && IsBotId(ids_[static_cast<std::size_t>(seat)]);
}

bool LudoGameController::IsMyTurn() const { return state_.currentPlayerIndex == myIndex_ && stage_ != Stage::Over; }

int LudoGameController::SeatOf(const std::string& id) const {
    const auto it = std::find(ids_.begin(), ids_.end(), id);
    return it == ids_.end() ? -1 : static_cast<int>(it - ids_.begin());
}

void LudoGameController::StartGame() {
    auto& match = Ludo_GameManager::Instance();
    match.gameStarted = true;
    if (views.Hide_Loading) views.Hide_Loading();
    SetTurn(state_.currentPlayerIndex);
    // A snapshot that came before the start can have left a roll half played. SetTurn enters
    // WaitingForRoll, so the resume has to follow it.
    if (state_.phase == TurnPhase::Rolled) ResumeRolled();
}

void LudoGameController::ResumeRolled() {
    const auto& steps = state_.Steps_List;
    if (!steps.empty()) faces_ = {steps[0], steps.size() > 1 ? steps[1] : 0};
    if (state_.currentPlayerIndex == myIndex_) return Offer();
    After(0, Stage::WaitingForServer);
}

// Starts a seat's turn with a full clock and nothing offered. It leaves state_.phase and
// Steps_List alone, so callers must settle those first, as ServerNextPlayer does.
void LudoGameController::SetTurn(int seat) {
    if (state_.phase == TurnPhase::Finished) return;
    state_.currentPlayerIndex = seat;
    clockFill_ = 1;
    offered_.clear();
    chosen_.reset();
    const bool mine = seat == myIndex_;
    auto& match = Ludo_GameManager::Instance();
    match.isMyTurn = mine;
    // The automatic mark is lifted only when the user's own turn begins, so after a timed-out turn
    // it stays up while the others play.
    if (mine) myAuto_ = false;
    match.isMyAuto = myAuto_;
    if (views.TurnNamed) views.TurnNamed(mine);
    if (IsBot(seat) && !online_) {
        ++botCounter;
        const auto& delays = match.botDelays;
        // The counter rises before it is used: starting from 0 with three delays, bot turns take
        // entries 1, 2, 0 and so on. An empty list gives one second.
        const float delay = delays.empty() ? 1.0f : delays[static_cast<std::size_t>(botCounter) % delays.size()];
        return After(delay, Stage::WaitingForRoll);
    }
    After(0, Stage::WaitingForRoll);
}

bool LudoGameController::RollDice() {
    if (stage_ != Stage::WaitingForRoll || !IsMyTurn()) return false;
    if (online_) {
        if (intents.roll) intents.roll(false);
        // Leaving WaitingForRoll at once makes a second tap return false. state_.phase stays at
        // WaitingForRoll, which ServerRoll requires when the answer comes.
        After(0, Stage::WaitingForServer);
        return true;
    }
    const auto [a, b] = DrawRoll(random_);
    StartRoll(a, b);
    return true;
}

// state_ takes the roll immediately, but Faces() returns zeros while the stage is Rolling, so the
// faces appear only after kFacesDelay.
void LudoGameController::StartRoll(int first, int second) {
    state_ = Roll(state_, first, second);
    faces_ = {first, second};
    After(kFacesDelay, Stage::Rolling);
}

void LudoGameController::Offer() {
    offered_ = OfferCandidates(state_, state_.currentPlayerIndex, state_.Steps_List);
    if (offered_.empty()) {
        engine::Log::Info("game controller call finish turn");
        return After(kNoMoveDelay, Stage::Ending);
    }
    const int seat = state_.currentPlayerIndex;
    if (IsBot(seat) && !online_) {
        chosen_ = ChooseMove(state_);
        return After(kBotMoveDelay, Stage::Offering);
    }
    After(0, Stage::Offering);
    // The stage must already be Offering here: Choose goes through TapSeed, whose IsLit check
    // fails in any other stage.
    if (seat == myIndex_ && myAuto_) Choose();
}

void LudoGameController::Choose() {
    const std::optional<Candidate> choice = ChooseMove(state_);
    if (choice) TapSeed(choice->seedIndex, choice->stepIndex);
}

bool LudoGameController::IsLit(int seat, int seed) const {
    if (stage_ != Stage::Offering || seat != myIndex_ || !IsMyTurn()) return false;
    return std::any_of(offered_.begin(), offered_.end(), [&](const Candidate& c) { return c.seedIndex == seed; });
}

// Each value keeps its place from Steps_List, so a caller can turn it back into a valueIndex: with
// {6, 3} left and only the 3 usable, the result is {0, 3}.
std::pair<int, int> LudoGameController::ValuesFor(int seed) const {
    std::pair<int, int> values{0, 0};
    if (!IsLit(myIndex_, seed)) return values;
    const auto& steps = state_.Steps_List;
    const SeedRef ref{myIndex_, seed};
    if (!steps.empty() && CheckIfCanMove(state_, ref, steps[0])) values.first = steps[0];
    if (steps.size() > 1 && CheckIfCanMove(state_, ref, steps[1])) values.second = steps[1];
    return values;
}

bool LudoGameController::TapSeed(int seed, int valueIndex) {
    if (!IsLit(myIndex_, seed) || valueIndex < 0 || valueIndex >= static_cast<int>(state_.Steps_List.size())) return false;
    const int steps = state_.Steps_List[static_cast<std::size_t>(valueIndex)];
    // One usable value is enough to light a seed, so the value asked for is checked on its own.
    if (!CheckIfCanMove(state_, {myIndex_, seed}, steps)) return false;
    offered_.clear();
    if (online_) {
        const int from = state_.players[static_cast<std::size_t>(myIndex_)].seeds[static_cast<std::size_t>(seed)].currentPosition;
        if (intents.move) intents.move(myIndex_, seed, from, steps);
        After(0, Stage::WaitingForServer);
        return true;
    }
    PlayMove(seed, steps);
    return true;
}

void LudoGameController::PlayMove(int seed, int steps) {
    // Saved before state_ is replaced: ShownPosition draws the other seeds from this copy until
    // the walk ends, so a seed the move displaces does not jump before the walker arrives.
    before_ = state_;
    MoveResult result = MakeMove(state_, seed, steps);
    state_ = std::move(result.state);
    walking_ = result.event;
    walked_ = 0;
    offered_.clear();
    // The turn goes on a second after the last hop begins.
    After(static_cast<float>(Hops(result.event) - 1) * kHopSeconds + kAfterLastHop, Stage::Moving);
}

int LudoGameController::ShownPosition(int seat, int seed) const {
    const SeedRef ref{seat, seed};
    if (!IsValidSeed(state_, ref)) return kYardPosition;
    if (!walking_) return SeedAt(state_, ref).currentPosition;
    const int hops = Hops(*walking_);
    // The Moving stage outlasts the hops, so from here on state_ is shown although walking_ is
    // still set.
    if (walked_ >= static_cast<float>(hops) * kHopSeconds) return SeedAt(state_, ref).currentPosition;
    if (walking_->seed == ref) {
        if (walking_->from == kYardPosition) return walking_->landing;
        // The first hop counts from the start of the walk: with from 10, landing 14 and walked_
        // 0.30, done is 1 + 2 = 3 and the seed shows at 13.
        const int done = 1 + static_cast<int>(walked_ / kHopSeconds);
        return std::min(walking_->from + done, walking_->landing);
    }
    return SeedAt(before_, ref).currentPosition;
}

void LudoGameController::AfterWalkNow() {
    walking_.reset();
    if (state_.phase == TurnPhase::Finished) Finish();
}

void LudoGameController::AfterMove() {
    walking_.reset();
    if (state_.phase == TurnPhase::Finished) return Finish();
    const int seat = state_.currentPlayerIndex;
    if (online_ && seat != myIndex_) return After(0, Stage::WaitingForServer);
    if (!state_.Steps_List.empty()) return Offer();
    FinishTurn();
}

// Practice goes straight to the seat that EndTurn leaves as current. Online, only the user's own
// turn is reported as over, and the next seat arrives through ServerNextPlayer. With fewer than
// two players in the game nothing happens.
void LudoGameController::FinishTurn() {
    if (state_.phase == TurnPhase::Finished || PlayersInGame(state_) < 2) return;
    if (online_) {
        if (state_.currentPlayerIndex == myIndex_ && intents.turnOver) intents.turnOver(myIndex_);
        return After(0, Stage::WaitingForServer);
    }
    state_ = EndTurn(state_);
    SetTurn(state_.currentPlayerIndex);
}

void LudoGameController::OnClockOut() {
    const int seat = state_.currentPlayerIndex;
    if (seat == myIndex_) {
        engine::Log::Info("Timer call finish turn");
        myAuto_ = true;
        Ludo_GameManager::Instance().isMyAuto = true;
        if (stage_ == Stage::WaitingForRoll) {
            if (online_) {
                if (intents.roll) intents.roll(true);
                return After(0, Stage::WaitingForServer);
            }
            const auto [a, b] = DrawRoll(random_, kAutoRollMaxFace);
            return StartRoll(a, b);
        }
        // During Rolling or Moving nothing is played now, but myAuto_ is set, so the next Offer
        // chooses by itself.
        if (stage_ == Stage::Offering) Choose();
        return;
    }
    // Online another player's empty clock waits for the server to name the next player.
    if (!online_ && (stage_ == Stage::WaitingForRoll || stage_ == Stage::Offering || stage_ == Stage::Ending)) FinishTurn();
}

void LudoGameController::Finish() {
    stage_ = Stage::Over;
    walking_.reset();
    offered_.clear();
    if (resultDue_) return;
    resultDue_ = true;
    const bool mine = state_.winner == myIndex_;
    resultWait_ = mine ? kWinResultDelay : kLoseResultDelay;
}

void LudoGameController::Update() {
    const float dt = engine::Time::deltaTime();
    if (resultDue_) {
        if (!resultShown_ && (resultWait_ -= dt) <= 0) {
            resultShown_ = true;
            const int winner = state_.winner;
            if (winner == myIndex_) {
                if (views.Show_Win) views.Show_Win();
            } else if (views.Show_Lose && winner >= 0) {
                views.Show_Lose(ids_[static_cast<std::size_t>(winner)]);
            }
        }
        return;
    }
    if (stage_ == Stage::Over || stage_ == Stage::NotLaidOut) return;
    if (walking_) walked_ += dt;
    if (stage_ != Stage::NotStarted && clockFill_ > 0) {
        // The floor of one second keeps a zero playerTime from dividing by zero. With 20 seconds,
        // a step of 0.1 takes 0.005 off the fill.
        clockFill_ -= dt / std::max(1.0f, Ludo_GameManager::Instance().playerTime);
        if (clockFill_ <= 0) {
            clockFill_ = 0;
            Ludo_GameManager::Instance().stopTimer = true;
            // The fill is pinned at 0 first, so this does not fire again until the clock is
            // refilled. The handler may change stage_ and wait_, and the code below carries on
            // with the new values.
            OnClockOut();
        }
    }
    if (wait_ > 0 && (wait_ -= dt) > 0) return;
    switch (stage_) {
        case Stage::NotStarted:
            return StartGame();
        case Stage::WaitingForRoll:
            if (IsBot(state_.currentPlayerIndex) && !online_) {
                wait_ = 0;
                engine::Log::Info("Roll Dice bot");
                const auto [a, b] = DrawRoll(random_);
                StartRoll(a, b);
            }
            return;
        case Stage::Rolling:
            if (online_ && state_.currentPlayerIndex != myIndex_) return After(0, Stage::WaitingForServer);
            return Offer();
        case Stage::Offering:
            if (chosen_) {
                const Candidate choice = *chosen_;
                chosen_.reset();
                PlayMove(choice.seedIndex, choice.steps);
            }
            return;
        case Stage::Moving:
            return AfterMove();
        case Stage::Ending:
            return FinishTurn();
        case Stage::NotLaidOut:
        case Stage::WaitingForServer:
        case Stage::Over:
            return;
    }
}

// On a table that is not running the message is dropped with true, so the caller does not ask for
// a snapshot. A wrong seat, phase or face gives false and leaves state_ as it was.
bool LudoGameController::ServerRoll(const std::string& playerId, int first, int second) {
    const int seat = SeatOf(playerId);
    if (stage_ == Stage::Over || stage_ == Stage::NotStarted || stage_ == Stage::NotLaidOut) return true;
    if (seat < 0 || seat != state_.currentPlayerIndex || state_.phase != TurnPhase::WaitingForRoll) return false;
    if (first < 1 || first > kDieFaces || second < 1 || second > kDieFaces) return false;
    StartRoll(first, second);
    return true;
}

bool LudoGameController::ServerMove(const std::string& playerId, int seed, int from, int steps) {
    if (stage_ == Stage::Over || stage_ == Stage::NotStarted || stage_ == Stage::NotLaidOut) return true;
    const int seat = SeatOf(playerId);
    if (seat < 0 || seat != state_.currentPlayerIndex || !IsValidSeed(state_, {seat, seed})) return false;
    // state_ already holds the end of the earlier move; only its drawing is cut short, because
    // PlayMove is about to reuse walking_ and before_.
    if (walking_) AfterWalkNow();
    if (state_.phase != TurnPhase::Rolled || SeedAt(state_, {seat, seed}).currentPosition != from) return false;
    if (std::find(state_.Steps_List.begin(), state_.Steps_List.end(), steps) == state_.Steps_List.end()) return false;
    if (!CheckIfCanMove(state_, {seat, seed}, steps)) return false;
    PlayMove(seed, steps);
    return true;
}

void LudoGameController::ServerNextPlayer(const std::string& playerId) {
    const int seat = SeatOf(playerId);
    if (seat < 0 || stage_ == Stage::Over || state_.phase == TurnPhase::Finished) return;
    walking_.reset();
    // SetTurn does not touch the phase, and one left at Rolled would make the next ServerRoll
    // return false.
    state_.phase = TurnPhase::WaitingForRoll;
    state_.Steps_List.clear();
    SetTurn(seat);
}

void LudoGameController::ServerWinner(const std::string& playerId) {
    const int seat = SeatOf(playerId);
    if (seat < 0 || resultDue_) return;
    state_.winner = seat;
    state_.phase = TurnPhase::Finished;
    Finish();
}

bool LudoGameController::ServerState(const std::string& current, bool awaitingRoll, const std::vector<int>& steps,
                                     float turnUsedSeconds, const std::vector<SeatView>& seats, const std::string& winner) {
    if (seats.size() != ids_.size()) return false;
    // The checks work on this copy and state_ is replaced only after the last of them, so a
    // refused snapshot leaves no half-written seats.
    GameState next = state_;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        if (seats[i].id != ids_[i]) return false;
        next.players[i].inGame = seats[i].inGame;
        for (std::size_t s = 0; s < kSeedsPerPlayer; ++s) {
            const int position = seats[i].positions[s];
            if (position < kYardPosition || position > kHomeIndex) return false;
            next.players[i].seeds[s].currentPosition = position;
        }
    }
    for (int v : steps)
        if (v < 1 || v > kDieFaces) return false;
    const int currentSeat = current.empty() ? state_.currentPlayerIndex : SeatOf(current);
    const int winnerSeat = winner.empty() ? -1 : SeatOf(winner);
    if (currentSeat < 0 || (!winner.empty() && winnerSeat < 0)) return false;
    walking_.reset();
    next.currentPlayerIndex = currentSeat;
    next.Steps_List = steps;
    next.phase = awaitingRoll ? TurnPhase::WaitingForRoll : TurnPhase::Rolled;
    state_ = std::move(next);
    if (winnerSeat >= 0) return ServerWinner(winner), true;
    const bool wasStarted = stage_ != Stage::NotStarted && stage_ != Stage::NotLaidOut;
    if (!wasStarted) return true;  // the start names the player
    SetTurn(currentSeat);
    // This must follow SetTurn, which refills the clock: 5 seconds used of 20 leave 0.75.
    clockFill_ = std::clamp(1 - turnUsedSeconds / std::max(1.0f, Ludo_GameManager::Instance().playerTime), 0.0f, 1.0f);
    if (!awaitingRoll) ResumeRolled();
    return true;
}

void LudoGameController::PlayerDisconnected(const std::string& playerId) {
    const int seat = SeatOf(playerId);
    if (seat < 0 || stage_ == Stage::Over) return;
    // Read before RemovePlayer, which may change the current seat.
    const bool wasCurrent = seat == state_.currentPlayerIndex;
    state_ = RemovePlayer(state_, seat);
    if (state_.phase == TurnPhase::Finished) return Finish();
    if (wasCurrent && stage_ != Stage::NotStarted) {
        if (online_) {
            if (intents.turnOver) intents.turnOver(seat);
            return After(0, Stage::WaitingForServer);
        }
        SetTurn(state_.currentPlayerIndex);
    }
}

}  // namespace LUDO
