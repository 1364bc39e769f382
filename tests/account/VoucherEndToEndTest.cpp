// A voucher made with the operator's command on the server binary, redeemed by a player in the
// client (this test's own process) through the UI: the home bar's coin balance rises by the
// voucher's value, and the ledger holds one credit.
#include <gtest/gtest.h>

#include <chrono>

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

namespace harness = engine::ui::harness;
using namespace std::chrono_literals;

constexpr const char* kKey = "c0de-1234-56";

bool Shown(const std::string& path) {
    auto* object = harness::FindByPath(path);
    return object && object->activeInHierarchy();
}

TEST(VoucherEndToEnd, AVoucherFromTheAdminCommandRaisesTheHomeBarsBalance) {
    test_support::ServerProcess server({}, {"--services-api-key", kKey, "--tls", "false"});
    ASSERT_NE(server.Start(), 0);
    const std::string id = server.CreatePlayer("2348022220001", "ada");
    ASSERT_FALSE(id.empty());
    const auto voucher = server.Admin({"create-voucher", "--amount", "700"});
    ASSERT_EQ(voucher.status, 0) << voucher.output;
    std::string pin = voucher.output;
    while (!pin.empty() && (pin.back() == '\n' || pin.back() == '\r')) pin.pop_back();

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
        EXPECT_TRUE(until([&] { return Shown(path); }) && until(settled)) << path;
        h.StepFrames(1);  // a page just shown binds its buttons on its first frame
        return harness::Click(path);
    };

    ASSERT_TRUE(h.LoadScene("4_Login"));
    ASSERT_TRUE(until(settled));
    harness::FindByPath("Canvas_Login/Panel_Login/Input_PhoneNumber")->GetComponent<engine::ui::InputField>()->SetText("2348022220001");
    harness::FindByPath("Canvas_Login/Panel_Login/Input_Password")->GetComponent<engine::ui::InputField>()->SetText("abc123");
    ASSERT_TRUE(harness::Click("Canvas_Login/Panel_Login/BTN_Next"));
    ASSERT_TRUE(until([] { return engine::SceneManager::ActiveSceneName() == "6_Home"; }));
    ASSERT_TRUE(click("Canvas_Mode/Panel_Main/BTN_Normal"));
    ASSERT_TRUE(until([] { return harness::TextOf("Canvas_Normal/Panel_Top/TXT_Balance_Coin") == "0"; }));

    ASSERT_TRUE(click("Canvas_Normal/Panel_Mode/BTN_More"));
    ASSERT_TRUE(click("Canvas_Normal/Panel_More/Panel_More/BTN_More_LoadVoucher"));
    const std::string panel = "Canvas_Normal/Panel_More/Panel_LoadVoucher/";
    ASSERT_TRUE(harness::Type(panel + "INPUT_CODE", pin));
    ASSERT_TRUE(click(panel + "BTN_Confirm"));
    ASSERT_TRUE(until([&] { return harness::TextOf(panel + "BTN_Confirm/Text") == "Confirm"; })) << harness::TextOf(panel + "TXT_INFO");
    EXPECT_EQ(harness::TextOf(panel + "TXT_INFO"), "Confirm \xE2\x82\xA6" "700\nvoucher recharge");
    ASSERT_TRUE(click(panel + "BTN_Confirm"));
    ASSERT_TRUE(until([&] { return Shown(panel + "Panel_Success"); }));
    ASSERT_TRUE(until([] { return Global::KZ_Coins == 700; }));
    ASSERT_TRUE(click(panel + "BTN_Close"));
    ASSERT_TRUE(click("Canvas_Normal/Panel_More/BTN_Back"));
    ASSERT_TRUE(until([] { return harness::TextOf("Canvas_Normal/Panel_Top/TXT_Balance_Coin") == "700"; }));

    const auto record = server.Admin({"show", "--player", id});
    EXPECT_NE(record.output.find("700"), std::string::npos) << record.output;
}

}  // namespace
