#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "games/snooker/rules/Snooker_StaticStrings.h"
#include "match/rules/PrizeRules.h"
#include "server/scripts/SnookerScript.h"
#include "tests/server/online/OnlineFixture.h"
#include "tests/server/online/RecordingServices.h"

namespace server::testing {
namespace {

using protocol::PacketData;
using protocol::Vector3;
using scripts::SnookerReplay;
using scripts::SnookerScript;
namespace wire = SNOOKER::wire;
namespace Texts = SNOOKER::Snooker_StaticStrings;

constexpr std::int64_t kStake = 100;
constexpr float kFull = SNOOKER::kMaxStrikeImpulse;

// The shooter owns the solids, all potted; the 8 lies near the top right pocket (3), the cue
// ball behind it on the diagonal, the stripes out of the way along the bottom cushion.
std::unique_ptr<SnookerReplay> OnTheEight(int shooter) {
    SNOOKER::MatchState state = SNOOKER::NewMatch(true, shooter);
    state.hasCueInHand = false;
    state.ballsStriked = true;
    state.playersHaveTypes = true;
    state.ownSolids = true;
    for (int ball = 1; ball <= 7; ++ball) state.poted[static_cast<std::size_t>(ball)] = true;
    state.calledPocket = false;
    std::array<SNOOKER::TablePoint, SNOOKER::kBallCount> balls{};
    balls[8] = {4.6f, 1.2f};
    balls[0] = {4.6f - 0.7f, 1.2f - 0.7f};
    for (int ball = 9; ball <= 15; ++ball) balls[static_cast<std::size_t>(ball)] = {-4 + 0.6f * static_cast<float>(ball - 9), -2.8f};
    return std::make_unique<SnookerReplay>(state, balls);
}

class SnookerScriptTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        // The first free spot each time: the same rack as a fresh local table.
        options.rack = [](int) { return 0; };
        options.graceMs = 0;
        options.replayLagMs = 0;
        options.note = [this](const std::string& text) { notes.push_back(text); };
        server->Online().Scripts().Register("SNOOKER", [this](relay::SessionServices& services) {
            return std::make_unique<RecordedScript<SnookerScript>>(services, options, log);
        });
    }

    // Matched and started: the breaker first.
    void Start() {
        auto group = Matched(2, "SNOOKER_2", kStake);
        ASSERT_TRUE(StartSession(group));
        start = wire::ReadStart(group[0]->PacketsOf(protocol::opcode::kStartGame)[0].data).value();
        EXPECT_EQ(wire::ReadStart(group[1]->PacketsOf(protocol::opcode::kStartGame)[0].data), start);
        breaker = group[0]->id == start.breaker ? group[0] : group[1];
        other = breaker == group[0] ? group[1] : group[0];
    }

    // The next judged table both players receive; none after five seconds.
    std::optional<wire::Table> NextTable() {
        const std::size_t seen = tablesSeen;
        if (!Until([&] { return Tables(*breaker, false).size() > seen && Tables(*other, false).size() > seen; }))
            return std::nullopt;
        ++tablesSeen;
        const wire::Table mine = Tables(*breaker, false)[seen];
        EXPECT_EQ(mine, Tables(*other, false)[seen]);
        return mine;
    }
    static std::vector<wire::Table> Tables(const OnlinePlayer& p, bool refusals) {
        std::vector<wire::Table> out;
        for (const auto& packet : p.PacketsOf(wire::kTable)) {
            auto table = wire::ReadTable(packet.data);
            EXPECT_TRUE(table);
            if (table && table->refused.empty() != refusals) out.push_back(*table);
        }
        return out;
    }
    // The answer to a refused intent reaches its sender only.
    std::string Refusal(OnlinePlayer& sender) {
        const std::size_t seen = refusalsSeen[&sender];
        if (!Until([&] { return Refusals(sender).size() > seen; })) return "";
        ++refusalsSeen[&sender];
        return Refusals(sender)[seen].refused;
    }
    static std::vector<wire::Table> Refusals(const OnlinePlayer& p) { return Tables(p, true); }
    static void Strike(OnlinePlayer& p, Vector3 force, Vector3 point) {
        p.rt->Send(wire::kShotImpulse, wire::WriteShotImpulse({force, point}), {});
    }
    wire::StateReply State(OnlinePlayer& p) {
        const std::size_t before = p.PacketsOf(wire::kState).size();
        p.rt->Send(wire::kState, {}, {0});
        EXPECT_TRUE(Until([&] { return p.PacketsOf(wire::kState).size() > before; }));
        return wire::ReadState(p.PacketsOf(wire::kState).back().data).value_or(wire::StateReply{"?", "?", {}});
    }
    Vector3 Cue() const { return start.balls[0]; }
    void PotTheEight(int called, bool shooterWins);

