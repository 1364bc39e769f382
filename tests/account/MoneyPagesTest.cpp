// The account pages on a scene of their own, against the real server in process: the header's
// balance count-up and formats, the money page's faces and button rules, voucher redemption
// through the real web service with the balance pushed, the transfer account, the history's
// pages, the cash lock of the funds panel, and the money page's off-screen look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "account/Normal_ManageFunds.h"
#include "account/Normal_More.h"
#include "account/Normal_Top.h"
#include "account/Normal_TransactionHistory.h"
#include "app/scenes/AccountPages.h"
#include "app/scenes/SceneBuilders.h"
#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "match/messages/ScriptMessageManager.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Clock.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/webview/Browser.h"
#include "server/store/Ledger.h"
#include "server/store/Vouchers.h"
#include "tests/platform/engine/render/RenderFixture.h"
#include "tests/account/AccountPageFixture.h"

namespace {

namespace harness = engine::ui::harness;
namespace ui = engine::ui;
using server::store::Currency;

// Used at both ends: SetUp puts it in the server's configuration and Services() hands it to the
// pages, so the two agree.
constexpr const char* kKey = "ab12-3456-78";

// A test calls Open to log a player in and build the pages, sets the globals or store records it
// needs, then calls ShowMoney and steps frames before reading texts by path. Tests that need a
// page to start with other globals destroy the panel and build it again.
class MoneyPages : public account_testing::AccountPageFixture {
protected:
    void SetUp() override {
        config.account.servicesApiKey = kKey;
        AppServerFixture::SetUp();
    }

    // The port is read from the running server, so this can be called only after SetUp.
    account::ServiceSettings Services() const { return {"http://127.0.0.1:" + std::to_string(server->HttpPort()), kKey}; }

    // The bars, the money page and the funds panel.
    std::string Open(const std::string& phone = "08011110001", const std::string& nickname = "ace7") {
        return OpenPages(
            [this](engine::GameObject& canvas) {
                app::scenes::BuildTopBar(canvas);
                app::scenes::BuildMoneyPage(canvas, Services(), [] {}, canvas);
                app::scenes::BuildFundsPanel(canvas, "Panel_ManageFunds", Services(), [] {}, canvas);
            },
            phone, nickname);
    }

