// Whot at scale. The table: frames of a headless six-player practice table, the computer players
// moving and their cards flying (the goal is under 1% of a 60 Hz frame, about 167 us). The
// server: its Whot script over 200 concurrent tables, every table's mover sending a legal intent
// in turn (moves per second on one core).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "app/Scenes.h"
#include "app/scenes/SceneBuilders.h"
#include "core/Global.h"
#include "games/whot/rules/Whot_ComputerPlayer.h"
#include "games/whot/rules/Whot_Intents.h"
#include "games/whot/table/Whot_DealerSystem.h"
#include "games/whot/table/Whot_TableParts.h"
#include "games/whot/wire/Whot_Wire.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Scene.h"
#include "server/scripts/WhotScript.h"

namespace {

using namespace Whot_Game;

void BM_WhotSixPlayerTableFrame(benchmark::State& state) {
    engine::testing::Harness harness;
    engine::SceneManager::Register("BENCH_Whot", [](engine::Scene&) { app::scenes::BuildWhotGame({}); });
    Global::UserId = "me";
    Global::IsMultiMode = false;
    Global::MaxPlayers = 6;
    Global::PlayerIdList = {"me", "BOT_0", "BOT_1", "BOT_2", "BOT_3", "BOT_4"};
    Global::PlayerNameList = {"me", "Player 1", "Player 2", "Player 3", "Player 4", "Player 5"};
    harness.LoadScene("BENCH_Whot");
    harness.StepFrames(2);
    int games = 0;
    for (auto _ : state) {
        // A finished game starts again so the cards keep flying.
        if (Whot_DealerSystem::Instance && Whot_DealerSystem::Instance->gameFinished) {
            ++games;
            harness.LoadScene("BENCH_Whot");
        }
        harness.StepFrames(1);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["games"] = games;
    engine::SceneManager::ClearRegistry();
}
BENCHMARK(BM_WhotSixPlayerTableFrame)->Unit(benchmark::kMicrosecond);

// The session as the script sees it: sends are kept (the last broadcast tells the mover), timers
// never fire, money is not booked.
class BenchSession final : public server::relay::SessionServices {
public:
    explicit BenchSession(int count) {
        for (int i = 0; i < count; ++i)
            players.push_back({"P" + std::to_string(i), "name", static_cast<server::relay::PeerId>(i + 1), true, true});
    }
    const std::string& MatchId() const override { return matchId; }
    const server::match::MatchKind& Kind() const override { return kind; }
    std::int64_t Stake() const override { return 100; }
    const std::vector<server::relay::SessionPlayer>& Players() const override { return players; }
    const server::relay::SessionPlayer* PlayerOfPeer(server::relay::PeerId peer) const override {
        return peer >= 1 && peer <= players.size() ? &players[peer - 1] : nullptr;
    }
    void Send(const std::vector<server::relay::PeerId>& targets, std::int32_t, const protocol::PacketData& data) override {
        if (targets.empty()) last = data;
    }
    bool Settle(const std::vector<std::string>&) override { return true; }
    void Cancel() override {}
    TimerId StartTimer(std::int64_t, std::function<void()>) override { return ++timers; }
    void CancelTimer(TimerId) override {}

    std::vector<server::relay::SessionPlayer> players;
    std::string matchId = "M";
    server::match::MatchKind kind;
    protocol::PacketData last;
    TimerId timers = 0;
};

struct BenchTable {
    BenchSession session{4};
    std::unique_ptr<server::scripts::WhotScript> script;
    void Start() {
        script = std::make_unique<server::scripts::WhotScript>(session);
        script->OnStart();
    }
};

void BM_WhotScriptTwoHundredTables(benchmark::State& state) {
    std::vector<BenchTable> tables(200);
    for (BenchTable& t : tables) t.Start();
    std::int64_t moves = 0;
    for (auto _ : state) {
        for (BenchTable& t : tables) {
            state.PauseTiming();
            // The mover's choice is the client's part of the work, not the server's.
            const auto reply = wire::ReadState(t.session.last);
            if (!reply || reply->table.gameFinished) {
                t.Start();
                state.ResumeTiming();
                continue;
            }
            const int seat = reply->table.currentPlayerIndex;
            Whot_Intent intent = Whot_Intent::Pick();
            if (reply->table.isPrepareSymbol) intent = Whot_Intent::CallShape(Whot_CardShap::CIRCLE);
            else if (const Whot_ComputerMove m = ChooseComputerMove(reply->table, seat); m.handIndex)
                intent = Whot_Intent::Play(reply->table.seats[static_cast<std::size_t>(seat)].playerCardList[*m.handIndex]);
            const wire::IntentPacket packet = wire::WriteIntent(intent);
            const auto peer = t.session.players.at(0).peer;
            server::relay::PeerId mover = peer;
            for (const auto& p : t.session.players)
                if (p.id == reply->seatIds[static_cast<std::size_t>(seat)]) mover = p.peer;
            state.ResumeTiming();
            t.script->OnPacket(mover, packet.opCode, packet.data);
            ++moves;
        }
    }
    state.counters["moves_per_second"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WhotScriptTwoHundredTables)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