    SnookerScript::Options options;
    std::vector<std::string> log, notes;
    wire::Start start;
    OnlinePlayer* breaker = nullptr;
    OnlinePlayer* other = nullptr;
    std::size_t tablesSeen = 0;
    std::map<const OnlinePlayer*, std::size_t> refusalsSeen;
};

TEST_F(SnookerScriptTest, ABreakIsReplayedByTheServerAndEveryoneGetsItsRestPositions) {
    Start();
    // The rack every table lays: 8 in the middle of the third row, cue ball behind the head string.
    EXPECT_LT(Cue().x, SNOOKER::kHeadArea.maxX);
    const Vector3 force{kFull, 0.01f, 0};
    Strike(*breaker, force, Cue());
    const auto table = NextTable();
    ASSERT_TRUE(table);

    // The same strike on a table of our own, racked alike, rests where the server says.
    SnookerReplay local(SNOOKER::FirstListedPlayerBreaks(MatchIdOf(*breaker)) ? 1 : 2, options.rack);
    const SnookerReplay::Shot shot = local.Strike(force, Cue());
    EXPECT_EQ(table->balls, local.Balls());
    EXPECT_EQ(table->steps, shot.steps);
    EXPECT_GT(table->steps, 0);
    EXPECT_EQ(table->shooter, breaker->id);
    EXPECT_EQ(table->potted, shot.judged.verdict.potted);
    EXPECT_EQ(table->faultMessage, shot.judged.verdict.faultMessage);
    EXPECT_TRUE(table->ballsStriked);
    EXPECT_EQ(table->winner, "");
    // A full break counts: it keeps the turn with a pot of its own, else passes it without
    // ball in hand.
    EXPECT_FALSE(shot.judged.verdict.invalidBreak);
    EXPECT_EQ(table->playerToShoot, shot.judged.verdict.wasFault ? other->id : breaker->id);
    EXPECT_EQ(table->cueInHand, !table->faultMessage.empty());
    // The watcher heard the strike (for its sound) from the server.
    ASSERT_EQ(other->PacketsOf(wire::kShotImpulse).size(), 1u);
    EXPECT_EQ(other->PacketsOf(wire::kShotImpulse)[0].sender, 0u);
    EXPECT_TRUE(breaker->PacketsOf(wire::kShotImpulse).empty());

    // The shooter's final snapshot reaches the watcher, and is its claim of where the balls
    // rest: one that agrees with the server's is quiet, one that does not is noted.
    wire::Snapshot rest{{}, false};
    for (const Vector3& p : table->balls) rest.balls.push_back({p, {}, {}});
    breaker->rt->Send(wire::kSnapshot, wire::WriteSnapshot(rest), {});
    rest.balls[0].position.x += 0.5f;
    breaker->rt->Send(wire::kSnapshot, wire::WriteSnapshot(rest), {});
    ASSERT_TRUE(Until([&] { return other->PacketsOf(wire::kSnapshot).size() == 2; }));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("0.5"), std::string::npos) << notes[0];
}

