#include "server/scripts/DiceScript.h"

#include <algorithm>
#include <stdexcept>

#include "server/common/Random.h"

namespace server::scripts {
namespace {

using protocol::PacketData;
namespace wire = DICE::wire;

std::int64_t MsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

DiceScript::DiceScript(relay::SessionServices& s, DiceScriptOptions o) : services(s), options(std::move(o)) {
    if (!options.dice) options.dice = RandomInt;
}

void DiceScript::OnStart() {
    // A cup's entry session is its lobby: the start signal is all it needs, and the cup plays
    // its Dice in the group games.
    if (services.Kind().IsCupEntry()) return;
    std::vector<std::string> ids;
    for (const relay::SessionPlayer& p : services.Players()) ids.push_back(p.id);
    const int places = DICE::PaidPlaces(static_cast<int>(ids.size()), static_cast<int>(services.Stake()));
    try {
        match = DICE::NewMatch(ids, places);
    } catch (const std::invalid_argument&) {
        return services.Cancel();
    }
    started = true;
    OpenRound();
}

void DiceScript::OpenRound() {
    match = DICE::StartRound(match);
    rolledThisRound = false;
    countingDown = false;
    clockStart = Clock::now();
    roundTimer = services.StartTimer(options.roundMs + options.graceMs, [this] {
        roundTimer = 0;
        CloseRound(DICE::ExpireRound(match));
    });
}

void DiceScript::OnPacket(relay::PeerId peer, std::int32_t opCode, const PacketData&) {
    if (opCode != wire::kRoll || !started || settled) return;
    if (const relay::SessionPlayer* player = services.PlayerOfPeer(peer)) OnRoll(player->id);
}

void DiceScript::OnRoll(const std::string& id) {
    // Only the first request of a contender in an open round rolls; the dice are never the
    // client's to choose.
    if (DICE::CheckRoll(match, id) != DICE::RollCheck::Legal) return;
    const DICE::DiceRoll roll = DICE::DrawRoll(options.dice);
    DICE::RollOutcome outcome = DICE::RecordRoll(match, id, roll);
    if (outcome.check != DICE::RollCheck::Legal) return;
    match = std::move(outcome.state);
    rolledThisRound = true;
    lastRoll = Clock::now();
    services.Send({}, wire::kRoll, wire::WriteRoll({id, roll}));
    if (DICE::IsRoundComplete(match)) CloseRound(DICE::JudgeRound(match));
}

void DiceScript::CloseRound(DICE::MatchState judged) {
    if (roundTimer) services.CancelTimer(roundTimer);
    roundTimer = 0;
    match = std::move(judged);
    announced = match.lastResult;
    const bool idle = !rolledThisRound && announced && announced->IsDraw();
    idleRounds = idle ? idleRounds + 1 : 0;
    if (DICE::IsFinished(match)) return Finish();
    if (idleRounds >= options.maxIdleRounds) return GiveUp();
    stepTimer = services.StartTimer(UntilScoresShown(), [this] {
        stepTimer = 0;
        SendRoundResult();
        countingDown = true;
        clockStart = Clock::now();
        stepTimer = services.StartTimer(options.countdownMs, [this] {
            stepTimer = 0;
            OpenRound();
        });
    });
}

void DiceScript::OnPlayerLeft(relay::PeerId peer) {
    const relay::SessionPlayer* player = services.PlayerOfPeer(peer);
    if (!started || settled || !player) return;
    match = DICE::PlayerLeft(match, player->id);
    // Nobody is left to play for the open places: the ones already taken are paid, and the
    // last judged round is announced again, since only placed players are there to hear it and
    // one whose place has not been announced yet opens its win screen on it.
    if (DICE::IsFinished(match)) return Finish();
    if (DICE::IsRoundComplete(match)) CloseRound(DICE::JudgeRound(match));
}

void DiceScript::Finish() {
    StopTimers();
    settled = true;
    // The money moves before the packet that decides the match: the result screens read the
    // balances the moment it lands.
    if (!services.Settle(match.Winner_List)) return services.Cancel();
    const std::int64_t delay = UntilScoresShown();
    if (delay <= 0) return SendRoundResult();
    stepTimer = services.StartTimer(delay, [this] {
        stepTimer = 0;
        SendRoundResult();
    });
}

void DiceScript::GiveUp() {
    StopTimers();
    settled = true;
    if (match.Winner_List.empty()) return services.Cancel();
    // The places already won are paid; the players who stopped rolling are sent home, since
    // no result could end their match on their screens.
    const std::vector<std::string> idle = DICE::Contenders(match);
    if (!services.Settle(match.Winner_List)) return services.Cancel();
    std::vector<relay::PeerId> peers;
    for (const relay::SessionPlayer& p : services.Players())
        if (std::find(idle.begin(), idle.end(), p.id) != idle.end() && p.connected && !p.left) peers.push_back(p.peer);
    if (!peers.empty()) services.Send(peers, protocol::opcode::kCancelGame, {});
}

void DiceScript::SendRoundResult() { services.Send({}, wire::kRoundResult, ResultPacket()); }

PacketData DiceScript::ResultPacket() const {
    // Rounds before the end carry no transaction: the payout's ID exists once the match is paid.
    return wire::WriteRoundResult({announced ? announced->topScore : 0,
                                   announced ? announced->tiedGroup : std::vector<std::string>{}, match.Winner_List,
                                   match.roundsPlayed, services.PayoutTransactionId()});
}

void DiceScript::OnStateRequest(relay::PeerId peer) {
    if (!started) return;
    wire::StateReply reply{static_cast<float>(ElapsedMs()), !settled && !DICE::IsFinished(match), {}, match.Winner_List};
    for (const DICE::PlayerState& p : match.players) reply.scores.push_back({p.ID, p.SCORE});
    services.Send({peer}, wire::kState, wire::WriteState(reply));
}

std::int64_t DiceScript::ElapsedMs() const {
    const std::int64_t limit = countingDown ? options.countdownMs : options.roundMs;
    return std::clamp<std::int64_t>(MsSince(clockStart), 0, limit);
}

std::int64_t DiceScript::UntilScoresShown() const {
    if (!lastRoll) return 0;
    return std::max<std::int64_t>(0, options.scoreDelayMs - MsSince(*lastRoll));
}

void DiceScript::StopTimers() {
    for (auto* timer : {&roundTimer, &stepTimer}) {
        if (*timer) services.CancelTimer(*timer);
        *timer = 0;
    }
}

}  // namespace server::scripts
