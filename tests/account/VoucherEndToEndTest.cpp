// Vouchers made with the operator's command on the server binary, redeemed through the client's
// UI: by one player in this test's own process (the home bar's coin balance rises by the
// voucher's value), and by two client processes using the same voucher at once (one credit).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/Scenes.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "platform/engine/Harness.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/ui/InputField.h"
#include "tests/support/AppClient.h"
#include "tests/support/ServerProcess.h"

namespace {

namespace fs = std::filesystem;
namespace harness = engine::ui::harness;
using namespace std::chrono_literals;

constexpr const char* kKey = "c0de-1234-56";

bool Shown(const std::string& path) {
    auto* object = harness::FindByPath(path);
    return object && object->activeInHierarchy();
}

std::string CreateVoucher(test_support::ServerProcess& server, const char* amount) {
    const auto voucher = server.Admin({"create-voucher", "--amount", amount});
    EXPECT_EQ(voucher.status, 0) << voucher.output;
    std::string pin = voucher.output;
    while (!pin.empty() && (pin.back() == '\n' || pin.back() == '\r')) pin.pop_back();
    return pin;
}

app::AppConfig WithServices(const test_support::ServerProcess& server) {
    app::AppConfig config;
    config.services = {"http://127.0.0.1:" + std::to_string(server.HttpPort()), kKey};
    return config;
}

// One player's client, driven through its UI: log in, open the money page, query the voucher
// `pin`, run `beforeUse`, use the voucher, and go back to the home bar. It writes "redeemed" or
// "refused: " and the panel's message, then the coins the home bar shows.
bool Redeem(test_support::AppClient& c, const std::string& phone, const std::string& pin,
            const std::function<void()>& beforeUse = {}) {
    engine::PlayerPrefs::SetInt("SEASON_HELP", 1);
    auto settled = [] { return Global::IsOnline && !CommonCanvasManager::Instance->IsLoadingShown(); };
    auto click = [&](const std::string& path) {
        if (!c.Until([&] { return Shown(path); }) || !c.Until(settled)) return false;
        c.Frames(1);  // a page just shown binds its buttons on its first frame
        return harness::Click(path);
    };
    if (!c.LogIn(phone)) return false;
    if (!click("Canvas_Mode/Panel_Main/BTN_Normal")) return c.Fail("normal mode");
    if (!c.Until([] { return harness::TextOf("Canvas_Normal/Panel_Top/TXT_Balance_Coin") == "0"; })) return c.Fail("home bar");
    if (!click("Canvas_Normal/Panel_Mode/BTN_More") || !click("Canvas_Normal/Panel_More/Panel_More/BTN_More_LoadVoucher"))
        return c.Fail("voucher panel");
    const std::string panel = "Canvas_Normal/Panel_More/Panel_LoadVoucher/";
    if (!harness::Type(panel + "INPUT_CODE", pin) || !click(panel + "BTN_Confirm")) return c.Fail("query");
    if (!c.Until([&] { return harness::TextOf(panel + "BTN_Confirm/Text") == "Confirm"; })) return c.Fail("query reply");
    if (harness::TextOf(panel + "TXT_INFO") != "Confirm \xE2\x82\xA6" "700\nvoucher recharge") return c.Fail("voucher value");
    if (beforeUse) beforeUse();
    if (!click(panel + "BTN_Confirm")) return c.Fail("use");
    if (!c.Until([&] { return Shown(panel + "Panel_Success") || harness::TextOf(panel + "BTN_Confirm/Text") == "Try Again"; }))
        return c.Fail("use reply");
    const bool redeemed = Shown(panel + "Panel_Success");
    if (redeemed && !c.Until([] { return Global::KZ_Coins == 700; })) return c.Fail("balance push");
    const std::string info = harness::TextOf(panel + "TXT_INFO");
    if (!click(panel + "BTN_Close") || !click("Canvas_Normal/Panel_More/BTN_Back")) return c.Fail("back home");
    const std::string expected = redeemed ? "700" : "0";
    c.Until([&] { return harness::TextOf("Canvas_Normal/Panel_Top/TXT_Balance_Coin") == expected; });
    c.Out() << (redeemed ? "redeemed" : "refused: " + info) << "\n"
            << harness::TextOf("Canvas_Normal/Panel_Top/TXT_Balance_Coin") << "\n" << std::flush;
    return true;
}

TEST(VoucherEndToEnd, AVoucherFromTheAdminCommandRaisesTheHomeBarsBalance) {
    test_support::ServerProcess server({}, {"--services-api-key", kKey, "--tls", "false"});
    ASSERT_NE(server.Start(), 0);
    const std::string id = server.CreatePlayer("2348022220001", "ada");
    ASSERT_FALSE(id.empty());
    const std::string pin = CreateVoucher(server, "700");

    std::ostringstream out;
    test_support::AppClient client(server.ApiPort(), out, WithServices(server));
    ASSERT_TRUE(Redeem(client, "2348022220001", pin)) << out.str();
    EXPECT_EQ(out.str(), "redeemed\n700\n");
    const auto record = server.Admin({"show", "--player", id});
    EXPECT_NE(record.output.find("700"), std::string::npos) << record.output;
}

// Two client processes query the same voucher, wait for each other, and use it at once: one
// is credited, the other refused, and the ledger holds one credit.
TEST(VoucherEndToEnd, TheSameVoucherUsedByTwoClientsAtOnceCreditsOnce) {
    test_support::ServerProcess server({}, {"--services-api-key", kKey, "--tls", "false"});
    ASSERT_NE(server.Start(), 0);
    const std::vector<std::string> phones{"2348022220011", "2348022220012"};
    std::vector<std::string> ids;
    for (const auto& phone : phones) ids.push_back(server.CreatePlayer(phone, "p" + phone.substr(10)));
    ASSERT_FALSE(ids[0].empty() || ids[1].empty());
    const std::string pin = CreateVoucher(server, "700");
    const fs::path dir = server.DataDir() / "ready";
    fs::create_directories(dir);
    const auto runs = test_support::RunClientProcesses(
        server, 2,
        [&](std::size_t i, test_support::AppClient& c) {
            const fs::path mine = dir / std::to_string(i), theirs = dir / std::to_string(1 - i);
            return Redeem(c, phones[i], pin, [&] {
                       std::ofstream(mine) << "1";
                       for (int wait = 0; wait < 4000 && !fs::exists(theirs); ++wait) std::this_thread::sleep_for(5ms);
                   })
                       ? 0
                       : 1;
        },
        WithServices(server));
    for (const auto& run : runs) ASSERT_TRUE(run.ok && run.lines.size() == 2) << run.Last();
    const std::size_t winner = runs[0].lines[0] == "redeemed" ? 0 : 1, loser = 1 - winner;
    EXPECT_EQ(runs[winner].lines[0], "redeemed");
    EXPECT_TRUE(runs[loser].lines[0].starts_with("refused: ")) << runs[loser].lines[0];
    EXPECT_EQ(runs[winner].lines[1], "700");
    EXPECT_EQ(runs[loser].lines[1], "0");
    EXPECT_NE(server.Admin({"show", "--player", ids[winner]}).output.find("700"), std::string::npos);
    EXPECT_EQ(server.Admin({"show", "--player", ids[loser]}).output.find("700"), std::string::npos);
}

}  // namespace
