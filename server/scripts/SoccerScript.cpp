#include "server/scripts/SoccerScript.h"

#include <iostream>

#include "games/soccer/rules/SoccerPlaces.h"
#include "server/common/Random.h"

namespace server::scripts {
namespace {

using protocol::PacketData;
using SOCCER::Side;
namespace wire = SOCCER::wire;

// A physics step is 0.02 game seconds: 10 ms of real time at the match's time scale.
constexpr std::int64_t kStepMs = 10;
constexpr int kWatcherDelaySteps = 20 * 16;

// Draws that no player can predict: where a disc moved out of a goal lands.
class RandomChance final : public SOCCER::Chance {
public:
    float Range(float min, float max) override {
        constexpr int kSteps = 1 << 24;
        return min + (max - min) * static_cast<float>(RandomInt(0, kSteps)) / kSteps;
    }
    int Index(int count) override { return static_cast<int>(RandomIndex(static_cast<std::size_t>(count))); }
};

std::string Named(std::optional<Side> goalOwner) {
    if (!goalOwner) return "no goal";
    return *goalOwner == Side::Owner ? "a goal at negative x" : "a goal at positive x";
}

}  // namespace

// --- SoccerScript --------------------------------------------------------------------------

SoccerScript::SoccerScript(relay::SessionServices& s, SoccerScriptOptions o) : services(s), options(std::move(o)) {
    if (options.seed) chance = std::make_unique<SOCCER::SeededChance>(*options.seed);
    else chance = std::make_unique<RandomChance>();
}

SoccerScript::~SoccerScript() = default;

std::set<std::int32_t> SoccerScript::PeerOpcodes() const {
    // Chat, and the shooter's stream for display. The stop notice, keeper, formation and
    // turn-over are the server's to check and pass on in its own voice; the winner claim is
    // for the server alone.
    return {protocol::opcode::kChat, wire::kSnapshot, wire::kAim};
}

std::optional<Side> SoccerScript::SideOfPeer(relay::PeerId peer) const {
    const auto& players = services.Players();
    if (players.size() != 2) return std::nullopt;
    if (players[0].peer == peer) return Side::Owner;
    if (players[1].peer == peer) return Side::Other;
    return std::nullopt;
}

const std::string& SoccerScript::IdOf(Side side) const {
    return services.Players().at(static_cast<std::size_t>(SOCCER::Index(side))).id;
}

relay::PeerId SoccerScript::PeerOf(Side side) const {
    return services.Players().at(static_cast<std::size_t>(SOCCER::Index(side))).peer;
}

void SoccerScript::Log(const std::string& line) const { std::cerr << "soccer " << services.MatchId() << ": " << line << "\n"; }

void SoccerScript::OnReady(relay::PeerId peer, const PacketData& data) {
    const auto side = SideOfPeer(peer);
    if (!side) return;
    // A device that names no kick-off formation plays the default one.
    announced[static_cast<std::size_t>(SOCCER::Index(*side))] =
        wire::ReadReady(data).value_or(SOCCER::GAME_FORMATION::FORMATION_122);
}

PacketData SoccerScript::StartData() {
    if (services.Players().size() != 2) return {};
    return wire::WriteStart({{IdOf(Side::Owner), announced[0]}, {IdOf(Side::Other), announced[1]}});
}

void SoccerScript::OnStart() {
    const auto& kind = services.Kind();
    if (kind.IsCupEntry() || services.Players().size() != 2) return;
    SOCCER::MatchSettings settings = options.match;
    settings.TurnTime += options.turnGraceSeconds;
    const auto type = kind.soccerType == "PENALTY" ? SOCCER::GAME_TYPE::PENALTY : SOCCER::GAME_TYPE::KICKOFF;
    match = SOCCER::NewMatch(type, settings);
    match.formations = announced;
    SOCCER::Start_Game(match);
    started = true;
    PlaceForTurn();
    lastTick = Clock::now();
    tickTimer = services.StartTimer(options.tickMs, [this] { Tick(); });
}

void SoccerScript::OnPacket(relay::PeerId peer, std::int32_t opCode, const PacketData& data) {
    const auto side = SideOfPeer(peer);
    if (!side || !Playing()) {
        if (side && opCode == wire::kWinnerClaim) OnWinnerClaim(*side, data);
        return;
    }
    switch (opCode) {
        case wire::kAim:
            if (*side == match.turn && match.stage == SOCCER::Stage::Ready) {
                if (auto aim = wire::ReadAim(data)) {
                    lastAim = aim;
                    shotRefused = false;
                }
            }
            return;
        case wire::kSnapshot: return OnSnapshot(*side, data);
        case wire::kStopMovement: return OnStopMovement(*side);
        case wire::kKeeperPos: return OnKeeper(*side, data);
        case wire::kFormation: return OnFormation(*side, data);
        case wire::kNextTurn: return OnTurnOver(*side, data);
        case wire::kWinnerClaim: return OnWinnerClaim(*side, data);
        default: return;
    }
}

void SoccerScript::OnSnapshot(Side side, const PacketData& data) {
    const auto snapshot = wire::ReadSnapshot(data);
    if (!snapshot || !snapshot->isRealTime || side != match.turn) return;
    // The rest of a refused shot's stream changes nothing until the shooter aims again.
    if (match.stage == SOCCER::Stage::Ready && snapshot->isMove) return shotRefused ? void() : TakeShot(side);
    // The shooter's own rest of the ball is its claim, compared with the server's at the hand-over.
    if (match.stage == SOCCER::Stage::InFlight && !snapshot->isMove) claimedBall = snapshot->vectors[0];
}

void SoccerScript::TakeShot(Side side) {
    // The shot is the pull of the last aim, from the disc where the server has it.
    std::optional<SOCCER::ShotIntent> shot;
    if (lastAim) {
        const SOCCER::Vec3 disc = table.Disc(side, lastAim->unitIndex - 1);
        shot = SOCCER::ShotFromPull(lastAim->unitIndex, lastAim->pointer - disc, match.settings.Shoot_Power);
    }
    const SOCCER::IntentCheck check = shot ? SOCCER::CheckShot(match, side, *shot)
                                           : (lastAim ? SOCCER::IntentCheck::PowerOutOfBounds : SOCCER::IntentCheck::BadValue);
    if (check != SOCCER::IntentCheck::Legal) {
        Log("shot of " + IdOf(side) + " refused: " + SOCCER::ToString(check));
        // Both devices go back to the server's table; the turn and its clock go on.
        shotRefused = true;
        return SendTable();
    }
    SOCCER::TakeShot(match, side, *shot);
    if (match.GameType == SOCCER::GAME_TYPE::PENALTY && match.GoalKeeperSite) {
        // The keeper jumps to the place it chose at the moment of the kick, as on the devices.
        const SOCCER::Vec3 keeper = table.Disc(SOCCER::Keeper(match), 0);
        table.MoveDisc(SOCCER::Keeper(match), 0, {keeper.x, *match.GoalKeeperSite, keeper.z});
    }
    const int steps = table.Replay(side, shot->unitIndex - 1, shot->impulse);
    claimedBall.reset();
    handOverTimer = services.StartTimer((steps + kWatcherDelaySteps) * kStepMs + options.handOverGraceMs, [this] {
        handOverTimer = 0;
        HandOver();
    });
}

void SoccerScript::OnStopMovement(Side side) {
    // Only the watcher's report that its replay has come to rest hands the turn over.
    if (match.stage != SOCCER::Stage::InFlight || side == match.turn) return;
    HandOver();
}

void SoccerScript::HandOver() {
    StopHandOverTimer();
    if (!Playing() || !SOCCER::TurnInPlay(match)) return;
    const bool kickOff = match.GameType == SOCCER::GAME_TYPE::KICKOFF;
    const float ballX = table.Ball().x;
    if (claimedBall && SOCCER::GoalOwnerAt(claimedBall->x) != SOCCER::GoalOwnerAt(ballX))
        Log("the shooter " + IdOf(match.turn) + " claimed " + Named(SOCCER::GoalOwnerAt(claimedBall->x)) +
            "; the server's shot ended in " + Named(SOCCER::GoalOwnerAt(ballX)));
    claimedBall.reset();
    lastAim.reset();
    shotRefused = false;
    const SOCCER::TurnEnd end = SOCCER::EndTurn(match, ballX, kickOff ? table.DiscsInGoals() : 0);
    // A turn without a goal goes on from where the discs lie, moved out of the goals by the
    // server, so both devices take the same places.
    if (kickOff && end.goal == SOCCER::GoalCall::None) table.MoveDiscsOutOfGoals(*chance);
    if (match.stage == SOCCER::Stage::Finished) return Finish();
    SendTable();
    if (end.goal != SOCCER::GoalCall::None || !kickOff) PlaceForTurn();
}

void SoccerScript::PlaceForTurn() { table.Place(SOCCER::PlacementFor(match), SOCCER::TeamSize(match)); }

void SoccerScript::SendTable(std::optional<Side> only) {
    for (const Side side : {Side::Owner, Side::Other}) {
        if (only && *only != side) continue;
        const relay::PeerId peer = PeerOf(side);
        services.Send({peer}, wire::kSnapshot, wire::WriteSnapshot(table.ViewOf(side)));
        // The receiver plays now exactly when the sender (the other side) does not.
        services.Send({peer}, wire::kNextTurn, wire::WriteNextTurn(match.stage == SOCCER::Stage::Finished || match.turn != side));
    }
}

void SoccerScript::OnKeeper(Side side, const PacketData& data) {
    const auto y = wire::ReadKeeperPos(data);
    const SOCCER::IntentCheck check = y ? SOCCER::CheckKeeperPlacement(match, side, *y) : SOCCER::IntentCheck::BadValue;
    if (check != SOCCER::IntentCheck::Legal) return Log("keeper of " + IdOf(side) + " refused: " + SOCCER::ToString(check));
    ConfirmKeeper(*y);
}

void SoccerScript::ConfirmKeeper(float y) {
    const Side keeper = SOCCER::Keeper(match);
    SOCCER::PlaceKeeper(match, keeper, y);
    services.Send({PeerOf(match.turn)}, wire::kKeeperPos, wire::WriteKeeperPos(y));
}

void SoccerScript::OnFormation(Side side, const PacketData& data) {
    const auto formation = wire::ReadFormation(data);
    const int value = formation ? static_cast<int>(*formation) : -1;
    if (SOCCER::CheckFormationChange(match, value) != SOCCER::IntentCheck::Legal) return;
    SOCCER::ChangeFormation(match, side, value);
    services.Send({PeerOf(SOCCER::Opposite(side))}, wire::kFormation, wire::WriteFormation(*formation));
}

void SoccerScript::OnTurnOver(Side side, const PacketData&) {
    // The side to play gives its turn up when its own clock runs out before a shot; any other
    // turn-over is a device's own view of a hand-over that only the server makes.
    if (side == match.turn && match.stage == SOCCER::Stage::Ready) return HandOver();
    if (match.stage != SOCCER::Stage::InFlight) Log("turn-over from " + IdOf(side) + " ignored");
}

void SoccerScript::OnWinnerClaim(Side side, const PacketData& data) {
    const auto claimed = wire::ReadWinnerClaim(data);
    const std::string judged = match.winner ? IdOf(*match.winner) : "";
    if (!claimed || *claimed != judged)
        Log(IdOf(side) + " claimed the winner " + claimed.value_or("(none)") + "; the server's is " +
            (judged.empty() ? "not decided" : judged));
    // A device that has finished learns the server's result.
    if (match.winner) SendStatus({PeerOf(side)});
}

void SoccerScript::Tick() {
    tickTimer = 0;
    if (!Playing()) return;
    const Clock::time_point now = Clock::now();
    const float seconds = std::chrono::duration<float>(now - lastTick).count();
    lastTick = now;
    const SOCCER::ClockEvents events = SOCCER::AdvanceClocks(match, seconds);
    if (events.turnClock == SOCCER::TimeOut::LoseTurn) HandOver();
    else if (events.turnClock == SOCCER::TimeOut::ConfirmKeeper) ConfirmKeeper(table.Disc(SOCCER::Keeper(match), 0).y);
    AfterFinish(events.finish);
    if (Playing()) tickTimer = services.StartTimer(options.tickMs, [this] { Tick(); });
}

void SoccerScript::AfterFinish(std::optional<SOCCER::FinishOutcome> outcome) {
    if (outcome == SOCCER::FinishOutcome::Won) return Finish();
    // Level on the clock: the shoot-out starts at once on the server as on the devices.
    if (outcome == SOCCER::FinishOutcome::ShootOutStarted) PlaceForTurn();
}

void SoccerScript::Finish() {
    StopHandOverTimer();
    if (settled || !match.winner) return;
    settled = true;
    // The balances reach the players before the packets that decide the game.
    services.Settle({IdOf(*match.winner)});
    SendTable();
    SendStatus({});
}

void SoccerScript::OnPlayerLeft(relay::PeerId peer) {
    const auto side = SideOfPeer(peer);
    if (!side || !Playing()) return;
    match.stage = SOCCER::Stage::Finished;
    match.turnClockRunning = false;
    match.winner = SOCCER::Opposite(*side);
    Finish();
}

void SoccerScript::OnStateRequest(relay::PeerId peer) { SendStatus({peer}); }

void SoccerScript::SendStatus(const std::vector<relay::PeerId>& to) {
    wire::Status status{match.winner ? IdOf(*match.winner) : "", services.PayoutTransactionId(), {}};
    for (const relay::SessionPlayer& p : services.Players())
        if (!p.left) status.inMatch.push_back(p.id);
    services.Send(to, wire::kState, wire::WriteStatus(status));
}

void SoccerScript::StopHandOverTimer() {
    if (handOverTimer) services.CancelTimer(handOverTimer);
    handOverTimer = 0;
}

}  // namespace server::scripts
