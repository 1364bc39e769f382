/*
 * Runs the rounds of a dice match: a countdown leads to StartGame, the round clock runs, a result
 * is shown and the next countdown begins. Both clocks add to the same TimeCount, so one runs at a
 * time and each start sets it to zero. Rounds are judged here in practice mode alone: the bots'
 * dice are drawn at the start, a roll is recorded when ScoreShown reports its sum, and
 * JudgePracticeRound closes the round. Round counts from 1 and stays the same after a draw, while
 * Set_Winner takes places from 0.
 */
#include "games/dice/Dice_GameController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "games/dice/rules/DiceRolls.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace DICE {
namespace {

const engine::Logger kLog("DICE");

// Frame time in real seconds: the clocks count real time whatever the scene's time scale.
float RealFrameTime() {
    // At scale 2 a frame of 0.02 real seconds reports 0.04 and is divided back. At scale 0 there
    // is nothing to divide by, so the unscaled time is used.
    const float scale = engine::Time::timeScale();
    return scale > 0 ? engine::Time::deltaTime() / scale : engine::Time::unscaledDeltaTime();
}

std::string TwoDigits(long value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02ld", value);
    return buffer;
}

std::mt19937& PracticeRandom() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

}  // namespace

std::string FormatRoundClock(float remaining) {
    const long minutes = static_cast<long>(std::floor(remaining / 60));
    const long seconds = std::lround(std::fmod(remaining, 60.0f));
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

const std::string& Dice_GameController::UserId() { return Global::UserId; }

void Dice_GameController::Awake() {
    Instance = this;
    isActive_Roll = false;
    gameStarted = false;
    isEnable_TimeCounter = false;
    isEnable_TimeCounter_Prepare = false;
    TimeCount = 0;
    Round = 1;
}

bool Dice_GameController::IsPlaced(const std::string& id) const {
    return std::find(Winner_List.begin(), Winner_List.end(), id) != Winner_List.end();
}

// Places count from 1 here; 0 means the user has none yet.
int Dice_GameController::UserPlace() const {
    const auto it = std::find(Winner_List.begin(), Winner_List.end(), UserId());
    return it == Winner_List.end() ? 0 : static_cast<int>(it - Winner_List.begin()) + 1;
}

Dice_GamePlayerItem* Dice_GameController::TileOf(const std::string& id) const {
    // The id's position in PlayerIdList serves as the index into PlayerObjs, so the two must keep
    // the same order. The bound check covers calls made before the tiles exist.
    const auto& ids = Global::PlayerIdList;
    const auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) return nullptr;
    const auto index = static_cast<std::size_t>(it - ids.begin());
    return index < PlayerObjs.size() ? PlayerObjs[index] : nullptr;
}

void Dice_GameController::Show_PlayerList() {
    for (engine::GameObject* column : {Panel_Content_Left, Panel_Content_Right}) {
        if (!column) continue;
        for (engine::GameObject* child : column->Children()) engine::Destroy(*child);
    }
    PlayerObjs.clear();
    auto make = [](const engine::Prefab& prefab, engine::GameObject* column) -> Dice_GamePlayerItem* {
        if (!prefab.build || !column) return nullptr;
        engine::GameObject& tile = engine::Instantiate(prefab, column);
        return tile.GetComponent<Dice_GamePlayerItem>();
    };
    // Made before the loop so that the user's tile is the first one built in the left column,
    // wherever the id stands in the list. The loop still files it in PlayerObjs in list order.
    Dice_GamePlayerItem* own = make(Prefab_PlayerObj_Left, Panel_Content_Left);
    int others = 0;
    for (const std::string& id : Global::PlayerIdList) {
        Dice_GamePlayerItem* tile = nullptr;
        if (id == UserId()) {
            tile = own;
        } else {
            // The other players alternate, right first: with four players each column gets two
            // tiles.
            const bool right = others++ % 2 == 0;
            tile = right ? make(Prefab_PlayerObj_Right, Panel_Content_Right) : make(Prefab_PlayerObj_Left, Panel_Content_Left);
        }
        if (!tile) continue;
        tile->ID = id;
        tile->format_item(true);
        PlayerObjs.push_back(tile);
    }
    for (Dice_GamePlayerItem* tile : PlayerObjs) {
        tile->format_item(true);
        if (tile->Background) tile->Background->color = tile->ID == UserId() ? MyItemColor : NormalItemColor;
    }
    if (!Global::IsMultiMode) {
        try {
            practice_ = NewMatch(Global::PlayerIdList, PracticePlaces(Global::MaxPlayers));
        } catch (const std::exception& e) {
            kLog.Error(std::string("practice table not set up: ") + e.what());
        }
    }
}

