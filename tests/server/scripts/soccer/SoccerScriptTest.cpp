#include <cmath>
#include <numbers>

#include "games/soccer/rules/SoccerPlaces.h"
#include "match/rules/PrizeRules.h"
#include "server/scripts/SoccerScript.h"
#include "tests/server/online/OnlineFixture.h"
#include "tests/server/online/RecordingServices.h"

namespace server::testing {
namespace {

using protocol::PacketData;
using scripts::SoccerScript;
using scripts::SoccerTable;
using SOCCER::GAME_FORMATION;
using SOCCER::Side;
namespace wire = SOCCER::wire;

constexpr float kKeeperAside = 8;  // a keeper beyond the goal mouth leaves it open

// A full pull from `unit` of `side`, turned by up to 30 degrees, that ends with the ball resting
// deep in the goal that side attacks, from the placement the rules give the state (the keeper
// moved aside in a penalty kick). Searched on a pitch of our own: the server's replays it alike.
std::optional<SOCCER::Vec3> ScoringPointer(const SOCCER::MatchState& state, Side side, int unit) {
    const float forward = side == Side::Owner ? 1.0f : -1.0f;
    for (float pull : {3.0f, 2.5f, 2.0f, 1.5f, 1.0f}) {
        for (int step = 0; step <= 60; ++step) {
            const float degrees = static_cast<float>((step + 1) / 2) * (step % 2 ? 1.0f : -1.0f) * 0.5f;
            SoccerTable table;
            table.Place(SOCCER::PlacementFor(state), SOCCER::TeamSize(state));
            if (state.GameType == SOCCER::GAME_TYPE::PENALTY) {
                const SOCCER::Vec3 keeper = table.Disc(SOCCER::Opposite(side), 0);
                table.MoveDisc(SOCCER::Opposite(side), 0, {keeper.x, kKeeperAside, keeper.z});
            }
            const SOCCER::Vec3 disc = table.Disc(side, unit - 1);
            const float a = degrees * std::numbers::pi_v<float> / 180;
            const SOCCER::Vec3 pointer{disc.x - forward * pull * std::cos(a), disc.y - pull * std::sin(a), disc.z};
            const auto shot = SOCCER::ShotFromPull(unit, pointer - disc, 1);
            table.Replay(side, unit - 1, shot->impulse);
            if (forward * table.Ball().x >= SOCCER::limit_x + 1) return pointer;
        }
    }
    return std::nullopt;
}

SOCCER::MatchState MirrorOf(SOCCER::GAME_TYPE type, std::array<GAME_FORMATION, 2> formations) {
    SOCCER::MatchState state = SOCCER::NewMatch(type);
    state.formations = formations;
    SOCCER::Start_Game(state);
    return state;
}

class SoccerScriptTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        options.seed = 7;
        server->Online().Scripts().Register("SOCCER", [this](relay::SessionServices& services) {
            return std::make_unique<RecordedScript<SoccerScript>>(services, options, log);
        });
    }

    // Owner first: the player who searched first.
    std::vector<OnlinePlayer*> Started(const std::string& code, GAME_FORMATION owner, GAME_FORMATION other) {
        auto group = Matched(2, code, 100);
        EXPECT_TRUE(ConnectAll(group));
        group[0]->rt->Send(protocol::opcode::kReady, wire::WriteReady(owner), {0});
        group[1]->rt->Send(protocol::opcode::kReady, wire::WriteReady(other), {0});
        EXPECT_TRUE(Until([&] { return !group[0]->PacketsOf(100).empty() && !group[1]->PacketsOf(100).empty(); }));
        return group;
    }

    // A kick-off game, with the owner's pull from its fifth disc that scores from the kick-off
    // places found first.
    std::vector<OnlinePlayer*> StartedKickOff(GAME_FORMATION owner, GAME_FORMATION other, SOCCER::Vec3& scoring) {
        const auto pointer = ScoringPointer(MirrorOf(SOCCER::GAME_TYPE::KICKOFF, {owner, other}), Side::Owner, 5);
        EXPECT_TRUE(pointer);
        scoring = pointer.value_or(SOCCER::Vec3{});
        return Started("SOCCER_2_KICKOFF", owner, other);
    }

