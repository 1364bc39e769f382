// Three players on the real server binary, each a client process of its own (engine, data
// folder, backend session), driven through the UI: two strangers searching WHOT_2 at one stake
// meet on the versus page with the same players in the same order, while a third searching at
// another stake is left searching.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/Scene.h"
#include "platform/engine/testing/UiHarness.h"
#include "tests/support/AppClient.h"

namespace {

namespace harness = engine::ui::harness;
using test_support::AppClient;
using namespace std::chrono_literals;

TEST(MatchFlowEndToEndTest, WhotStrangersAtOneStakeMeetAndAnotherStakeWaits) {
    test_support::ServerProcess server{{}, {"--tls", "false"}};
    ASSERT_NE(server.Start(), 0);
    const std::vector<std::string> phones{"08030000101", "08030000102", "08030000103"};
    const std::vector<int> stakeDecrements{0, 0, 1};  // from the proposed 1000
    const auto ids = test_support::CreateFundedPlayers(server, phones, 5000);
    ASSERT_FALSE(testing::Test::HasFailure());

    // Each writes the stake its page shows, then the versus page's players and match, or that
    // it is still searching. The odd one out gives the others time to have met first.
    const auto runs = test_support::RunClientProcesses(server, phones.size(), [&](std::size_t i, AppClient& c) {
        if (!c.LogIn(phones[i]) || !c.OpenMatchScene(GAME_NAME::WHOT) || !c.ChooseStake(2, stakeDecrements[i])) return 1;
        c.Out() << harness::TextOf("Canvas_Normal/Panel_Play_EntryFee/TXT_Place") << "\n";
        if (!c.StartSearch()) return 1;
        const bool met = c.Until(
            [] { return AppClient::Shown("Canvas_Normal/Panel_Play_Loading") || engine::SceneManager::ActiveSceneName() == "WHOT_Game"; },
            i == 2 ? 10s : 40s);
        if (!met) {
            c.Out() << "still searching\n";
            return 0;
        }
        for (const auto& id : Global::PlayerIdList) c.Out() << id << " ";
        c.Out() << "\n" << Global::MatchID << "\n";
        return 0;
    });
    for (const auto& run : runs) ASSERT_TRUE(run.ok) << run.Last();
    const auto &a = runs[0].lines, &b = runs[1].lines, &c = runs[2].lines;
    ASSERT_EQ(a.size(), 3u) << runs[0].Last();
    ASSERT_EQ(b.size(), 3u) << runs[1].Last();
    EXPECT_EQ(a[0], "₦1000");
    EXPECT_EQ(a[1], b[1]);  // the same players in the same order
    EXPECT_EQ(a[2], b[2]);  // in one match
    EXPECT_NE(a[1].find(ids[0]), std::string::npos);
    EXPECT_NE(a[1].find(ids[1]), std::string::npos);
    ASSERT_EQ(c.size(), 2u) << runs[2].Last();
    EXPECT_EQ(c[0], "₦500");
    EXPECT_EQ(c[1], "still searching");
}

}  // namespace