void Dice_GameController::StartGame() {
    if (CommonCanvasManager::Instance) CommonCanvasManager::Instance->Hide_Loading();
    if (views.Hide_Loading) views.Hide_Loading();
    isActive_Roll = true;
    gameStarted = true;
    if (Global::IsMultiMode) {
        for (Dice_GamePlayerItem* tile : PlayerObjs)
            if (!IsPlaced(tile->ID)) tile->format_item(false);
    } else {
        // Reopens judging for the new round. Rolls left over from the last one are dropped so that
        // ScoreShown can't match them.
        isShowOfflineResult = false;
        drawn_.clear();
        if (practice_.phase == MatchPhase::BetweenRounds && !practice_.players.empty()) practice_ = StartRound(practice_);
        std::uniform_real_distribution<float> delay(2.0f, 5.0f);
        // Draws run from 0 to 5: a = 2 and b = 4 stand for faces 3 and 5, and the sum passed on is
        // 2 + 4 + 2 = 8.
        std::uniform_int_distribution<int> die(0, 5);
        for (Dice_GamePlayerItem* tile : PlayerObjs) {
            const float wait = delay(PracticeRandom());
            const int a = die(PracticeRandom()), b = die(PracticeRandom());
            // Only a bot still in contention gets an entry; ScoreShown ignores an id without one.
            if (IsBot(tile->ID) && IsContender(practice_, *FindPlayer(practice_, tile->ID)))
                drawn_[tile->ID] = DiceRoll{a + 1, b + 1};
            tile->StartCoroutine(tile->PlayerSetOfflineScore(wait, a + b + 2));
        }
    }
    isEnable_TimeCounter_Prepare = false;
    TimeCount = 0;
    isEnable_TimeCounter = true;
    if (TXT_ROUND) TXT_ROUND->text = "ROUND" + std::to_string(Round);
    if (views.Title) views.Title();
    if (UserPlaced()) {
        if (BTN_ROLL) BTN_ROLL->gameObject().SetActive(false);
        // Counts a placed user as having rolled, so JudgePracticeRound doesn't find them late.
        if (Dice_GamePlayerItem* own = TileOf(UserId())) own->IsRoll = true;
    } else {
        Update_Score(UserId(), 0);
        if (BTN_ROLL) BTN_ROLL->gameObject().SetActive(true);
    }
    // Rounds past 3 reuse the third colour, and white is used when fewer colours are set.
    const std::size_t place = static_cast<std::size_t>(std::clamp(Round, 1, 3) - 1);
    if (views.Show_Prize) views.Show_Prize(Round, place < WinColors.size() ? WinColors[place] : engine::ui::Color::White());
}

void Dice_GameController::Update() {
    if (gamePaused) return;
    // The round clock goes first: when the countdown ends in this frame, StartGame zeroes
    // TimeCount and the new round isn't charged for a frame it hasn't played.
    RunRoundClock();
    if (isEnable_TimeCounter_Prepare) RunCountdown();
    if (!Global::IsMultiMode && gameStarted && !isEnable_TimeCounter_Prepare && !isShowOfflineResult) JudgePracticeRound();
}

void Dice_GameController::RunRoundClock() {
    if (!isEnable_TimeCounter) {
        isActive_Roll = false;
        return;
    }
    TimeCount += RealFrameTime();
    const float remaining = kRoundSeconds - TimeCount;
    if (remaining <= 0) {
        if (views.SetTime) views.SetTime("00:00");
        // TimeCount keeps its value past the limit; JudgePracticeRound reads it later in the same
        // Update to see that time is up.
        isEnable_TimeCounter = false;
        return;
    }
    if (views.SetTime) views.SetTime(FormatRoundClock(remaining));
}

void Dice_GameController::RunCountdown() {
    TimeCount += RealFrameTime();
    const float left = kCountdownSeconds - TimeCount;
    if (left <= 0) {
        if (TXT_TIMER_PREPARE) TXT_TIMER_PREPARE->text.clear();
        isEnable_TimeCounter_Prepare = false;
        StartGame();
        return;
    }
    if (TXT_TIMER_PREPARE) TXT_TIMER_PREPARE->text = std::to_string(std::lround(left));
}

void Dice_GameController::Roll_Player(const std::string& id) {
    if (Dice_GamePlayerItem* tile = TileOf(id)) tile->PlayerRoll();
}

void Dice_GameController::Update_Score(const std::string& id, int score) {
    if (Dice_GamePlayerItem* tile = TileOf(id)) tile->StartCoroutine(tile->PlayerSetOnlineScore(kScoreDelay, score));
}

