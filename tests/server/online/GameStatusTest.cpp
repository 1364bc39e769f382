// "GAME_STATUS" reaches the players whose relay link is down when their match changes without
// them: the app then asks for the state or the result when it is back. Played on each game's own
// script.
#include "games/dice/wire/DiceWire.h"
#include "server/scripts/DiceScript.h"
#include "tests/server/online/OnlineFixture.h"

namespace server::testing {
namespace {

class GameStatusTest : public OnlineFixture {
protected:
    std::vector<std::string> PotGames() const override { return {}; }
    void Tune(match::PlaySettings& s) override { s.reconnectWindowMs = 300; }
    void SetUp() override {
        OnlineFixture::SetUp();
        // Dice's rounds at test speed; its rules are its own script's.
        server->Online().Scripts().Register("DICE", [](relay::SessionServices& services) {
            scripts::DiceScriptOptions options;
            options.countdownMs = 20;
            options.graceMs = 0;
            options.scoreDelayMs = 20;
            return std::make_unique<scripts::DiceScript>(services, options);
        });
    }

    // Polls while the present player keeps its link alive with heartbeats (and, in Dice, rolls,
    // since the last seat still has to take its place).
    bool UntilWithHeartbeats(OnlinePlayer& present, bool rolls, const std::function<bool()>& done) {
        auto next = std::chrono::steady_clock::now();
        return Until([&] {
            if (std::chrono::steady_clock::now() >= next) {
                present.rt->Send(101, {}, {0});
                if (rolls) present.rt->Send(DICE::wire::kRoll, {}, {0});
                next += std::chrono::milliseconds(50);
            }
            return done();
        });
    }
    static std::vector<std::string> Statuses(const OnlinePlayer& p) {
        std::vector<std::string> out;
        for (const auto& m : p.gameStatus) out.push_back(m.GetString("GAME_STATUS").value_or(""));
        return out;
    }
};

TEST_F(GameStatusTest, ASeatTimedOutAndTheResultReachThePlayerAway) {
    for (const std::string game : {"WHOT", "LUDO", "DICE"}) {
        SCOPED_TRACE(game);
        auto group = Matched(2, game + "_2", 100);
        ASSERT_TRUE(StartSession(group));
        OnlinePlayer& present = *group[0];
        OnlinePlayer& away = *group[1];
        away.rt->Disconnect();
        // Put out when its reconnect window ends; the last seat standing wins.
        ASSERT_TRUE(UntilWithHeartbeats(present, game == "DICE", [&] { return away.gameStatus.size() >= 2; })) << away.gameStatus.size();
        EXPECT_EQ(Statuses(away), (std::vector<std::string>{"PLAYER_LEFT", "SETTLED"}));
        for (const auto& m : away.gameStatus) {
            EXPECT_EQ(m.GetString("GAME_NAME"), game);
            EXPECT_EQ(m.GetString("GameID"), MatchIdOf(away));
        }
        // The result was booked before the news: the away player's stake is gone, the winner paid.
        EXPECT_FALSE(away.transactions.empty());
        EXPECT_GT(Balances(present).cash, 0);
        // The player on the relay heard it there.
        EXPECT_TRUE(present.gameStatus.empty());
        present.rt->Disconnect();
    }
}

}  // namespace
}  // namespace server::testing