    static std::vector<backend::RtPacket> FromServer(const OnlinePlayer& p, std::int32_t opCode) {
        std::vector<backend::RtPacket> out;
        for (const auto& packet : p.PacketsOf(opCode))
            if (packet.sender == 0) out.push_back(packet);
        return out;
    }
    bool HandedOver(const std::vector<OnlinePlayer*>& group, std::size_t count) {
        return Until([&] { return FromServer(*group[0], wire::kNextTurn).size() >= count && FromServer(*group[1], wire::kNextTurn).size() >= count; });
    }
    static bool Plays(const OnlinePlayer& p) { return wire::ReceiverPlays(FromServer(p, wire::kNextTurn).back().data); }
    static SOCCER::Vec3 BallSent(const OnlinePlayer& p) {
        return wire::ReadSnapshot(FromServer(p, wire::kSnapshot).back().data)->vectors.at(0);
    }

    // The shooter aims and releases; the first moving snapshot of its stream carries the release.
    void Release(OnlinePlayer& shooter, OnlinePlayer& watcher, int unit, SOCCER::Vec3 pointer) {
        const std::size_t seen = watcher.PacketsOf(wire::kSnapshot).size();
        shooter.rt->Send(wire::kAim, wire::WriteAim({unit, pointer}), {});
        wire::Snapshot moving{std::vector<SOCCER::Vec3>(33), true, true};
        shooter.rt->Send(wire::kSnapshot, wire::WriteSnapshot(moving), {});
        // The watcher sees the stream once the server has taken the release.
        EXPECT_TRUE(Until([&] { return watcher.PacketsOf(wire::kSnapshot).size() > seen; }));
    }
    void GiveUpTurn(OnlinePlayer& p) { p.rt->Send(wire::kNextTurn, wire::WriteNextTurn(false), {}); }
    wire::Status Status(OnlinePlayer& p) {
        const std::size_t before = FromServer(p, wire::kState).size();
        p.rt->Send(wire::kState, {}, {0});
        EXPECT_TRUE(Until([&] { return FromServer(p, wire::kState).size() > before; }));
        return wire::ReadStatus(FromServer(p, wire::kState).back().data).value_or(wire::Status{});
    }
    void ExpectPaidOnce(OnlinePlayer& winner, OnlinePlayer& loser) {
        ASSERT_TRUE(Until([&] { return winner.transactions.size() == 2; }));
        PollFor(std::chrono::milliseconds(50));
        EXPECT_EQ(winner.transactions.size(), 2u);
        EXPECT_EQ(loser.transactions.size(), 1u);
        EXPECT_EQ(Balances(winner).cash, prize::NetPrize(2, 100));
        EXPECT_EQ(Balances(winner).coins + Balances(loser).coins, 1800);
        EXPECT_EQ(server->Online().Money().State(MatchIdOf(winner)), "SETTLED");
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("settled", 0) == 0; }), 1);
        for (auto* p : {&winner, &loser}) {
            const wire::Status status = Status(*p);
            EXPECT_EQ(status.winner, winner.id);
            EXPECT_EQ(status.transactionId, winner.transactions[1].GetString("ID"));
        }
    }

    scripts::SoccerScriptOptions options;
    std::vector<std::string> log;
};