void Dice_GameController::PracticeUserRoll(DiceRoll roll) {
    // Stored before the score goes to the tile, because ScoreShown needs the dice to record the
    // roll.
    drawn_[UserId()] = roll;
    Update_Score(UserId(), roll.Sum());
}

void Dice_GameController::ScoreShown(const std::string& id, int score) {
    if (Global::IsMultiMode || score <= 0 || practice_.phase != MatchPhase::Rolling) return;
    const auto it = drawn_.find(id);
    // The shown score must equal the drawn sum: dice 3 and 5 count at 8 and at no other score.
    // RecordRoll's new state is kept only when the roll is legal, but the draw is used up either
    // way.
    if (it == drawn_.end() || it->second.Sum() != score) return;
    const RollOutcome outcome = RecordRoll(practice_, id, it->second);
    if (outcome.check == RollCheck::Legal) practice_ = outcome.state;
    drawn_.erase(it);
}

void Dice_GameController::JudgePracticeRound() {
    if (practice_.phase != MatchPhase::Rolling) return;
    const Dice_GamePlayerItem* own = TileOf(UserId());
    // A user who has rolled isn't late even when the clock has run out; the round then stays open
    // until IsRoundComplete holds.
    const bool userLate = TimeCount >= kRoundSeconds && own && !own->IsRoll;
    MatchState next;
    if (IsRoundComplete(practice_)) {
        next = JudgeRound(practice_);
    } else if (userLate) {
        next = ExpireRound(practice_);
    } else {
        return;
    }
    // Update skips judging while this is set, so a round is judged once.
    isShowOfflineResult = true;
    practice_ = next;
    const RoundResult& result = *practice_.lastResult;
    if (const auto winner = result.Winner()) {
        Show_Round_Winner(*winner, result.topScore);
        Set_Winner(*winner, Round - 1);
        Round += 1;
    } else {
        Show_Round_Draw(result.tiedGroup, result.topScore);
    }
    // With 3 places to win, the third winner lifts Round to 4 and the match ends. The countdown
    // that Show_Round_Winner started is stopped so that no further round begins.
    if (Round <= PracticePlaces(Global::MaxPlayers)) return;
    StopClocks();
    isActive_Roll = false;
    Finish_Game(result.tiedGroup.empty() ? std::string() : result.tiedGroup.front());
}

void Dice_GameController::Set_Winner(const std::string& id, int place) {
    if (place < 0) return;
    // Reporting a filled place again overwrites its entry instead of adding a second one.
    if (static_cast<std::size_t>(place) >= Winner_List.size()) {
        Winner_List.push_back(id);
    } else {
        Winner_List[static_cast<std::size_t>(place)] = id;
    }
    if (Dice_GamePlayerItem* tile = TileOf(id)) tile->PlayerSetWinner(place);
}

void Dice_GameController::StartCountdown() {
    TimeCount = 0;
    isEnable_TimeCounter = false;
    isEnable_TimeCounter_Prepare = true;
}

void Dice_GameController::StopClocks() {
    isEnable_TimeCounter = false;
    isEnable_TimeCounter_Prepare = false;
}

void Dice_GameController::Show_Round_Winner(const std::string& id, int score) {
    if (views.Set_RoundWinner) views.Set_RoundWinner(id, score);
    StartCountdown();
    // StopClocks has to come after StartCountdown, or the next round would start behind a placed
    // user's win view.
    if (!UserPlaced()) return;
    isActive_Roll = false;
    StopClocks();
    if (views.Show_Win) views.Show_Win(UserPlace());
}

void Dice_GameController::Show_Round_Draw(const std::vector<std::string>& ids, int score) {
    if (views.Show_Draw) views.Show_Draw(ids, score);
    StartCountdown();
}

void Dice_GameController::Finish_Game(const std::string& lastPlacedId) {
    if (CommonCanvasManager::Instance) CommonCanvasManager::Instance->Hide_Loading();
    isActive_Roll = false;
    StopClocks();
    // The clocks are stopped by now in either case; a result already on view is left as it is.
    if (views.IsExistResult && views.IsExistResult()) return;
    const Dice_GamePlayerItem* tile = TileOf(lastPlacedId);
    if (views.Set_RoundWinner) views.Set_RoundWinner(lastPlacedId, tile ? tile->SCORE : 0);
    if (UserPlaced()) {
        if (views.Show_Win) views.Show_Win(UserPlace());
    } else if (views.Show_Lose) {
        views.Show_Lose();
    }
}

}  // namespace DICE