    static Normal_More& More() { return *harness::FindByPath("Canvas_Normal/Panel_More")->GetComponent<Normal_More>(); }
    // Activates the page, then tells it by message name which of its two faces to show. Calling it
    // on a page that is already up just switches the face.
    static void ShowMoney(bool buyCoins) {
        harness::FindByPath("Canvas_Normal/Panel_More")->SetActive(true);
        harness::FindByPath("Canvas_Normal/Panel_More")->SendMessage(buyCoins ? "Show_BuyCoins" : "Show_More");
    }
};

TEST_F(MoneyPages, TheHeaderCountsUpToANewBalanceInThousandsGroups) {
    Open();
    // Both balances start from zero so that the first step of the count-up has a known size.
    Global::KZ_Coins = 0;
    Global::Real_Coins = 0;
    auto* top = harness::FindByPath("Canvas_Normal/Panel_Top");
    top->SetActive(true);
    harness.StepFrames(1);
    EXPECT_EQ(Text("Panel_Top/TXT_Balance_Coin"), "0");
    // The literal is split because a hex escape takes in every hex digit that follows: joined, the
    // 0 would become part of \xA6.
    EXPECT_EQ(Text("Panel_Top/TXT_Balance_Cash"), "\xE2\x82\xA6" "0");
    EXPECT_EQ(Text("Panel_Top/TXT_USERName"), "ace7");

    Global::KZ_Coins = 1500;
    Global::Real_Coins = 1234567;
    std::vector<std::string> coins;
    // The limit of 400 frames ends the loop if the balance never arrives; the check of the last
    // text then fails instead of the test hanging.
    for (int frame = 0; frame < 400 && Text("Panel_Top/TXT_Balance_Coin") != "1,500"; ++frame) {
        harness.StepFrames(1);
        coins.push_back(Text("Panel_Top/TXT_Balance_Coin"));
    }
    ASSERT_GT(coins.size(), 10u) << "a glide, not a jump";
    // The gap is 1500 - 0, and 1500 / 20 = 75.
    EXPECT_EQ(coins.front(), "75") << "one twentieth of the gap in the first frame";
    // The comma has to go first, as stoi stops at it and would read "1,500" as 1.
    auto number = [](std::string text) {
        std::erase(text, ',');
        return std::stoi(text);
    };
    // Equal neighbours are allowed, since two frames may show the same whole number.
    for (std::size_t i = 1; i < coins.size(); ++i) EXPECT_LE(number(coins[i - 1]), number(coins[i])) << "rising whole numbers";
    EXPECT_EQ(coins.back(), "1,500");
    // Cash has a much larger gap to close and may still be moving when the coins arrive, so it
    // gets its own wait.
    EXPECT_TRUE(StepUntil([&] { return Text("Panel_Top/TXT_Balance_Cash") == "\xE2\x82\xA6" "1,234,567"; }));
    // Settled: nothing moves any more.
    harness.StepFrames(5);
    EXPECT_EQ(top->GetComponent<Normal_Top>()->tmpKZCoins, 1500);
}

TEST_F(MoneyPages, FacesShowTheirButtonsByTheProjectSwitchesAndHideMoneyActionsFromABot) {
    // The first two rows turn both switches on and off for an ordinary status. The third leaves
    // them on with status 6 and expects the money buttons gone, so the status outweighs the
    // switches. In each row exactly one of the two online buttons shows: BTN_BuyCoins_Onine
    // together with the MTN button, BTN_BuyCoins_Online_1 without it.
    struct Case {
        bool mtn, reseller;
        int status;
        bool buyCoinsOnMore, mtnShown, profitShown, firstOnline;
    } cases[] = {{true, true, 1, true, true, true, true},
                 {false, false, 1, true, false, false, false},
                 {true, true, 6, false, false, false, false}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mtn " << c.mtn << " status " << c.status);
        Global::IsEnableMTN = c.mtn;
        Global::IsEnableReseller = c.reseller;
        Global::UserStatus = c.status;
        // Each case is a fresh page, as a status is read when the scene starts.
        engine::Destroy(harness::FindByPath("Canvas_Normal/Panel_More"));
        // Gives the destroyed panel a frame to go before another of the same name is built, since
        // the test finds objects by path.
        harness.StepFrames(1);
        app::scenes::BuildMoneyPage(*harness::FindByPath("Canvas_Normal"), Services(), [] {}, *harness::FindByPath("Canvas_Normal"));
        ShowMoney(false);
        harness.StepFrames(2);
        EXPECT_EQ(Text("Panel_More/TXT_Title"), "MORE");
        EXPECT_EQ(Shown("Panel_More/Panel_More/BTN_More_BuyCoins"), c.buyCoinsOnMore);
        EXPECT_EQ(Shown("Panel_More/Panel_More/BTN_More_Withdraw"), c.buyCoinsOnMore);
        EXPECT_EQ(Shown("Panel_More/Panel_More/BTN_More_LoadVoucher"), c.buyCoinsOnMore);
        EXPECT_EQ(Shown("Panel_More/Panel_More/BTN_More_MakeProfit"), c.profitShown);
        ShowMoney(true);
        harness.StepFrames(1);
        EXPECT_EQ(Text("Panel_More/TXT_Title"), "BUY COINS");
        // This is the inner Panel_More, the button grid of the MORE face, which shares its name
        // with the page around it.
        EXPECT_FALSE(Shown("Panel_More/Panel_More"));
        EXPECT_EQ(Shown("Panel_More/Panel_BuyCoins/BTN_BuyCoins_MTN"), c.mtnShown);
        EXPECT_EQ(Shown("Panel_More/Panel_BuyCoins/BTN_BuyCoins_Onine"), c.firstOnline);
        EXPECT_EQ(Shown("Panel_More/Panel_BuyCoins/BTN_BuyCoins_Online_1"), !c.firstOnline);
    }
}

TEST_F(MoneyPages, AVoucherIsQueriedThenRedeemedOnceAndTheBalancePushedCountsUpOnThePage) {
    Open();
    // The voucher is created straight in the server's store, so the test knows a valid code and
    // its value of 500.
    const std::string pin = server::store::Vouchers(server->Database()).Create(500, clock.NowMs()).pin;
    ShowMoney(false);
    harness.StepFrames(1);
    EXPECT_EQ(Text("Panel_More/Panel_More/TXT_KZ_Coin"), "Tarmolin Coin Balance: 0");
    ASSERT_TRUE(Click("Panel_More/Panel_More/BTN_More_LoadVoucher"));
    // The panel works in two taps on one button, and the button's label tells the state:
    // "Recharge" at the start, "Try Again" after a refusal, "Confirm" once a query has found the
    // voucher and the next tap will redeem it.
    const std::string panel = "Panel_More/Panel_LoadVoucher/";
    EXPECT_EQ(Text(panel + "TXT_INFO"), "Input 16 digit\nvoucher code");
    EXPECT_EQ(Text(panel + "BTN_Confirm/Text"), "Recharge");

    // An unknown code: the service's own refusal, the input emptied for another try.
    harness::Type("Canvas_Normal/" + panel + "INPUT_CODE", "0000111122223333");
    ASSERT_TRUE(Click(panel + "BTN_Confirm"));
    WaitText(panel + "TXT_INFO", "Invalid voucher code");
    EXPECT_EQ(Text(panel + "BTN_Confirm/Text"), "Try Again");
    EXPECT_EQ(Text(panel + "INPUT_CODE"), "");

    harness::Type("Canvas_Normal/" + panel + "INPUT_CODE", pin);
    ASSERT_TRUE(Click(panel + "BTN_Confirm"));
    WaitText(panel + "TXT_INFO", "Confirm \xE2\x82\xA6" "500\nvoucher recharge");
    EXPECT_EQ(Text(panel + "BTN_Confirm/Text"), "Confirm");
    EXPECT_EQ(Global::KZ_Coins, 0) << "a query credits nothing";
    ASSERT_TRUE(Click(panel + "BTN_Confirm"));
    ASSERT_TRUE(StepUntil([&] { return Shown(panel + "Panel_Success"); }));
    EXPECT_EQ(Text(panel + "BTN_Confirm/Text"), "Confirm");
    // The success panel and the balance are waited for separately, because the balance arrives by
    // a push and not as part of what the page shows.
    ASSERT_TRUE(StepUntil([] { return Global::KZ_Coins == 500; })) << "the server pushes the new balances";

    // A further tap uses it again: the service refuses a used voucher, and nothing is credited.
    ASSERT_TRUE(Click(panel + "BTN_Confirm"));
    WaitText(panel + "TXT_INFO", "Voucher already used");
    EXPECT_EQ(Text(panel + "BTN_Confirm/Text"), "Try Again");
    // Read from the server's ledger and not from Global, so a second credit would show as 1000
    // even if the app had not heard of it.
    EXPECT_EQ(server::store::Ledger(server->Database()).BalancesOf(Global::UserId).coins, 500);
    ASSERT_TRUE(Click(panel + "BTN_Close"));
    // The page's number counts up to the balance, so the text is waited for, although Global
    // already holds 500.
    WaitText("Panel_More/Panel_More/TXT_KZ_Coin", "Tarmolin Coin Balance: 500");
}

TEST_F(MoneyPages, TheTransferAccountIsShownUnderTheUpperCasedNameAndItsNumberCopied) {
    const std::string id = Open("08011110002", "ace7");
    // Assigned after Open has loaded the player, so the number has to reach the page by something
    // that happens later.
    ASSERT_TRUE(server::store::TransferAccounts(server->Database()).Assign(id, "0123456789", "Wema Bank"));
    ShowMoney(true);
    harness.StepFrames(1);
    ASSERT_TRUE(Click("Panel_More/Panel_BuyCoins/BTN_BuyCoins_Transfer"));
    WaitText("Panel_More/Panel_Transfer/TXT_Number", "0123456789");
    // The name stands between curly quotes. The literal is split before ACE7 because A, C and E
    // are hex digits and would be drawn into the escape \x9C.
    EXPECT_EQ(Text("Panel_More/Panel_Transfer/TXT_Name"), "TARMOLIN-\xE2\x80\x9C" "ACE7\xE2\x80\x9D");
    EXPECT_EQ(Text("Panel_More/Panel_Transfer/TXT_Bank"), "Wema Bank");
    ASSERT_TRUE(Click("Panel_More/Panel_Transfer/BTN_Copy"));
    EXPECT_EQ(engine::Clipboard::Text(), "0123456789");
    EXPECT_EQ(CommonCanvasManager::Instance->NotificationText(), "Saved 0123456789 on Clipboard");
    ASSERT_TRUE(Click("Panel_More/Panel_Transfer/BTN_Close"));
    EXPECT_FALSE(Shown("Panel_More/Panel_Transfer"));
}

TEST_F(MoneyPages, WithoutATransferAccountOnlyTheNameShowsAndCopyingCopiesNothing) {
    Open("08011110003", "bola");
    ShowMoney(true);
    harness.StepFrames(1);
    ASSERT_TRUE(Click("Panel_More/Panel_BuyCoins/BTN_BuyCoins_Transfer"));
    // The name is built from the nickname and needs no account, so it is what the test waits for
    // before checking that the number is empty.
    WaitText("Panel_More/Panel_Transfer/TXT_Name", "TARMOLIN-\xE2\x80\x9C" "BOLA\xE2\x80\x9D");
    EXPECT_EQ(Text("Panel_More/Panel_Transfer/TXT_Number"), "");
    ASSERT_TRUE(Click("Panel_More/Panel_Transfer/BTN_Copy"));
    // The two spaces are right: the number between "Saved " and " on Clipboard" is empty.
    EXPECT_EQ(CommonCanvasManager::Instance->NotificationText(), "Saved  on Clipboard");
}

TEST_F(MoneyPages, HistoryPagesShowOnlyTheOwnPlayersMovementsTenAPageNewestFirst) {
    const std::string id = Open();
    std::string other;
    LoggedIn("08011110009", &other);
    const std::int64_t t0 = clock.NowMs();
    // Twelve coin movements a minute apart, worth 100 to 111; odd i is a voucher, so the newest,
    // 111, is one. With the two cash movements below the player has 14, which makes a page of ten
    // and a page of four.
    for (int i = 0; i < 12; ++i) Book(id, Currency::Coin, 100 + i, i % 2 ? "voucher" : "deposit", t0 + i * 60000);
    // Dated t0, so if it leaked in it would sort among the oldest, on the second page, and make
    // five rows there instead of four.
    Book(other, Currency::Coin, 999, "deposit", t0);
    Book(id, Currency::Cash, 1000, "update", t0 + 13 * 60000);
    Book(id, Currency::Cash, -400, "withdraw", t0 + 14 * 60000);
    ShowMoney(false);
    harness.StepFrames(1);
    ASSERT_TRUE(Click("Panel_More/Panel_More/BTN_More_TransactionHistory"));
    const std::string panel = "Panel_More/Panel_TransactionHistory/";
    auto rows = [] { return harness::FindByPath("Canvas_Normal/Panel_More/Panel_TransactionHistory/Panel_Content")->childCount(); };
    // Reads one cell of a row: 0 is the kind, 1 the target, 2 the amount and 4 the transaction ID.
    // A missing row gives a text that fails the comparison instead of a null access.
    auto row = [&](std::size_t i, std::size_t cell) {
        auto* item = harness::FindByPath("Canvas_Normal/" + panel + "Panel_Content")->GetChild(i);
        return item ? item->GetChild(cell)->GetComponent<ui::Text>()->text : std::string("(no row)");
    };
    // The row count alone could be met while the request is still running, so the loading sign
    // must be gone too before the next tap.
    ASSERT_TRUE(StepUntil([&] { return rows() == 10 && !LoadingShown(); }));
    EXPECT_EQ(Text(panel + "TXT_Page"), "1");
    EXPECT_EQ(row(0, 0), "WithDraw");
    EXPECT_EQ(row(0, 1), "") << "a withdrawal names no target";
    // The amount is shown without its sign: -400 was booked, and the kind says which way it went.
    EXPECT_EQ(row(0, 2), "400");
    EXPECT_EQ(row(1, 0), "Deposit");
    EXPECT_EQ(row(1, 1), "update");
    EXPECT_EQ(row(2, 2), "111") << "then the newest of the vouchers";
    for (std::size_t i = 0; i < rows(); ++i) EXPECT_NE(row(i, 2), "999") << "another player's movement";

    ASSERT_TRUE(Click(panel + "BTN_Next"));
    ASSERT_TRUE(StepUntil([&] { return Text(panel + "TXT_Page") == "2" && rows() == 4 && !LoadingShown(); }));
    // The first page took 400, 1000 and 111 down to 104, which leaves 103, 102, 101 and 100 here.
    EXPECT_EQ(row(3, 2), "100") << "the oldest last";
    // The short last page still recorded a start: the next page loads empty and records none.
    ASSERT_TRUE(Click(panel + "BTN_Next"));
    ASSERT_TRUE(StepUntil([&] { return Text(panel + "TXT_Page") == "3" && !LoadingShown(); }));
    harness.StepFrames(2);
    EXPECT_EQ(rows(), 0u);
    ASSERT_TRUE(Click(panel + "BTN_Next"));
    // The empty page gave no start for a fourth one, so the tap leaves the number alone. Going
    // back still works from the starts already recorded, first to the four rows and then to the
    // ten.
    EXPECT_EQ(Text(panel + "TXT_Page"), "3");
    ASSERT_TRUE(Click(panel + "BTN_Prev"));
    ASSERT_TRUE(StepUntil([&] { return Text(panel + "TXT_Page") == "2" && rows() == 4 && !LoadingShown(); }));
    ASSERT_TRUE(Click(panel + "BTN_Prev"));
    ASSERT_TRUE(StepUntil([&] { return Text(panel + "TXT_Page") == "1" && rows() == 10 && !LoadingShown(); }));

    // A row's tap copies its transaction ID.
    const std::string firstId = row(0, 4);
    harness::Click(*harness::FindByPath("Canvas_Normal/" + panel + "Panel_Content")->GetChild(0));
    EXPECT_EQ(engine::Clipboard::Text(), firstId);
    EXPECT_EQ(CommonCanvasManager::Instance->NotificationText(), "Saved " + firstId + " on Clipboard");
}

TEST_F(MoneyPages, APlayerWithoutMovementsSeesAnEmptyFirstPageWhoseNextDoesNothing) {
    Open();
    ShowMoney(false);
    harness.StepFrames(1);
    ASSERT_TRUE(Click("Panel_More/Panel_More/BTN_More_TransactionHistory"));
    ASSERT_TRUE(StepUntil([&] { return !LoadingShown(); }));
    // An empty list has no row to wait for, so thirty more frames give late rows the time to
    // appear before the count of zero is believed.
    harness.StepFrames(30);
    EXPECT_EQ(harness::FindByPath("Canvas_Normal/Panel_More/Panel_TransactionHistory/Panel_Content")->childCount(), 0u);
    ASSERT_TRUE(Click("Panel_More/Panel_TransactionHistory/BTN_Next"));
    EXPECT_EQ(Text("Panel_More/Panel_TransactionHistory/TXT_Page"), "1");
}

TEST(TransactionRows, KindsTargetsMarkersAndTimes) {
    using H = Normal_TransactionHistory;
    // Case matters in the target: "LUDO" is a game and counts as winnings, while "Ludo" is treated
    // like the player name "ada" and counts as received. The same split on the DEC side gives
    // "Play" for SNOOKER and "Sent" for ada. Only a withdrawal has its target blanked.
    struct Case {
        const char* mode;
        const char* target;
        const char* kind;
        const char* cell;
        bool firstMarker;
    } cases[] = {{"INC", "Deposit", "Deposit", "Deposit", true},   {"INC", "voucher", "Deposit", "voucher", true},
                 {"INC", "LUDO", "Winnings", "LUDO", false},      {"INC", "Ludo", "Received", "Ludo", false},
                 {"INC", "ada", "Received", "ada", false},        {"DEC", "Withdraw", "WithDraw", "", false},
                 {"DEC", "SNOOKER", "Play", "SNOOKER", true},     {"DEC", "ada", "Sent", "ada", false}};
    for (const Case& c : cases) {
        // The row takes the target before the mode, the reverse of the table above.
        const H::Kind kind = H::Classify({"T-1", c.target, c.mode, 10, 0});
        EXPECT_EQ(kind.label, c.kind) << c.mode << " " << c.target;
        EXPECT_EQ(kind.target, c.cell) << c.mode << " " << c.target;
        EXPECT_EQ(kind.firstMarker, c.firstMarker) << c.mode << " " << c.target;
    }
    engine::Clock::Set(std::make_shared<engine::FixedClock>(0, 0));
    EXPECT_EQ(H::TimeText(1577836800000.0), "00:00 01/01/20");
    // The second argument is the local offset in seconds: 3600 moves the same instant from 00:00
    // to 01:00.
    engine::Clock::Set(std::make_shared<engine::FixedClock>(0, 3600));
    EXPECT_EQ(H::TimeText(1577836800000.0), "01:00 01/01/20");
    // The clock is global, so the fixed one must not stay behind for later tests.
    engine::Clock::Set(nullptr);
}

TEST_F(MoneyPages, TheCashLockAsksForTheLoginPasswordBeforeTheDepositOrWithdrawPage) {
    Open();
    // Set by hand because the lock compares the typed text with this value.
    Global::UserPass = "abc123";
    auto* funds = harness::FindByPath("Canvas_Normal/Panel_ManageFunds");
    funds->SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return !LoadingShown(); }));
    const std::string p = "Panel_ManageFunds/";
    EXPECT_EQ(Text(p + "TXT_CashBalance"), "\xE2\x82\xA6" "0");
    EXPECT_FALSE(Shown(p + "BTN_Transfer"));

    // Clears the recorded addresses, so that each check below sees only the pages opened in its
    // own step.
    webview::Browser::ResetRecorded();
    Global::IsCashLocking = false;
    ASSERT_TRUE(Click(p + "BTN_Deposit"));
    EXPECT_EQ(webview::Browser::Opened(), std::vector<std::string>{"https://example.com/deposit"});

    webview::Browser::ResetRecorded();
    Global::IsCashLocking = true;
    ASSERT_TRUE(Click(p + "BTN_Deposit"));
    EXPECT_TRUE(Shown(p + "Panel_Confirm"));
    // Both tapped before the password: one confirmation opens the deposit page, then withdraw.
    funds->GetComponent<Normal_ManageFunds>()->click_withdraw();
    funds->GetComponent<Normal_ManageFunds>()->click_deposit();
    EXPECT_TRUE(webview::Browser::Opened().empty()) << "tapping again never passes the lock";
    harness::Type("Canvas_Normal/" + p + "Panel_Confirm/Input_Lock_Pin", "wrong1");
    ASSERT_TRUE(Click(p + "Panel_Confirm/BTN_Lock_Confirm"));
    // A wrong password empties the input and keeps the panel up, and the waiting requests survive
    // it: the right password below still opens both pages.
    EXPECT_TRUE(Shown(p + "Panel_Confirm"));
    EXPECT_EQ(Text(p + "Panel_Confirm/Input_Lock_Pin"), "");
    EXPECT_TRUE(webview::Browser::Opened().empty());
    harness::Type("Canvas_Normal/" + p + "Panel_Confirm/Input_Lock_Pin", "abc123");
    ASSERT_TRUE(Click(p + "Panel_Confirm/BTN_Lock_Confirm"));
    EXPECT_FALSE(Shown(p + "Panel_Confirm"));
    // Deposit, withdraw and deposit again were asked for, yet the list has two entries: a repeated
    // request opens its page once.
    EXPECT_EQ(webview::Browser::Opened(), (std::vector<std::string>{"https://example.com/deposit", "https://example.com/withdraw"}));

    // Cancelled: nothing waits for the next confirmation.
    webview::Browser::ResetRecorded();
    ASSERT_TRUE(Click(p + "BTN_WithDraw"));
    ASSERT_TRUE(Click(p + "Panel_Confirm/BTN_Lock_Cancel"));
    ASSERT_TRUE(Click(p + "BTN_Deposit"));
    harness::Type("Canvas_Normal/" + p + "Panel_Confirm/Input_Lock_Pin", "abc123");
    ASSERT_TRUE(Click(p + "Panel_Confirm/BTN_Lock_Confirm"));
    EXPECT_EQ(webview::Browser::Opened(), std::vector<std::string>{"https://example.com/deposit"});
}