TEST_F(SnookerScriptTest, ShotStreamGoesToTheWatcherButVerdictsOnlyToTheServer) {
    Start();
    breaker->rt->Send(wire::kCuePose, wire::WriteCuePose({{0, 0, 0, 1}, Cue()}), {});
    breaker->rt->Send(wire::kSnapshot, wire::WriteSnapshot({{}, true}), {});
    breaker->rt->Send(wire::kTurn, wire::WriteFlag(true), {});
    breaker->rt->Send(wire::kBallType, wire::WriteFlag(true), {});
    breaker->rt->Send(wire::kFaultMessage, wire::WriteText(Texts::potedCueBall), {});
    ASSERT_TRUE(Until([&] { return !other->PacketsOf(wire::kSnapshot).empty(); }));
    ASSERT_EQ(other->PacketsOf(wire::kCuePose).size(), 1u);
    const auto peer = other->PacketsOf(wire::kCuePose)[0].sender;
    EXPECT_NE(peer, 0u);
    State(*other);  // a barrier: the claims have reached the script by now
    for (std::int32_t op : {wire::kTurn, wire::kBallType, wire::kFaultMessage})
        EXPECT_TRUE(other->PacketsOf(op).empty()) << op;
    // Each claim that differs from the server's own judgement is noted.
    EXPECT_EQ(notes.size(), 3u);
}

TEST_F(SnookerScriptTest, ForgedAndOutOfRangeStrikesAreRefusedAndChangeNothing) {
    Start();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3 cue = Cue();
    struct Case {
        const char* name;
        bool byBreaker;
        Vector3 force, point;
        const char* reason;
    };
    const Case cases[] = {
        {"out of turn", false, {kFull, 0, 0}, cue, "not your turn"},
        {"beyond the full pull", true, {kFull * 1.01f, 0, 0}, cue, "power out of range"},
        {"no power", true, {0, 0, 0}, cue, "power out of range"},
        {"not a number", true, {nan, 0, 0}, cue, "not a finite number"},
        {"spin off the knob", true, {kFull, 0, 0}, {cue.x, cue.y + 0.1f, cue.z}, "spin out of range"},
        {"point away from the cue ball", true, {kFull, 0, 0}, {cue.x + 1, cue.y, cue.z}, "spin out of range"},
    };
    for (const Case& c : cases) {
        OnlinePlayer& sender = c.byBreaker ? *breaker : *other;
        Strike(sender, c.force, c.point);
        EXPECT_EQ(Refusal(sender), c.reason) << c.name;
    }
    // A strike without its point is malformed.
    breaker->rt->Send(wire::kShotImpulse, PacketData().SetVector3(1, {1, 0, 0}), {});
    EXPECT_EQ(Refusal(*breaker), "not a finite number");
    // Nothing was played or relayed, and the table stands as racked for its breaker.
    EXPECT_TRUE(other->PacketsOf(wire::kShotImpulse).empty());
    const std::vector<wire::Table> refused = Refusals(*breaker);
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused.back().balls, start.balls);
    EXPECT_EQ(refused.back().playerToShoot, breaker->id);
    EXPECT_TRUE(refused.back().cueInHand);
    EXPECT_FALSE(refused.back().ballsStriked);
    EXPECT_EQ(tablesSeen, 0u);
    Strike(*breaker, {kFull, 0.01f, 0}, cue);
    ASSERT_TRUE(NextTable());
}

TEST_F(SnookerScriptTest, AFoulPassesTheTurnWithBallInHandWhichOnlyItsHolderMayPlace) {
    Start();
    // Away from the rack: no ball touched and too few cushions for a break.
    Strike(*breaker, {-0.4f, 0, 0}, Cue());
    auto invalid = NextTable();
    ASSERT_TRUE(invalid);
    EXPECT_EQ(invalid->faultMessage, Texts::invalidStrike);
    EXPECT_EQ(invalid->playerToShoot, other->id);
    EXPECT_TRUE(invalid->cueInHand);
    EXPECT_TRUE(invalid->ballsStriked);
    EXPECT_NEAR(invalid->balls[0].x, SNOOKER::kHeadSpot.x, 1e-6f);
    EXPECT_NEAR(invalid->balls[0].y, SNOOKER::kHeadSpot.y, 1e-6f);

    // After the break the bed is open to the ball in hand, but not to the player who fouled,
    // nor onto another ball.
    const Vector3 spot{1.0f, -2.5f, -0.24f};
    breaker->rt->Send(wire::kCueBallPosition, wire::WriteVector(spot), {});
    EXPECT_EQ(Refusal(*breaker), "not your turn");
    other->rt->Send(wire::kCueBallPosition, wire::WriteVector(start.balls[8]), {});
    EXPECT_EQ(Refusal(*other), "too close to a ball");
    other->rt->Send(wire::kCueBallPosition, wire::WriteVector(spot), {});
    ASSERT_TRUE(Until([&] { return !breaker->PacketsOf(wire::kCueBallPosition).empty(); }));
    EXPECT_EQ(wire::ReadVector(breaker->PacketsOf(wire::kCueBallPosition)[0].data), spot);

    // From there straight down into the cushion: nothing hit.
    Strike(*other, {0, -0.5f, 0}, spot);
    auto miss = NextTable();
    ASSERT_TRUE(miss);
    EXPECT_EQ(miss->shooter, other->id);
    EXPECT_EQ(miss->faultMessage, Texts::faultCueBallDidntStrike);
    EXPECT_EQ(miss->playerToShoot, breaker->id);
    EXPECT_TRUE(miss->cueInHand);
    EXPECT_EQ(log.end(), std::find_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("settled", 0) == 0; }));
}