// The goal is the server's own replay: forged and false packets change nothing, and the goal
// that reaches the limit pays the scorer once, before the table that shows it.
TEST_F(SoccerScriptTest, AKickOffGoalIsJudgedOnTheServersReplayAndPaysOnlyItsScorer) {
    options.match.Goals_Limit = 1;
    SOCCER::Vec3 pointer;
    auto group = StartedKickOff(GAME_FORMATION::FORMATION_131, GAME_FORMATION::FORMATION_14, pointer);
    auto& owner = *group[0];
    auto& other = *group[1];
    const auto start = wire::ReadStart(owner.PacketsOf(100)[0].data);
    ASSERT_TRUE(start);
    EXPECT_EQ(*start, (std::vector<wire::PlayerFormation>{{owner.id, GAME_FORMATION::FORMATION_131},
                                                          {other.id, GAME_FORMATION::FORMATION_14}}));

    // Out of turn, a shot and a winner claim are only logged; nothing is handed over.
    Release(other, owner, 1, {20, -0.75f, -0.5f});
    other.rt->Send(wire::kWinnerClaim, wire::WriteWinnerClaim(other.id), {0});
    EXPECT_EQ(Status(other).winner, "");
    EXPECT_TRUE(FromServer(owner, wire::kNextTurn).empty());
    EXPECT_TRUE(FromServer(other, wire::kNextTurn).empty());

    // Both sides let a turn go, so the next goal counts.
    GiveUpTurn(owner);
    ASSERT_TRUE(HandedOver(group, 1));
    EXPECT_FALSE(Plays(owner));
    EXPECT_TRUE(Plays(other));
    GiveUpTurn(owner);  // not its turn any more
    Status(owner);      // the owner's packets are handled before the other's give-up
    GiveUpTurn(other);
    ASSERT_TRUE(HandedOver(group, 2));
    EXPECT_TRUE(Plays(owner));
    PollFor(std::chrono::milliseconds(50));
    EXPECT_EQ(FromServer(owner, wire::kNextTurn).size(), 2u);

    Release(owner, other, 5, pointer);
    // The shooter's own rest claims no goal; the stream reaches the watcher for display only.
    wire::Snapshot still{std::vector<SOCCER::Vec3>(33), false, true};
    owner.rt->Send(wire::kSnapshot, wire::WriteSnapshot(still), {});
    EXPECT_EQ(other.PacketsOf(wire::kSnapshot).back().sender, owner.rt->PeerId());
    other.rt->Send(wire::kStopMovement, {}, {0});
    ASSERT_TRUE(HandedOver(group, 3));
    for (auto* p : group) {
        const auto table = wire::ReadSnapshot(FromServer(*p, wire::kSnapshot).back().data);
        ASSERT_TRUE(table);
        EXPECT_FALSE(table->isRealTime);
        EXPECT_EQ(table->vectors.size(), 33u);
        EXPECT_GE(table->vectors[0].x, SOCCER::limit_x);
    }
    ExpectPaidOnce(owner, other);
    // Settled, then the table and its hand-over to each, then the result to both.
    const auto settled = std::find(log.begin(), log.end(), "settled " + owner.id);
    ASSERT_NE(settled, log.end());
    EXPECT_EQ(std::vector<std::string>(settled + 1, settled + 6),
              (std::vector<std::string>{"20", "26", "20", "26", "60"}));
}

// The clock runs out while the last shot rolls: its goal counts and the match ends with it.
TEST_F(SoccerScriptTest, TimeUpWithTheLastShotInFlightEndsOnceThatShotsGoalIsScored) {
    // The clock is the server's wall clock: long enough that the hand-overs before the shot
    // fit in it on a loaded machine, and the wait after the shot runs past it whatever they took.
    options.match.GameTime = 4.0f;
    SOCCER::Vec3 pointer;
    auto group = StartedKickOff(GAME_FORMATION::FORMATION_131, GAME_FORMATION::FORMATION_122, pointer);
    const auto started = std::chrono::steady_clock::now();
    auto& owner = *group[0];
    auto& other = *group[1];
    GiveUpTurn(owner);
    ASSERT_TRUE(HandedOver(group, 1));
    GiveUpTurn(other);
    ASSERT_TRUE(HandedOver(group, 2));
    Release(owner, other, 5, pointer);
    ASSERT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(3500)) << "the shot left after time-up";
    PollFor(std::chrono::duration_cast<std::chrono::milliseconds>(started + std::chrono::milliseconds(4300) - std::chrono::steady_clock::now()));
    EXPECT_EQ(Status(owner).winner, "");  // nothing ends while the shot is in flight
    other.rt->Send(wire::kStopMovement, {}, {0});
    ASSERT_TRUE(HandedOver(group, 3));
    EXPECT_GE(BallSent(owner).x, SOCCER::limit_x);
    ExpectPaidOnce(owner, other);
}