TEST_F(MoneyPages, TheGuideEndsOnItsThirdPageWithoutTheOperatorsTopUp) {
    Open();
    for (bool mtn : {true, false}) {
        SCOPED_TRACE(mtn);
        Global::IsEnableMTN = mtn;
        // The page is built anew for each value, so that it starts with the switch already set.
        engine::Destroy(harness::FindByPath("Canvas_Normal/Panel_More"));
        harness.StepFrames(1);
        app::scenes::BuildMoneyPage(*harness::FindByPath("Canvas_Normal"), Services(), [] {}, *harness::FindByPath("Canvas_Normal"));
        ShowMoney(true);
        harness.StepFrames(2);
        ASSERT_TRUE(Click("Panel_More/Panel_BuyCoins/BTN_BuyCoins_HowTo"));
        const std::string g = "Panel_More/Panel_HowToBuyCoins/";
        EXPECT_TRUE(Shown(g + "Panel_1"));
        ASSERT_TRUE(Click(g + "Panel_1/BTN_Next_1"));
        ASSERT_TRUE(Click(g + "Panel_2/BTN_Next_2"));
        EXPECT_TRUE(Shown(g + "Panel_3"));
        EXPECT_EQ(Text(g + "Panel_3/BTN_Next_3/Text"), mtn ? "Next" : "Finish");
        ASSERT_TRUE(Click(g + "Panel_3/BTN_Next_3"));
        // With the switch on, the third page's button leads to Panel_Finish and the guide stays
        // open. With it off, the same button closes the whole guide, so both checks expect false.
        EXPECT_EQ(Shown(g + "Panel_Finish"), mtn);
        EXPECT_EQ(Shown("Panel_More/Panel_HowToBuyCoins"), mtn);
    }
}