TEST_F(SnookerScriptTest, TheTurnClockRunningOutHandsOverWithBallInHand) {
    options.turnMs = 200;
    Start();
    auto table = NextTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->shooter, breaker->id);
    EXPECT_EQ(table->faultMessage, Texts::runOutOfTime);
    EXPECT_EQ(table->steps, 0);
    EXPECT_EQ(table->playerToShoot, other->id);
    EXPECT_TRUE(table->cueInHand);
    EXPECT_EQ(table->balls, start.balls);
    // The clock runs on for the next player.
    table = NextTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->shooter, other->id);
    EXPECT_EQ(table->playerToShoot, breaker->id);
}

TEST_F(SnookerScriptTest, ALeaverLosesAndOnlyTheServersResultIsPaid) {
    Start();
    // A false claim of the win moves nothing.
    other->rt->Send(wire::kGameFinish, wire::WriteText(other->id), {0});
    EXPECT_EQ(State(*other).winner, "");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find(other->id), std::string::npos);
    EXPECT_EQ(Balances(*other).cash, 0);

    breaker->rt->Send(protocol::opcode::kPlayerLeft, {}, {0});
    ASSERT_TRUE(Until([&] { return !other->PacketsOf(wire::kGameFinish).empty(); }));
    EXPECT_EQ(wire::ReadText(other->PacketsOf(wire::kGameFinish)[0].data), other->id);
    const wire::StateReply reply = State(*other);
    EXPECT_EQ(reply.winner, other->id);
    EXPECT_FALSE(reply.transactionId.empty());
    EXPECT_EQ(reply.playersInMatch, std::vector<std::string>{other->id});
    EXPECT_EQ(Balances(*other).cash, prize::NetPrize(2, kStake));
    EXPECT_EQ(Balances(*breaker).cash, 0);
    EXPECT_EQ(Balances(*breaker).coins, 1000 - kStake);
    // The balances went out before the packet that decides the game.
    const auto settled = std::find(log.begin(), log.end(), "settled " + other->id);
    ASSERT_NE(settled, log.end());
    EXPECT_LT(settled, std::find(log.begin(), log.end(), std::to_string(wire::kGameFinish)));
}

// Potting the 8 once the group is cleared: refused before the call, and then a win only in
// the pocket called.
void SnookerScriptTest::PotTheEight(int called, bool shooterWins) {
    options.table = OnTheEight;
    Start();
    const Vector3 cue = start.balls[0];
    // Draw, so the cue ball comes back from the pocket.
    const Vector3 force{0.5f, 0.5f, 0}, point{cue.x, cue.y, cue.z + 0.04f};
    Strike(*breaker, force, point);
    EXPECT_EQ(Refusal(*breaker), "pocket not called");
    other->rt->Send(wire::kCalledPocket, wire::WriteCalledPocket(called), {});
    EXPECT_EQ(Refusal(*other), "not your turn");
    breaker->rt->Send(wire::kCalledPocket, wire::WriteCalledPocket(called), {});
    ASSERT_TRUE(Until([&] { return !other->PacketsOf(wire::kCalledPocket).empty(); }));
    Strike(*breaker, force, point);
    auto table = NextTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->potted, std::vector<int>{8}) << table->faultMessage;
    OnlinePlayer& winner = shooterWins ? *breaker : *other;
    OnlinePlayer& loser = shooterWins ? *other : *breaker;
    EXPECT_EQ(table->winner, winner.id);
    EXPECT_EQ(table->playerToShoot, "");
    ASSERT_TRUE(Until([&] { return !loser.PacketsOf(wire::kGameFinish).empty(); }));
    EXPECT_EQ(wire::ReadText(loser.PacketsOf(wire::kGameFinish)[0].data), winner.id);
    EXPECT_EQ(Balances(winner).cash, prize::NetPrize(2, kStake));
    EXPECT_EQ(Balances(loser).cash, 0);
    // Over: a further strike is refused.
    Strike(loser, force, point);
    EXPECT_EQ(Refusal(loser), "the game is over");
}

