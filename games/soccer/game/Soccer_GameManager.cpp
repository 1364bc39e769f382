/*
 * Runs a match by asking the rules for each decision and carrying the answer over to the table,
 * the views and the online hooks. Update drives the frame: it moves the pitch, ends a rested
 * practice turn, lets the computer act and then advances the clocks. Practice turns end through
 * EndTurnHere and online ones through Receive_NextTurn; both pass the result to AfterTurn, which
 * picks the goal pause, the finish or the next placement. The match state, GoalHappened and
 * IsInMovement are shared by these paths, so a change to one of them affects who may shoot, keep
 * or stream.
 */
#include "games/soccer/game/Soccer_GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "core/Global.h"
#include "games/soccer/rules/SoccerOpponent.h"
#include "games/soccer/rules/SoccerPlaces.h"
#include "match/contexts/Global_Soccer.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioClip.h"

namespace SOCCER {
namespace {

// The keeper's disc stays whole inside the side borders.
constexpr float kKeeperLowestY = kSideLineMinY + physics::scenarios::SoccerPitch::kDiscRadius;
constexpr float kKeeperHighestY = kSideLineMaxY - physics::scenarios::SoccerPitch::kDiscRadius;

}  // namespace

std::string FormatMatchClock(float remaining) {
    remaining = std::max(0.0f, remaining);
    // With 179.6 seconds left, minutes is floor(2.99) = 2 and seconds is 179 - 120 = 59, giving
    // "02:59". Part seconds are dropped, so the last 0.9 second already reads "00:00".
    const int minutes = static_cast<int>(std::floor(remaining / 60));
    const int seconds = (static_cast<int>(std::floor(remaining)) - 60 * minutes) % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

void Soccer_GameManager::Awake() {
    _instance = this;
    Global_Soccer::GameType = Global_Soccer::GameType_Base;
    engine::Time::SetTimeScale(kTimeScale);
    online = Global::IsMultiMode;
    const auto& ids = Global::PlayerIdList;
    // In practice the human is the owner whatever the list says: the computer plays the other side.
    IsOwner = !online || (!ids.empty() && ids[0] == Global::UserId);
    // The opponent is the entry that isn't the user's: with the user first it is entry 1,
    // otherwise entry 0. A list too short for that index leaves Opponent_ID empty.
    const std::size_t other = !ids.empty() && ids[0] == Global::UserId ? 1 : 0;
    Opponent_ID = other < ids.size() ? ids[other] : "";
    // A source of chance that was set before Awake is kept, which lets a seeded one repeat the
    // same draws.
    if (!chance) chance = std::make_unique<SeededChance>(std::random_device{}());
    match = NewMatch(Global_Soccer::GameType_Base);
    Format_Ball_Players(false);
    stepHook_ = table.World().AddStepHook([this] { OnPhysicsStep(); });
    unitsBallHit = &gameObject().AddComponent<engine::audio::AudioSource>();
    unitsBallHit->clip = engine::audio::AudioClips::Get("soccer_units_ball_hit", 0.06f);
    ballHitPost = &gameObject().AddComponent<engine::audio::AudioSource>();
    ballHitPost->clip = engine::audio::AudioClips::Get("soccer_ball_hit_post", 0.12f);
    table.SetContactObserver([this](const physics::ContactEvent& e) { OnContact(e); });
}

void Soccer_GameManager::OnDestroy() {
    // Cleared only while it still points here, so a manager that has since registered itself in
    // Awake isn't dropped.
    if (_instance.get() == this) _instance = nullptr;
}

void Soccer_GameManager::Start_Game() {
    // A second call is ignored once the match has left Waiting. The start packet and the late join
    // can both lead here.
    if (match.stage != Stage::Waiting || gameFinished) return;
    gameStarted = true;
    if (views.Hide_Loading) views.Hide_Loading();
    // The qualified name is needed because this method hides the free function. It runs before the
    // placement, since Format_Ball_Players reads the game type and the stage.
    SOCCER::Start_Game(match);
    Global_Soccer::GameType = match.GameType;
    Format_Ball_Players(true);
    const bool shootOut = match.GameType == GAME_TYPE::PENALTY;
    if (shootOut && views.Penalty_Format) views.Penalty_Format();
    if (shootOut && views.Penalty_SetTurn) views.Penalty_SetTurn();
    if (views.Show_GameStatus) views.Show_GameStatus(shootOut ? kShootOutStarts : kKickOffStarts);
    PlaySfx("soccer_start_whistle");
    if (views.SetScore) views.SetScore(MyGoals(), OpponentGoals());
}

// Lays out both teams and the ball for the current phase, at once or by gliding. The user's
// formation is read from the global at every kick-off placement, so a choice saved in mid-match
// shows at the next one; in the shoot-out the formations aren't touched.
void Soccer_GameManager::Format_Ball_Players(bool glide) {
    if (match.GameType == GAME_TYPE::KICKOFF) {
        match.formations[static_cast<std::size_t>(Index(MySide()))] = Global_Soccer::GameFormation;
        // The computer stands in a new formation at every kick-off.
        if (!online && match.stage != Stage::Waiting) Formation_Opponent = DrawKickOffFormation(*chance);
        match.formations[static_cast<std::size_t>(Index(OpponentSide()))] = Formation_Opponent;
    }
    const Placement placement = PlacementFor(match);
    if (!glide) return table.Place(placement, TeamSize(match));
    for (const Side side : {Side::Owner, Side::Other}) table.GlideInto(placement, side, TeamSize(match));
}

// Says nothing about which side plays. Shoot adds the test for the user's turn, and the computer's
// callers add the one for Side::Other.
bool Soccer_GameManager::CanShoot() const {
    return gameStarted && !gameFinished && !gamePaused && !GoalHappened && match.stage == Stage::Ready &&
           match.turnClockRunning && !table.Gliding();
}

bool Soccer_GameManager::IsKeeping() const {
    return match.GameType == GAME_TYPE::PENALTY && match.stage == Stage::KeeperPlacing && Keeper(match) == MySide() &&
           !GoalHappened && !gameFinished;
}

void Soccer_GameManager::Update() {
    // The clocks take unscaled time, so the time scale set in Awake doesn't make the turn and
    // match clocks run faster or slower.
    const float real = engine::Time::unscaledDeltaTime();
    // The pitch moves on while the match is paused; only the match's own steps stop.
    table.RunFrame(real);
    if (!gameStarted || gameFinished || gamePaused) return;
    if (!online) {
        // The turn is ended before the computer is considered, so a turn that passes to the
        // computer can be taken up in the same frame. computerThinking_ keeps later frames from
        // starting a second shot while the first one waits.
        if (match.stage == Stage::InFlight && table.Settled()) EndTurnHere(table.DiscsInGoals());
        if (match.turn == Side::Other && CanShoot() && !computerThinking_) StartCoroutine(ComputerShot());
        ComputerKeeper();
    }
    // Ending the turn above may have finished the match, and the clocks must not advance after
    // that.
    if (gameFinished) return;
    HandleClocks(real);
    ShowBars();
    if (match.GameType == GAME_TYPE::KICKOFF && views.SetClock) views.SetClock(ClockText());
}

std::string Soccer_GameManager::ClockText() const { return FormatMatchClock(GameTimeRemaining(match)); }

void Soccer_GameManager::HandleClocks(float realSeconds) {
    const ClockEvents events = AdvanceClocks(match, realSeconds);
    if (events.turnClock == TimeOut::LoseTurn) {
        // Online the referee hands a lost turn over; only the side to play gives it up.
        if (!online) EndTurnHere(table.DiscsInGoals());
        else if (IsMyTurn() && onlineHooks.Send_NextTurn) onlineHooks.Send_NextTurn();
    } else if (events.turnClock == TimeOut::ConfirmKeeper && Keeper(match) == MySide()) {
        Set_GoalKeeperPos();
    }
    if (events.timeUp && views.Show_GameStatus) views.Show_GameStatus(kTimeUp);
    if (events.finish == FinishOutcome::Won) Finish();
    else if (events.finish == FinishOutcome::ShootOutStarted) StartShootOut();
}

void Soccer_GameManager::ShowBars() {
    if (!views.SetTurnBars || !match.turnClockRunning) return;
    // With 5 of 20 seconds left the fraction is 0.25, so the bars get (0.25, 0) on the user's time
    // and (0, 0.25) on the opponent's.
    const float fraction = TurnTimeRemaining(match) / match.settings.TurnTime;
    // While a keeper is being placed, the keeper's bar runs.
    const bool mine = IsGoalKeeperTimer() ? Keeper(match) == MySide() : IsMyTurn();
    views.SetTurnBars(mine ? fraction : 0, mine ? 0 : fraction);
}

bool Soccer_GameManager::Shoot(int unitIndex, Vec3 pull) {
    if (!IsMyTurn() || !CanShoot()) return false;
    // The aim goes away on release even if the pull turns out to be no shot.
    aim_.reset();
    const auto shot = ShotFromPull(unitIndex, pull, match.settings.Shoot_Power);
    // The rules check the user's own shot too. A refused one returns before anything is sent,
    // recorded or kicked, so the turn simply goes on.
    if (!shot || CheckShot(match, MySide(), *shot) != IntentCheck::Legal) return false;
    // The referee takes the shot from the last aim, so the release's own aim goes first.
    if (online && onlineHooks.Send_IndicatorInfo) onlineHooks.Send_IndicatorInfo(unitIndex, table.Disc(MySide(), unitIndex - 1) + pull);
    SOCCER::TakeShot(match, MySide(), *shot);
    if (match.GameType == GAME_TYPE::PENALTY && match.GoalKeeperSite) {
        // The keeper jumps to its chosen place only now, so the attacker never saw it.
        const Vec3 keeper = table.Disc(OpponentSide(), 0);
        // Only y changes, so the keeper stays on its line.
        table.MoveDisc(OpponentSide(), 0, {keeper.x, *match.GoalKeeperSite, keeper.z});
    }
    table.Kick(MySide(), unitIndex - 1, shot->impulse);
    // Online this makes OnPhysicsStep start streaming the shot; in practice it stays false and
    // nothing is streamed.
    IsInMovement = online;
    return true;
}

void Soccer_GameManager::Aim(int unitIndex, Vec3 pointer, bool own) {
    // Callers count discs from 1 and AimPicture from 0, so unit 3 is stored as index 2. An index
    // outside the team is dropped, which also covers aims that arrive by packet.
    if (unitIndex < 1 || unitIndex > TeamCount()) return;
    aim_ = AimPicture{own ? MySide() : OpponentSide(), unitIndex - 1, pointer};
    if (own && online && onlineHooks.Send_IndicatorInfo) onlineHooks.Send_IndicatorInfo(unitIndex, pointer);
}

void Soccer_GameManager::DragKeeper(float y) {
    // The finite test has to come before the clamp, because std::clamp hands a NaN back unchanged.
    if (!IsKeeping() || !std::isfinite(y)) return;
    const Vec3 keeper = table.Disc(MySide(), 0);
    table.MoveDisc(MySide(), 0, {keeper.x, std::clamp(y, kKeeperLowestY, kKeeperHighestY), keeper.z});
}

// Fixes the keeper where its disc now stands, for a confirmed choice as well as for a run-out
// clock. DragKeeper moves only the disc; the rules learn the place here.
void Soccer_GameManager::Set_GoalKeeperPos() {
    if (!IsKeeping()) return;
    const float y = std::clamp(table.Disc(MySide(), 0).y, kKeeperLowestY, kKeeperHighestY);
    PlaceKeeper(match, MySide(), y);
    if (online && onlineHooks.Send_GoalKeeperPos) onlineHooks.Send_GoalKeeperPos(y);
    if (views.Penalty_KeeperPlaced) views.Penalty_KeeperPlaced();
}

// Takes the other side's keeper place, from a packet or from ComputerKeeper. The place is recorded
// but the disc isn't moved, since Shoot does that at the kick. A place the rules refuse is ignored
// and the phase goes on.
void Soccer_GameManager::Get_GoalKeeperPos(float y) {
    if (match.stage != Stage::KeeperPlacing || Keeper(match) != OpponentSide()) return;
    if (CheckKeeperPlacement(match, OpponentSide(), y) != IntentCheck::Legal) return;
    PlaceKeeper(match, OpponentSide(), y);
    if (views.Penalty_KeeperPlaced) views.Penalty_KeeperPlaced();
}

void Soccer_GameManager::ComputerKeeper() {
    if (match.GameType != GAME_TYPE::PENALTY || match.stage != Stage::KeeperPlacing || Keeper(match) != Side::Other) return;
    // The choice waits until the goal pause is over and the discs have finished gliding to their
    // places.
    if (GoalHappened || table.Gliding()) return;
    Get_GoalKeeperPos(DrawKeeperSite(*chance));
}

engine::Routine Soccer_GameManager::ComputerShot() {
    computerThinking_ = true;
    co_await engine::WaitForSeconds{1};
    // Cleared before the checks below, so whichever of them gives up, Update can start a new
    // attempt on a later frame.
    computerThinking_ = false;
    // The state is tested again because a pause, a lost turn or the end of the match may have come
    // during the wait.
    if (online || match.turn != Side::Other || !CanShoot()) co_return;
    std::vector<Vec3> discs;
    for (int i = 0; i < TeamCount(); ++i) discs.push_back(table.Disc(Side::Other, i));
    OpponentView view;
    view.discs = discs;
    view.ball = table.Ball();
    view.phase = match.GameType;
    const OpponentShot shot = DecideShot(view, kOpponentShootPower, *chance);
    if (CheckShot(match, Side::Other, shot.shot) != IntentCheck::Legal) co_return;
    SOCCER::TakeShot(match, Side::Other, shot.shot);
    if (match.GameType == GAME_TYPE::PENALTY && match.GoalKeeperSite) {
        const Vec3 keeper = table.Disc(Side::Owner, 0);
        table.MoveDisc(Side::Owner, 0, {keeper.x, *match.GoalKeeperSite, keeper.z});
    }
    // The shooter is already a 0-based index here, unlike the 1-based unitIndex of Shoot.
    table.Kick(Side::Other, shot.shooter, shot.shot.impulse);
}

void Soccer_GameManager::EndTurnHere(int discsInGoals) {
    if (!TurnInPlay(match)) return;
    // Discs lying in the goals count only in kick-off play; a penalty kick passes 0.
    const TurnEnd end = EndTurn(match, table.Ball().x, match.GameType == GAME_TYPE::KICKOFF ? discsInGoals : 0);
    AfterTurn(end);
}

// Clears what belonged to the finished turn, then takes one of four ways. A goal call, counted or
// not, hands everything else to ManagePostGoal, even a win. Without one, a win finishes the match,
// normal play only moves discs out of the goals, and the shoot-out sets up the next kick.
void Soccer_GameManager::AfterTurn(const TurnEnd& end) {
    aim_.reset();
    IsInMovement = false;
    ReceivedDatas.clear();
    Global_Soccer::GameType = match.GameType;
    if (views.SetScore) views.SetScore(MyGoals(), OpponentGoals());
    if (end.goal != GoalCall::None) {
        routine_postgoal = StartCoroutine(ManagePostGoal(end));
        return;
    }
    if (end.finish == FinishOutcome::Won) return Finish();
    if (match.GameType == GAME_TYPE::KICKOFF) {
        table.MoveDiscsOutOfGoals(*chance, true);
        return;
    }
    Format_Ball_Players(true);
    if (views.Penalty_SetTurn) views.Penalty_SetTurn();
}

// The result is taken by value because the routine outlives its caller. The teams glide back after
// one second and play resumes after two; until then GoalHappened blocks shots and keeper moves.
engine::Routine Soccer_GameManager::ManagePostGoal(TurnEnd end) {
    GoalHappened = true;
    const bool counted = end.goal == GoalCall::Counted;
    if (views.Show_GameStatus) views.Show_GameStatus(counted ? kGoal : kGoalNotCounted);
    if (counted) PlaySfx("soccer_goal");
    if (end.finish == FinishOutcome::Won) {
        // Lifted here because this path leaves before the reset further down.
        GoalHappened = false;
        Finish();
        co_return;
    }
    // The new turn's clock waits for the re-placing.
    match.turnClockRunning = false;
    PlaySfx("soccer_goal_cheer");
    co_await engine::WaitForSeconds{1};
    Format_Ball_Players(true);
    co_await engine::WaitForSeconds{1};
    PlaySfx("soccer_start_whistle");
    GoalHappened = false;
    // The stage may have changed during the two seconds, for example by the match finishing. Only
    // a turn still waiting for its shot or its keeper gets a fresh clock.
    if (match.stage == Stage::Ready || match.stage == Stage::KeeperPlacing) {
        match.TimeCount_Turn = 0;
        match.turnClockRunning = true;
    }
    if (match.GameType == GAME_TYPE::PENALTY && views.Penalty_SetTurn) views.Penalty_SetTurn();
}

void Soccer_GameManager::StartShootOut() {
    // Without the stop, a goal pause still running would place the teams again and blow its
    // whistle in the middle of the shoot-out. The stopped routine can't reset GoalHappened any
    // more, so that is done here.
    StopCoroutine(routine_postgoal);
    GoalHappened = false;
    Global_Soccer::GameType = match.GameType;
    Format_Ball_Players(true);
    if (views.Penalty_Format) views.Penalty_Format();
    if (views.Penalty_SetTurn) views.Penalty_SetTurn();
    if (views.Show_GameStatus) views.Show_GameStatus(kShootOutStarts);
    PlaySfx("soccer_start_whistle");
    if (views.SetScore) views.SetScore(0, 0);
}

void Soccer_GameManager::Finish() {
    // Several paths can reach the end, and this lets the whistle and the result go out just once.
    if (gameFinished) return;
    gameFinished = true;
    aim_.reset();
    PlaySfx("soccer_final_whistle");
    if (match.winner && views.Send_GameFinish) views.Send_GameFinish(*match.winner == MySide());
}

// Runs on both devices online. The side to play sends its table, and the other side replays what
// it has buffered.
void Soccer_GameManager::OnPhysicsStep() {
    if (!online || !IsInMovement) return;
    if (IsMyTurn()) {
        // The counter starts at 1 and wraps from 15 to 0, so snapshots leave on steps 1, 17, 33
        // and so on. It isn't reset between turns, so a later shot's first snapshot may come up to
        // 15 steps after the kick.
        if (a_ == 1 && onlineHooks.Send_Pos_Vel_Ang) {
            // The snapshot is written from the opponent's side, and the receiver applies it from
            // its own. isMove turns false once the table has settled, which the watcher answers
            // with Send_StopMovement.
            wire::Snapshot snapshot = table.ViewOf(OpponentSide());
            snapshot.isMove = !table.Settled();
            snapshot.isRealTime = true;
            onlineHooks.Send_Pos_Vel_Ang(snapshot);
        }
        a_ = a_ + 1 >= kStepsPerSnapshot ? 0 : a_ + 1;
        return;
    }
    if (b_ == 1 && !ReceivedDatas.empty()) {
        const wire::Snapshot snapshot = ReceivedDatas.front();
        ReceivedDatas.pop_front();
        table.Apply(snapshot, MySide());
        if (!snapshot.isMove && onlineHooks.Send_StopMovement) onlineHooks.Send_StopMovement();
    }
    b_ = b_ + 1 >= kStepsPerSnapshot ? 0 : b_ + 1;
}

void Soccer_GameManager::Receive_Pos_Vel_Ang(const wire::Snapshot& snapshot) {
    if (!online || !gameStarted) return;
    if (snapshot.isRealTime) {
        if (IsMyTurn()) return;
        ReceivedDatas.push_back(snapshot);
        // Twenty snapshots at 16 steps each hold back the replay by about 320 physics steps, which
        // evens out late packets. Once started, the replay isn't held back again if the buffer
        // runs empty.
        if (ReceivedDatas.size() >= kReplayDelay && !IsInMovement) IsInMovement = true;
        // The watcher's clock stops at the first moving snapshot.
        if (snapshot.isMove && match.stage == Stage::Ready) {
            match.stage = Stage::InFlight;
            match.turnClockRunning = false;
            aim_.reset();
        }
        return;
    }
    // The referee's table at the end of a turn: every body takes its place at once.
    pendingDiscsInGoals_ = table.DiscsInGoals();
    ReceivedDatas.clear();
    IsInMovement = false;
    table.Apply(snapshot, MySide());
}

void Soccer_GameManager::Receive_NextTurn(bool receiverPlays) {
    if (!online || !gameStarted || gameFinished) return;
    const Side next = receiverPlays ? MySide() : OpponentSide();
    IsInMovement = false;
    ReceivedDatas.clear();
    aim_.reset();
    // Taking the count also sets it to 0, so it can't be charged to a later turn, even when this
    // call returns early.
    const int inGoals = std::exchange(pendingDiscsInGoals_, 0);
    // With no turn to end, or during a goal pause, only the side to play is corrected. Ending the
    // turn again would judge the same ball twice.
    if (!TurnInPlay(match) || GoalHappened) {
        if (match.stage != Stage::Finished) match.turn = next;
        return;
    }
    // A refused shot: the referee put the table back and the same side plays on.
    if (match.stage == Stage::InFlight && next == match.turn && !IsInGoal(table.Ball().x)) {
        match.stage = Stage::Ready;
        match.turnClockRunning = true;
        return;
    }
    const TurnEnd end = EndTurn(match, table.Ball().x, match.GameType == GAME_TYPE::KICKOFF ? inGoals : 0);
    // The referee's word on who plays next stands.
    if (match.stage != Stage::Finished) match.turn = next;
    AfterTurn(end);
}

void Soccer_GameManager::Receive_Formation(GAME_FORMATION formation) {
    // The value comes from a packet, so it is checked before it can reach a placement. It shows at
    // the next kick-off placement.
    if (!IsKickOffFormation(static_cast<int>(formation))) return;
    Formation_Opponent = formation;
}

void Soccer_GameManager::Receive_OpponentIndicator(int unitIndex, Vec3 pointer) {
    if (IsMyTurn() || !IsFinite(pointer)) return;
    Aim(unitIndex, pointer, false);
}

void Soccer_GameManager::SetFormations(GAME_FORMATION own, GAME_FORMATION opponent) {
    Global_Soccer::GameFormation = own;
    Formation_Opponent = opponent;
    // Once play has begun, the discs stay where they are and the new formations wait for the next
    // kick-off placement.
    if (match.stage == Stage::Waiting) Format_Ball_Players(false);
}

void Soccer_GameManager::OnContact(const physics::ContactEvent& e) {
    if (e.kind != physics::EventKind::CollisionEnter || !e.self || !e.other || !Global::IsSoundEffect) return;
    const std::string& self = e.self->Tag();
    const std::string& other = e.other->Tag();
    engine::audio::AudioSource* sound = nullptr;
    // The disc has to be the event's self body: an event with the ball as self and a disc as other
    // picks no sound.
    if (self == "Player" || self == "Opponent") {
        if (other == "ball" || other == "Player" || other == "Opponent" || other == "Border") sound = unitsBallHit;
    } else if (self == "ball" && (other == "gatePost" || other == "Border")) {
        sound = ballHitPost;
    }
    if (!sound) return;
    const physics::Vec3 v = e.self->LinearVelocity();
    // A velocity of (3, -4, 0) gives 7 / 10 = 0.7, and a sum of 10 or more plays at full volume.
    sound->volume = std::clamp((std::abs(v.x) + std::abs(v.y) + std::abs(v.z)) / 10, 0.0f, 1.0f);
    sound->Play();
}

void Soccer_GameManager::PlaySfx(const char* clip) {
    if (Global::IsSoundEffect && views.PlaySfx) views.PlaySfx(clip);
}

}  // namespace SOCCER