// Level on the clock, the server goes to penalties: keepers are checked and passed on, shots
// with powers no pull gives are refused with the table sent back, a kick given up is missed,
// and the stopping rule after three kicks each decides.
TEST_F(SoccerScriptTest, ADrawnGameGoesToAShootOutThatTheServerDecides) {
    options.match.GameTime = 0.3f;
    const auto pointer = ScoringPointer(MirrorOf(SOCCER::GAME_TYPE::PENALTY, {}), Side::Owner, 1);
    ASSERT_TRUE(pointer);
    auto group = Started("SOCCER_2_KICKOFF", GAME_FORMATION::FORMATION_122, GAME_FORMATION::FORMATION_122);
    auto& owner = *group[0];
    auto& other = *group[1];
    PollFor(std::chrono::milliseconds(600));
    std::size_t handOvers = 0;
    for (int kick = 0; kick < 3; ++kick) {
        // The attacker may not place the keeper; the keeper's place beyond the mouth is legal.
        owner.rt->Send(wire::kKeeperPos, wire::WriteKeeperPos(0), {});
        other.rt->Send(wire::kKeeperPos, wire::WriteKeeperPos(std::nanf("")), {});
        other.rt->Send(wire::kKeeperPos, wire::WriteKeeperPos(kKeeperAside), {});
        ASSERT_TRUE(Until([&] { return FromServer(owner, wire::kKeeperPos).size() == static_cast<std::size_t>(kick + 1); }));
        EXPECT_EQ(wire::ReadKeeperPos(FromServer(owner, wire::kKeeperPos).back().data), kKeeperAside);
        if (kick == 0) {
            const std::size_t before = FromServer(owner, wire::kNextTurn).size();
            for (const auto& bad : {SOCCER::Vec3{std::nanf(""), 0, -0.5f}, SOCCER::Vec3{-0.3f, -0.75f, -0.5f}}) {
                PacketData aim = wire::WriteAim({1, {0, 0, -0.5f}}).SetFloat(3, bad.x).SetFloat(4, bad.y);
                owner.rt->Send(wire::kAim, aim, {});
                owner.rt->Send(wire::kSnapshot, wire::WriteSnapshot({std::vector<SOCCER::Vec3>(9), true, true}), {});
            }
            // Each refusal sends both devices the server's table with the turn unchanged.
            ASSERT_TRUE(Until([&] { return FromServer(other, wire::kNextTurn).size() >= before + 2; }));
            EXPECT_TRUE(Plays(owner));
            EXPECT_FALSE(Plays(other));
            EXPECT_NEAR(BallSent(owner).x, SOCCER::kPenaltySpotX, 1e-4);
            handOvers += 2;
        }
        Release(owner, other, 1, *pointer);
        other.rt->Send(wire::kStopMovement, {}, {0});
        ASSERT_TRUE(HandedOver(group, ++handOvers));
        EXPECT_GE(BallSent(owner).x, SOCCER::limit_x);
        EXPECT_TRUE(Plays(other));

        owner.rt->Send(wire::kKeeperPos, wire::WriteKeeperPos(-0.75f), {});
        ASSERT_TRUE(Until([&] { return FromServer(other, wire::kKeeperPos).size() == static_cast<std::size_t>(kick + 1); }));
        if (kick < 2) {
            EXPECT_EQ(Status(owner).winner, "");
            GiveUpTurn(other);
            ASSERT_TRUE(HandedOver(group, ++handOvers));
            EXPECT_TRUE(Plays(owner));
        }
    }
    GiveUpTurn(other);
    ExpectPaidOnce(owner, other);
}

// A player who leaves a running match loses it; the one who stays is paid and told.
TEST_F(SoccerScriptTest, ALeaverLosesAndTheStayerIsPaid) {
    auto group = Started("SOCCER_2_PENALTY", GAME_FORMATION::FORMATION_122, GAME_FORMATION::FORMATION_11111);
    auto& owner = *group[0];
    auto& other = *group[1];
    owner.rt->Send(protocol::opcode::kPlayerLeft, {}, {0});
    ASSERT_TRUE(Until([&] { return !FromServer(other, wire::kState).empty(); }));
    const auto told = wire::ReadStatus(FromServer(other, wire::kState).back().data);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->winner, other.id);
    EXPECT_EQ(told->inMatch, std::vector<std::string>{other.id});
    ASSERT_TRUE(Until([&] { return other.transactions.size() == 2; }));
    EXPECT_EQ(Balances(other).cash, prize::NetPrize(2, 100));
    EXPECT_EQ(Balances(owner).cash, 0);
    EXPECT_EQ(Balances(owner).coins + Balances(other).coins, 1800);
}

}  // namespace
}  // namespace server::testing