TEST_F(SnookerScriptTest, TheEightInTheCalledPocketWins) { PotTheEight(3, true); }
TEST_F(SnookerScriptTest, TheEightInAnotherPocketLoses) { PotTheEight(1, false); }

// The session as a cup's group game shows it to its script: the same players and money, but
// the chess clocks of a cup match run.
class AsCupGame final : public relay::SessionServices {
public:
    explicit AsCupGame(relay::SessionServices& inner) : inner(inner), kind(inner.Kind()) { kind.cupGroupGame = true; }
    const std::string& MatchId() const override { return inner.MatchId(); }
    const match::MatchKind& Kind() const override { return kind; }
    std::int64_t Stake() const override { return inner.Stake(); }
    const std::vector<relay::SessionPlayer>& Players() const override { return inner.Players(); }
    const relay::SessionPlayer* PlayerOfPeer(relay::PeerId peer) const override { return inner.PlayerOfPeer(peer); }
    void Send(const std::vector<relay::PeerId>& to, std::int32_t op, const PacketData& data) override {
        inner.Send(to, op, data);
    }
    bool Settle(const std::vector<std::string>& winners) override { return inner.Settle(winners); }
    void Cancel() override { inner.Cancel(); }
    TimerId StartTimer(std::int64_t ms, std::function<void()> callback) override {
        return inner.StartTimer(ms, std::move(callback));
    }
    void CancelTimer(TimerId id) override { inner.CancelTimer(id); }

private:
    relay::SessionServices& inner;
    match::MatchKind kind;
};

class SnookerInACup final : public relay::SessionScript {
public:
    SnookerInACup(relay::SessionServices& inner, SnookerScript::Options options)
        : services(inner), script(services, std::move(options)) {}
    std::set<std::int32_t> PeerOpcodes() const override { return script.PeerOpcodes(); }
    std::optional<std::int32_t> StateOpcode() const override { return script.StateOpcode(); }
    PacketData StartData() override { return script.StartData(); }
    void OnStart() override { script.OnStart(); }
    void OnPacket(relay::PeerId p, std::int32_t op, const PacketData& d) override { script.OnPacket(p, op, d); }
    void OnStateRequest(relay::PeerId p) override { script.OnStateRequest(p); }
    void OnPlayerLeft(relay::PeerId p) override { script.OnPlayerLeft(p); }

private:
    AsCupGame services;
    SnookerScript script;
};

TEST_F(SnookerScriptTest, InACupGameTheChessClockRunningOutLosesTheMatch) {
    // Enough chess clock for one turn clock and a little more: the breaker lets the first turn
    // run out, then has too little left for the next.
    options.turnMs = 200;
    options.chessMs = 300;
    options.stepMs = 0;
    server->Online().Scripts().Register("SNOOKER", [this](relay::SessionServices& services) {
        return std::make_unique<SnookerInACup>(services, options);
    });
    Start();
    auto first = NextTable();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->faultMessage, Texts::runOutOfTime);
    // The other player shoots at once: its chess clock hardly moves.
    Strike(*other, {-0.4f, 0, 0}, first->balls[0]);
    auto second = NextTable();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->shooter, other->id);
    ASSERT_EQ(second->playerToShoot, breaker->id);
    auto last = NextTable();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->winner, other->id);
    ASSERT_TRUE(Until([&] { return !breaker->PacketsOf(wire::kGameFinish).empty(); }));
    EXPECT_EQ(wire::ReadText(breaker->PacketsOf(wire::kGameFinish)[0].data), other->id);
}

}  // namespace
}  // namespace server::testing