TEST_F(MoneyPages, OffScreenRenderOfTheMoneyPage) {
    Open();
    Global::IsEnableMTN = true;
    Global::KZ_Coins = 1500;
    Global::Real_Coins = 250;
    auto renderer = engine::render::Renderer::CreateOffscreen(960, 540);
    // When this variable is set, its value is the directory that receives a PNG of each face; the
    // checks are the same either way.
    const char* dump = std::getenv("TARMOLIN_RENDER_DUMP");
    auto frame = [&](const char* name) {
        // Twenty frames let the page settle before it is drawn.
        harness.StepFrames(20);
        renderer->RenderFrame();
        if (dump) renderer->Capture(std::string(dump) + "/MoneyPage." + name + ".png");
        return renderer->Capture();
    };
    ShowMoney(false);
    auto more = frame("More");
    const auto& theme = ui::Theme::Current();
    // Points are pixels of the 960 by 540 picture, with y counted up from the bottom: the first
    // row of buttons is at 325 and the third at 185, so rows are 70 apart. Colours come from the
    // current theme, so a change of palette does not break the test.
    EXPECT_TRUE(engine::render::testing::Near(more.At(250, 325), theme.money)) << "the buy-coins button, top left of the grid";
    EXPECT_TRUE(engine::render::testing::Near(more.At(480, 20), theme.dialog)) << "the page covers the screen";
    ShowMoney(true);
    auto buy = frame("BuyCoins");
    EXPECT_TRUE(engine::render::testing::Near(buy.At(630, 325), theme.money)) << "the MTN button, top right";
    EXPECT_TRUE(engine::render::testing::Near(buy.At(250, 185), theme.money)) << "bank transfer, third row";
}

}  // namespace
