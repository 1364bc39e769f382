// Vouchers made with the operator's command on the server binary, redeemed through the client's
// UI: by one player in this test's own process (the home bar's coin balance rises by the
// voucher's value), and by two client processes using the same voucher at once (one credit).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/Scenes.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "platform/engine/Harness.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/ui/InputField.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/StepUntil.h"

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

// One player's client, driven through its UI: log in, open the money page, query the voucher
// `pin`, run `beforeUse`, use the voucher, and go back to the home bar.
struct Redemption {
    bool ok = false;
    std::string outcome;  // "redeemed" or "refused: <message>"
    std::string homeBarCoins;
    std::string failure;
};

Redemption Redeem(test_support::ServerProcess& server, const std::string& phone, const std::string& pin,
                  const std::function<void()>& beforeUse = {}) {
    Redemption result;
    engine::testing::Harness h;
    app::AppConfig config;
    config.shell.serverPort = server.ApiPort();
    config.services = {"http://127.0.0.1:" + std::to_string(server.HttpPort()), kKey};
    app::RegisterScenes(config);
    engine::PlayerPrefs::SetInt("SEASON_HELP", 1);
    auto until = [&](const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s) {
        return test_support::StepUntil(h, done, timeout);
    };
    auto settled = [] { return Global::IsOnline && !CommonCanvasManager::Instance->IsLoadingShown(); };
    auto click = [&](const std::string& path) {
        if (!until([&] { return Shown(path); }) || !until(settled)) return false;
        h.StepFrames(1);  // a page just shown binds its buttons on its first frame
        return harness::Click(path);
    };
    auto fail = [&](const std::string& step) {
        result.failure = step + " in " + engine::SceneManager::ActiveSceneName();
        return result;
    };

    if (!h.LoadScene("4_Login") || !until(settled)) return fail("login scene");
    harness::FindByPath("Canvas_Login/Panel_Login/Input_PhoneNumber")->GetComponent<engine::ui::InputField>()->SetText(phone);
    harness::FindByPath("Canvas_Login/Panel_Login/Input_Password")->GetComponent<engine::ui::InputField>()->SetText("abc123");
    if (!harness::Click("Canvas_Login/Panel_Login/BTN_Next")) return fail("login button");
    if (!until([] { return engine::SceneManager::ActiveSceneName() == "6_Home"; })) return fail("home");
    if (!click("Canvas_Mode/Panel_Main/BTN_Normal")) return fail("normal mode");
    if (!until([] { return harness::TextOf("Canvas_Normal/Panel_Top/TXT_Balance_Coin") == "0"; })) return fail("home bar");
    if (!click("Canvas_Normal/Panel_Mode/BTN_More") || !click("Canvas_Normal/Panel_More/Panel_More/BTN_More_LoadVoucher"))
        return fail("voucher panel");
    const std::string panel = "Canvas_Normal/Panel_More/Panel_LoadVoucher/";
    if (!harness::Type(panel + "INPUT_CODE", pin) || !click(panel + "BTN_Confirm")) return fail("query");
    if (!until([&] { return harness::TextOf(panel + "BTN_Confirm/Text") == "Confirm"; })) return fail("query reply");
    if (harness::TextOf(panel + "TXT_INFO") != "Confirm \xE2\x82\xA6" "700\nvoucher recharge") return fail("voucher value");
    if (beforeUse) beforeUse();
    if (!click(panel + "BTN_Confirm")) return fail("use");
    if (!until([&] { return Shown(panel + "Panel_Success") || harness::TextOf(panel + "BTN_Confirm/Text") == "Try Again"; }))
        return fail("use reply");
    result.outcome = Shown(panel + "Panel_Success") ? "redeemed" : "refused: " + harness::TextOf(panel + "TXT_INFO");
    if (result.outcome == "redeemed" && !until([] { return Global::KZ_Coins == 700; })) return fail("balance push");
    if (!click(panel + "BTN_Close") || !click("Canvas_Normal/Panel_More/BTN_Back")) return fail("back home");
    const std::string expected = result.outcome == "redeemed" ? "700" : "0";
    until([&] { return harness::TextOf("Canvas_Normal/Panel_Top/TXT_Balance_Coin") == expected; });
    result.homeBarCoins = harness::TextOf("Canvas_Normal/Panel_Top/TXT_Balance_Coin");
    result.ok = true;
    return result;
}

TEST(VoucherEndToEnd, AVoucherFromTheAdminCommandRaisesTheHomeBarsBalance) {
    test_support::ServerProcess server({}, {"--services-api-key", kKey, "--tls", "false"});
    ASSERT_NE(server.Start(), 0);
    const std::string id = server.CreatePlayer("2348022220001", "ada");
    ASSERT_FALSE(id.empty());
    const std::string pin = CreateVoucher(server, "700");

    const Redemption r = Redeem(server, "2348022220001", pin);
    ASSERT_TRUE(r.ok) << r.failure;
    EXPECT_EQ(r.outcome, "redeemed");
    EXPECT_EQ(r.homeBarCoins, "700");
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
    const fs::path dir = server.DataDir() / "clients";
    fs::create_directories(dir);
    std::vector<pid_t> children;
    for (std::size_t i = 0; i < phones.size(); ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const fs::path mine = dir / ("ready" + std::to_string(i)), theirs = dir / ("ready" + std::to_string(1 - i));
            const Redemption r = Redeem(server, phones[i], pin, [&] {
                std::ofstream(mine) << "1";
                for (int wait = 0; wait < 4000 && !fs::exists(theirs); ++wait) std::this_thread::sleep_for(5ms);
            });
            std::ofstream(dir / ("client" + std::to_string(i))) << (r.ok ? r.outcome + "\n" + r.homeBarCoins : "failed " + r.failure);
            _exit(r.ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<std::string> outcomes, coins;
    for (std::size_t i = 0; i < phones.size(); ++i) {
        std::ifstream in(dir / ("client" + std::to_string(i)));
        std::string outcome, bar;
        std::getline(in, outcome);
        std::getline(in, bar);
        outcomes.push_back(outcome);
        coins.push_back(bar);
    }
    const int winners = static_cast<int>(std::count(outcomes.begin(), outcomes.end(), "redeemed"));
    ASSERT_EQ(winners, 1) << outcomes[0] << " / " << outcomes[1];
    const std::size_t loser = outcomes[0] == "redeemed" ? 1 : 0;
    EXPECT_TRUE(outcomes[loser].starts_with("refused: ")) << outcomes[loser];
    EXPECT_EQ(coins[1 - loser], "700");
    EXPECT_EQ(coins[loser], "0");
    const auto winner = server.Admin({"show", "--player", ids[1 - loser]});
    EXPECT_NE(winner.output.find("700"), std::string::npos) << winner.output;
    const auto other = server.Admin({"show", "--player", ids[loser]});
    EXPECT_EQ(other.output.find("700"), std::string::npos) << other.output;
}

}  // namespace
