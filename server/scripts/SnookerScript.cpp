/*
 * Referees a two-player 8-ball session on the server's replay of the table. Placements, pocket
 * calls and strikes are tried on the replay first: legal ones are passed to the opponent, refused
 * ones are answered with the server's table. After a strike or a timeout the new table is
 * announced and the next turn clock starts once the shot has been shown. What the devices claim
 * about results is compared and noted, but never changes the match. The payout is settled before
 * the packets that tell the players who won.
 */
#include "server/scripts/SnookerScript.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "games/snooker/rules/Snooker_StaticStrings.h"
#include "server/common/Random.h"

namespace server::scripts {
namespace {

using protocol::PacketData;
using protocol::Vector3;
using SNOOKER::IntentCheck;
namespace wire = SNOOKER::wire;

// Negative while the given time is still ahead, as turnShown is while a shot is being shown;
// OnStrike clamps that to 0.
std::int64_t MsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

// How far a device's resting ball may lie from the server's before its claim is noted.
constexpr float kRestTolerance = 0.01f;

// A NaN makes every ordering comparison false, so such values are turned away before the placement
// rules compare them.
bool Finite(protocol::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

SnookerScript::SnookerScript(relay::SessionServices& s, Options o) : services(s), options(std::move(o)) {
    // The chooser must be filled in before the replay is built, because building it racks the
    // balls at once.
    if (!options.rack) options.rack = [](int count) { return static_cast<int>(RandomIndex(static_cast<std::size_t>(count))); };
    const int breaker = SNOOKER::FirstListedPlayerBreaks(services.MatchId()) ? 1 : 2;
    replay = options.table ? options.table(breaker) : std::make_unique<SnookerReplay>(breaker, options.rack);
    // Both clocks start full in any session, but only cup group games draw on them.
    chessLeft.fill(options.chessMs);
}

std::set<std::int32_t> SnookerScript::PeerOpcodes() const {
    // The shooter's aim, the ball-in-hand area and the cup clock are only shown by the other
    // device; everything that changes the table comes to this script, and so does the ball
    // stream, whose last snapshot is the shooter's claim of where the balls came to rest.
    return {protocol::opcode::kChat, wire::kCuePose, wire::kSpinPosition, wire::kCueBallLimits, wire::kTotalClock};
}

// Players are numbered 1 and 2 by their place in the session's list, and 0 means the peer is
// neither of them. Callers must rule out 0 before using IdOf or PeerOf.
int SnookerScript::PlayerOfPeer(relay::PeerId peer) const {
    const auto& players = services.Players();
    for (std::size_t i = 0; i < players.size() && i < 2; ++i)
        if (players[i].peer == peer) return static_cast<int>(i) + 1;
    return 0;
}

// Player 1 is entry 0. A number outside the list, such as 0, makes at() throw.
const std::string& SnookerScript::IdOf(int player) const {
    return services.Players().at(static_cast<std::size_t>(player - 1)).id;
}

relay::PeerId SnookerScript::PeerOf(int player) const {
    return services.Players().at(static_cast<std::size_t>(player - 1)).peer;
}

PacketData SnookerScript::StartData() {
    // Without two players there may be nobody for IdOf to name, so the start data stays empty.
    if (services.Players().size() != 2) return {};
    return wire::WriteStart({IdOf(replay->State().playerTurn), replay->Balls()});
}

void SnookerScript::OnStart() {
    // A cup's entry session only gathers its players; its tables are the group games.
    if (services.Kind().IsCupEntry()) return;
    if (services.Players().size() != 2) return services.Cancel();
    started = true;
    // No shot is being shown yet, so the first turn counts from now.
    StartTurnClock(0);
}

void SnookerScript::OnPacket(relay::PeerId peer, std::int32_t opCode, const PacketData& data) {
    const int player = PlayerOfPeer(peer);
    // A finished game is not turned away here: claims about the winner can arrive after the
    // deciding shot and are still compared.
    if (player == 0 || !started) return;
    switch (opCode) {
        case wire::kCueBallPosition: return OnCueBallPosition(player, data);
        case wire::kCalledPocket: return OnCalledPocket(player, data);
        case wire::kShotImpulse: return OnStrike(player, data);
        case wire::kSnapshot: return OnSnapshot(player, data);
        case wire::kTurn:
        case wire::kGameFinish:
        case wire::kBallType:
        case wire::kFaultMessage: return OnClaim(player, opCode, data);
        default: return;  // the watcher's end of its replay and the break mark change nothing here
    }
}

void SnookerScript::OnCueBallPosition(int player, const PacketData& data) {
    const auto at = wire::ReadVector(data);
    // An unreadable position and one with a NaN or infinity get the same refusal.
    if (!at || !Finite(*at)) return Refuse(player, wire::kCueBallPosition, IntentCheck::NotFinite);
    const IntentCheck check = replay->PlaceCueBall(player, {at->x, at->y});
    if (check != IntentCheck::Legal) return Refuse(player, wire::kCueBallPosition, check);
    // The opponent gets the placement only once the replay has taken it, so both devices and the
    // server agree on the cue ball.
    services.Send({PeerOf(SNOOKER::Opponent(player))}, wire::kCueBallPosition, data);
}

void SnookerScript::OnCalledPocket(int player, const PacketData& data) {
    const auto pocket = wire::ReadCalledPocket(data);
    // An unreadable call goes in as pocket 0 and is left to the rules check like any other number.
    const IntentCheck check = replay->CallPocket(player, pocket.value_or(0));
    if (check != IntentCheck::Legal) return Refuse(player, wire::kCalledPocket, check);
    services.Send({PeerOf(SNOOKER::Opponent(player))}, wire::kCalledPocket, data);
}

void SnookerScript::OnStrike(int player, const PacketData& data) {
    const auto shot = wire::ReadShotImpulse(data);
    if (!shot) return Refuse(player, wire::kShotImpulse, IntentCheck::NotFinite);
    const IntentCheck check = replay->CheckStrike(player, shot->force, shot->point);
    if (check != IntentCheck::Legal) return Refuse(player, wire::kShotImpulse, check);
    StopTimer();
    // This must come before the replay's Strike, which can hand the turn to the opponent, whose
    // clock would then be charged. A strike 7000 ms after turnShown costs 7000; one made while the
    // last shot is still being shown costs nothing.
    SpendChessClock(std::max<std::int64_t>(0, MsSince(turnShown)));
    // The watcher plays the strike's sound from it.
    services.Send({PeerOf(SNOOKER::Opponent(player))}, wire::kShotImpulse, data);
    const SnookerReplay::Shot played = replay->Strike(shot->force, shot->point);
    Announce(played.judged, played.steps);
}

void SnookerScript::OnSnapshot(int player, const PacketData& data) {
    // The stream is forwarded before anything is read from it, so the opponent's view does not
    // depend on the comparison below.
    services.Send({PeerOf(SNOOKER::Opponent(player))}, wire::kSnapshot, data);
    const auto snapshot = wire::ReadSnapshot(data);
    // Only a snapshot at rest can be held against the replay, and only once there has been a
    // verdict.
    if (!snapshot || snapshot->moving || !lastVerdict) return;
    const auto balls = replay->Balls();
    float off = 0;
    for (std::size_t b = 0; b < snapshot->balls.size() && b < balls.size(); ++b) {
        const Vector3 theirs = snapshot->balls[b].position;
        // A potted ball's position says nothing about the table, so it is left out.
        if (SNOOKER::IsObjectBall(static_cast<int>(b)) && replay->State().poted[b]) continue;
        // A fouled cue ball rests on the device where the shot left it; the spot is set after.
        if (b == SNOOKER::kCueBall && lastVerdict->respot != SNOOKER::CueBallSpot::Stays) continue;
        // Keeps the largest distance in the table plane, ignoring height: 0.03 across and 0.04
        // along give 0.05, which is over the tolerance and gets noted.
        off = std::max(off, std::hypot(theirs.x - balls[b].x, theirs.y - balls[b].y));
    }
    if (off > kRestTolerance)
        Note("claim " + std::to_string(wire::kSnapshot) + " from " + IdOf(player) + " puts a ball " +
             std::to_string(off) + " from where the server's replay left it");
}

// The replay has not changed when this is called, so the table sent is the one from before the
// refused request. It goes to the sender alone, with the reason in it.
void SnookerScript::Refuse(int player, std::int32_t opCode, IntentCheck why) {
    Note("refused " + std::to_string(opCode) + " from " + IdOf(player) + ": " + SNOOKER::ToString(why));
    // The sender gets the server's table back, so a device that ran ahead is put right.
    wire::Table table = TableNow();
    table.refused = SNOOKER::ToString(why);
    services.Send({PeerOf(player)}, wire::kTable, wire::WriteTable(table));
}

// Reduces the claim and the server's own view to text, mostly player IDs, and notes any
// difference. The server's side is taken from the state after its latest judgement, and an
// unreadable claim is compared as "?".
void SnookerScript::OnClaim(int player, std::int32_t opCode, const PacketData& data) {
    const SNOOKER::MatchState& state = replay->State();
    std::string claim, ours;
    switch (opCode) {
        case wire::kGameFinish:
            claim = wire::ReadText(data).value_or("?");
            ours = SNOOKER::IsOver(state) ? IdOf(state.winner) : "";
            break;
        case wire::kTurn: {
            const auto receiverPlays = wire::ReadFlag(data);
            // The flag is written from the receiver's side, so it is turned round here: true from
            // player 1 claims that player 2 plays next.
            claim = receiverPlays ? IdOf(*receiverPlays ? SNOOKER::Opponent(player) : player) : "?";
            ours = SNOOKER::IsOver(state) ? "" : IdOf(state.playerTurn);
            break;
        }
        case wire::kBallType: {
            // 1: the receiver owns the solids.
            const auto receiverSolids = wire::ReadFlag(data);
            claim = receiverSolids ? IdOf(*receiverSolids ? SNOOKER::Opponent(player) : player) : "?";
            // Until the types are given out the server has no owner to name, so any claim of one
            // is noted.
            ours = state.playersHaveTypes ? IdOf(SNOOKER::Player1OwnSolid(state) ? 1 : 2) : "";
            break;
        }
        default:
            claim = wire::ReadText(data).value_or("?");
            ours = lastVerdict ? lastVerdict->faultMessage : "";
            // The server waits graceMs longer than the device, so its last verdict may still be
            // that of an earlier turn when this message arrives.
            if (claim == SNOOKER::Snooker_StaticStrings::runOutOfTime) return;  // the device's own clock
            break;
    }
    if (claim != ours)
        Note("claim " + std::to_string(opCode) + " from " + IdOf(player) + " says \"" + claim + "\", the server \"" +
             ours + "\"");
}

// Fills only what follows from the held state; Announce adds the details of the shot and Refuse
// the reason. A finished game has a winner and nobody to shoot, a running one the reverse.
wire::Table SnookerScript::TableNow() const {
    const SNOOKER::MatchState& state = replay->State();
    const bool over = SNOOKER::IsOver(state);
    wire::Table table;
    table.balls = replay->Balls();
    for (int ball = 1; ball < SNOOKER::kBallCount; ++ball)
        if (state.poted[static_cast<std::size_t>(ball)]) table.potedBalls.push_back(ball);
    // IdOf is asked for the winner only once the game is over, because it throws for a number that
    // is no player.
    table.playerToShoot = over ? "" : IdOf(state.playerTurn);
    table.cueInHand = !over && state.hasCueInHand;
    table.ballsStriked = state.ballsStriked;
    table.solidsOwner = state.playersHaveTypes ? IdOf(SNOOKER::Player1OwnSolid(state) ? 1 : 2) : "";
    table.winner = over ? IdOf(state.winner) : "";
    return table;
}

// The replay must already hold the judged state, as it does after Strike or TimeOut, because
// TableNow reads the replay and not the judgement passed in. The verdict is kept for comparing
// later claims and snapshots.
void SnookerScript::Announce(const SNOOKER::Judgement& judged, int steps) {
    lastVerdict = judged.verdict;
    wire::Table table = TableNow();
    table.shooter = IdOf(judged.verdict.shooter);
    table.potted = judged.verdict.potted;
    table.faultMessage = judged.verdict.faultMessage;
    table.steps = steps;
    if (SNOOKER::IsOver(judged.state)) {
        StopTimer();
        // The balances reach the players before the packets that decide the game.
        if (!services.Settle({IdOf(judged.state.winner)})) Note("the match was settled before its deciding shot");
        services.Send({}, wire::kTable, wire::WriteTable(table));
        services.Send({}, wire::kGameFinish, wire::WriteText(table.winner));
        return;
    }
    services.Send({}, wire::kTable, wire::WriteTable(table));
    // The next turn begins when the devices have finished showing the shot. With a stepMs of 10,
    // 500 steps delay it by 5000 ms plus replayLagMs; a timeout has 0 steps and no delay.
    StartTurnClock(steps * options.stepMs + (steps > 0 ? options.replayLagMs : 0));
}

// Ends a game that no shot decided. The winner has to be awarded first, since TableNow takes it
// from the replay.
void SnookerScript::Finish(int winner) {
    StopTimer();
    replay->Award(winner);
    if (!services.Settle({IdOf(winner)})) Note("the match was settled before its end");
    services.Send({}, wire::kTable, wire::WriteTable(TableNow()));
    services.Send({}, wire::kGameFinish, wire::WriteText(IdOf(winner)));
}

// Replaces any running clock with one for the player the replay now names, so the state must be up
// to date before the call. The timer covers the showing time, the turn and the grace, while
// turnShown marks where thinking time begins.
void SnookerScript::StartTurnClock(std::int64_t shownInMs) {
    StopTimer();
    turnShown = Clock::now() + std::chrono::milliseconds(shownInMs);
    std::int64_t turn = options.turnMs;
    // In a cup group game the turn cannot outlast the player's remaining total: with 12000 ms left
    // and a turnMs of 30000, the turn is 12000.
    if (services.Kind().cupGroupGame)
        turn = std::min(turn, chessLeft[static_cast<std::size_t>(replay->State().playerTurn - 1)]);
    timer = services.StartTimer(shownInMs + turn + options.graceMs, [this] {
        // The timer has fired, so its ID is cleared before anything calls StopTimer and cancels it
        // again.
        timer = 0;
        OnTurnClock();
    });
}

// Charges whoever the replay says is to play, so it must run before a strike or timeout moves the
// turn on. The total stops at 0.
void SnookerScript::SpendChessClock(std::int64_t ms) {
    if (!services.Kind().cupGroupGame) return;
    auto& left = chessLeft[static_cast<std::size_t>(replay->State().playerTurn - 1)];
    left = std::max<std::int64_t>(0, left - ms);
}

void SnookerScript::OnTurnClock() {
    if (!Playing()) return;
    const int shooter = replay->State().playerTurn;
    // Charges the turn itself and not the grace. With a turnMs of 30000, a player with 45000 left
    // keeps 15000 and only loses the turn, while one with 12000 drops to 0 and loses the game.
    SpendChessClock(std::min(options.turnMs, chessLeft[static_cast<std::size_t>(shooter - 1)]));
    if (services.Kind().cupGroupGame && chessLeft[static_cast<std::size_t>(shooter - 1)] <= 0)
        return Finish(SNOOKER::Opponent(shooter));
    Announce(replay->TimeOut(), 0);
}

void SnookerScript::StopTimer() {
    // An ID of 0 means no timer is running, so stopping twice does no harm.
    if (timer) services.CancelTimer(timer);
    timer = 0;
}

void SnookerScript::OnPlayerLeft(relay::PeerId peer) {
    const int player = PlayerOfPeer(peer);
    // Once the game is over a leaver changes nothing, so the winner stands and no second payout is
    // tried.
    if (player == 0 || !Playing()) return;
    Finish(SNOOKER::Opponent(player));
}

void SnookerScript::OnStateRequest(relay::PeerId peer) {
    const SNOOKER::MatchState& state = replay->State();
    wire::StateReply reply;
    // The winner stays empty until a started game is over, which also keeps IdOf from being asked
    // about a session that never began.
    reply.winner = started && SNOOKER::IsOver(state) ? IdOf(state.winner) : "";
    reply.transactionId = services.PayoutTransactionId();
    for (const relay::SessionPlayer& p : services.Players())
        if (!p.left) reply.playersInMatch.push_back(p.id);
    services.Send({peer}, wire::kState, wire::WriteState(reply));
}

void SnookerScript::Note(const std::string& text) const {
    // A note handler in the options takes the text instead of the error stream, and gets it
    // without the match ID prefix.
    if (options.note) return options.note(text);
    std::cerr << "8-ball " << services.MatchId() << ": " << text << "\n";
}

}  // namespace server::scripts
