#pragma once
// What each client process of a decided game writes last, and the test's check of those lines
// against each other, the prize rules and the server's ledger: one winner on every table, the
// winner's cash the net prize, every player's coins less the stake.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Global.h"
#include "match/rules/PrizeRules.h"
#include "tests/support/AppClient.h"

namespace game_results {

inline constexpr long long kCoins = 5000;  // every player's coins before the game
inline constexpr const char* kWinScreen = "Canvas_InGame/Layer_OverLayers/Panel_Win";
inline constexpr const char* kLoseScreen = "Canvas_InGame/Layer_OverLayers/Panel_Lose";

// Once the result screen shows; the balances came with "TRANSACTION" before the deciding packet.
inline void Write(test_support::AppClient& c, const std::string& winner) {
    c.Out() << winner << "\n" << Global::UserId << "\n" << Global::BetPlace << "\n"
            << static_cast<long long>(Global::Real_Coins) << " " << static_cast<long long>(Global::KZ_Coins) << "\n";
}

// `results[i]` holds the four lines of Write from player `ids[i]`.
inline void Expect(const test_support::ServerProcess& server, const std::vector<std::string>& ids,
                   const std::vector<std::vector<std::string>>& results) {
    const int players = static_cast<int>(ids.size());
    ASSERT_EQ(results.size(), ids.size());
    const std::string winner = results.front().empty() ? "" : results.front().front();
    EXPECT_NE(std::find(ids.begin(), ids.end(), winner), ids.end()) << winner;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto& lines = results[i];
        ASSERT_EQ(lines.size(), 4u) << i << ": " << (lines.empty() ? "" : lines.back());
        EXPECT_EQ(lines[0], winner) << "one winner on every table";
        EXPECT_EQ(lines[1], ids[i]);
        const long long stake = std::stoll(lines[2]);
        const long long cash = ids[i] == winner ? prize::NetPrize(players, stake) : 0;
        EXPECT_EQ(lines[3], std::to_string(cash) + " " + std::to_string(kCoins - stake)) << i;
        const auto shown = server.Admin({"show", "--player", ids[i]});
        ASSERT_EQ(shown.status, 0) << shown.output;
        const auto record = nlohmann::json::parse(shown.output);
        EXPECT_EQ(record.at("RealCoins").get<long long>(), cash) << i;
        EXPECT_EQ(record.at("KZCoins").get<long long>(), kCoins - stake) << i;
    }
}

}  // namespace game_results
