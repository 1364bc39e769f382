// The settings page, the contact-number pages, the weekly statistics panel and screenshot
// sharing, against the real server in process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "account/Normal_Contacts.h"
#include "account/ScreenShotController.h"
#include "app/scenes/AccountPages.h"
#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/Renderer.h"
#include "platform/webview/Browser.h"
#include "server/money/MatchMoney.h"
#include "tests/account/AccountPageFixture.h"

namespace {

namespace fs = std::filesystem;
namespace harness = engine::ui::harness;
namespace ui = engine::ui;

// Puts the settings, money and profile pages on one canvas, because the tests walk through panels
// of all three. Pages are built by Open and stay unread until Show activates one.
class SettingsPages : public account_testing::AccountPageFixture {
protected:
    std::string Open(const std::string& phone = "08011110001", std::vector<std::string> admins = {}) {
        return OpenPages(
            [admins](engine::GameObject& canvas) {
                // The administrator list is captured by value, so it is still there whenever the
                // page builder runs.
                app::AppConfig config;
                config.adminPhones = admins;
                app::scenes::BuildSettingsPage(canvas, config, [] {}, canvas);
                app::scenes::BuildMoneyPage(canvas, {}, [] {}, canvas);
                app::scenes::BuildProfilePage(canvas, config, [] {}, canvas);
            },
            phone, "ace7");
    }
    void Show(const std::string& page) {
        harness::FindByPath("Canvas_Normal/" + page)->SetActive(true);
        harness.StepFrames(2);
    }
    // A switch shows its state through its IMG_On child, so this reads what the player sees and
    // not the stored flag.
    static bool On(const char* name) { return Shown(std::string("Panel_Setting/") + name + "/IMG_On"); }

    // Plays a whole match on the server's database: record the seats, take both stakes, then pay
    // the winner. The order matters, since a match is settled from stakes already taken, and both
    // players need enough balance beforehand.
    void PlayMatch(const std::string& id, const std::string& code, std::int64_t stake, const std::string& a,
                   const std::string& b, const std::string& winner) {
        server::money::MatchMoney money(server->Database(), clock);
        money.Record(id, code, "", stake, {{a, 1}, {b, 2}});
        ASSERT_TRUE(money.DebitStakes(id).started);
        // The winner gets both stakes less 30 percent: a stake of 100 gives 200 - 60 = 140, and a
        // stake of 50 gives 100 - 30 = 70.
        ASSERT_TRUE(money.Settle(id, {{winner, 1, stake * 2 - stake * 2 * 30 / 100}}).settled);
    }
};

TEST_F(SettingsPages, SwitchesFlipAndAreSavedAsOneOrZeroAndTheCashLockNeedsTheLoginPassword) {
    Open();
    // The lock prompt is checked against this value, so it is set before the page is used.
    Global::UserPass = "abc123";
    Show("Panel_Setting");
    // The field pointers let one loop check the same switch in three places: the picture, the
    // global flag and the saved preference.
    struct Case { const char* button; const char* key; bool* field; bool start; } cases[] = {
        {"BTN_SoundEffect", "SET_SOUND", &Global::IsSoundEffect, true},
        {"BTN_Music", "SET_MUSIC", &Global::IsMusic_Menu, true},
        {"BTN_Vibrating", "SET_VIBRATING", &Global::IsVibrating, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(On(c.button), c.start);
        ASSERT_TRUE(Click(std::string("Panel_Setting/") + c.button));
        EXPECT_EQ(*c.field, !c.start);
        EXPECT_EQ(On(c.button), !c.start);
        // The default of -1 tells a key that was never written from a saved 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, -1), c.start ? 0 : 1);
        // The second click puts the switch back, so the music is on again when the part after the
        // loop starts.
        ASSERT_TRUE(Click(std::string("Panel_Setting/") + c.button));
        EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, -1), c.start ? 1 : 0);
    }
    // The music stops at once and starts again.
    auto& music = *CommonSoundManager::Instance->audio_BackGround;
    ASSERT_TRUE(Click("Panel_Setting/BTN_Music"));
    EXPECT_FALSE(music.isPlaying());
    ASSERT_TRUE(Click("Panel_Setting/BTN_Music"));
    EXPECT_TRUE(music.isPlaying());

    // A wrong password empties the prompt and changes nothing; the right one flips the lock,
    // both ways.
    EXPECT_FALSE(On("BTN_CashLocking"));
    ASSERT_TRUE(Click("Panel_Setting/BTN_CashLocking"));
    ASSERT_TRUE(harness::Type("Canvas_Normal/Panel_Setting/Panel_Locking/Input_Pin", "wrong1", false));
    ASSERT_TRUE(Click("Panel_Setting/Panel_Locking/BTN_Okay"));
    EXPECT_TRUE(Shown("Panel_Setting/Panel_Locking"));
    EXPECT_EQ(harness::FindByPath("Canvas_Normal/Panel_Setting/Panel_Locking/Input_Pin")->GetComponent<ui::InputField>()->text(), "");
    EXPECT_FALSE(Global::IsCashLocking);
    // In the first round the prompt is still open from the wrong password, so the button is not
    // clicked. The right password closes it, and the second round has to open it again.
    for (bool locked : {true, false}) {
        if (!Shown("Panel_Setting/Panel_Locking")) {
            ASSERT_TRUE(Click("Panel_Setting/BTN_CashLocking"));
        }
        ASSERT_TRUE(harness::Type("Canvas_Normal/Panel_Setting/Panel_Locking/Input_Pin", "abc123", false));
        ASSERT_TRUE(Click("Panel_Setting/Panel_Locking/BTN_Okay"));
        EXPECT_FALSE(Shown("Panel_Setting/Panel_Locking"));
        EXPECT_EQ(Global::IsCashLocking, locked);
        EXPECT_EQ(On("BTN_CashLocking"), locked);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("SET_CASHLOCKING", -1), locked ? 1 : 0);
    }
    // The password is global state that outlives the test, so it is emptied for those that follow.
    Global::UserPass.clear();
}

TEST_F(SettingsPages, TheWayToTheBotAccountsShowsOnlyForAnAdministrator) {
    // An empty scene is registered under this name so that the button has somewhere to go.
    engine::SceneManager::Register("UploadBotImage", [](engine::Scene&) {});
    Open("08011110001", {"08099990000"});
    Show("Panel_Setting");
    EXPECT_FALSE(Shown("Panel_Setting/BTN_Admin"));
    // The page is hidden and shown again because the button's visibility is settled when the page
    // is shown; changing the phone alone is not relied on to update it.
    harness::FindByPath("Canvas_Normal/Panel_Setting")->SetActive(false);
    // Only the global phone changes, with no new login, and it now matches the one entry in the
    // administrator list.
    Global::UserPhone = "08099990000";
    Show("Panel_Setting");
    ASSERT_TRUE(Click("Panel_Setting/BTN_Admin"));
    // The scene is not expected to change within the click, so the test steps until the new one is
    // active.
    EXPECT_TRUE(StepUntil([] { return engine::SceneManager::ActiveSceneName() == "UploadBotImage"; }));
}

TEST_F(SettingsPages, ContactPagesListTheirNumbersAndOpenAChatWithOne) {
    // The lists are filled before the pages open, with a different length for each kind so that
    // the row counts can be told apart.
    Global::NumbersHelp = {"2348012345678"};
    Global::NumbersBuyVoucher = {"2348011111111", "2348022222222"};
    Global::NumbersReseller = {"2340000000001", "2340000000002", "2340000000003", "2340000000004", "2340000000005"};
    Global::IsEnableReseller = true;
    Open();
    // Clears what earlier tests opened, so the comparison with a list of exactly one address
    // holds.
    webview::Browser::ResetRecorded();
    Show("Panel_Setting");
    ASSERT_TRUE(Click("Panel_Setting/BTN_HelpSupport"));
    harness.StepFrames(2);
    // The 13 digits are grouped as country code, 3, 3 and 4, with a plus sign in front.
    EXPECT_EQ(Text("Panel_Setting/Panel_Support/Panel_Content/NumberItem/TXT_Number"), "+234 801 234 5678");
    ASSERT_TRUE(Click("Panel_Setting/Panel_Support/Panel_Content/NumberItem"));
    EXPECT_EQ(webview::Browser::Opened(), std::vector<std::string>{"https://wa.me/2348012345678?text=hi"});

    ASSERT_TRUE(Click("Panel_Setting/Panel_Support/BTN_Close"));
    ASSERT_TRUE(Click("Panel_Setting/BTN_MoreGames"));
    // The chat address is still in the record, so only the newest entry is compared.
    EXPECT_EQ(webview::Browser::Opened().back(), "https://example.com/");

    Show("Panel_More");
    harness::FindByPath("Canvas_Normal/Panel_More")->SendMessage("Show_More");
    harness.StepFrames(2);
    ASSERT_TRUE(Click("Panel_More/Panel_More/BTN_More_MakeProfit"));
    harness.StepFrames(2);
    // The two panels hold 2 + 3 = 5 rows, as many as there are reseller numbers.
    EXPECT_EQ(harness::FindByPath("Canvas_Normal/Panel_More/Panel_MakeProfit/Panel_Content_1")->childCount(), 2u);
    EXPECT_EQ(harness::FindByPath("Canvas_Normal/Panel_More/Panel_MakeProfit/Panel_Content_2")->childCount(), 3u);
    // Shown again, the page does not add the rows twice.
    harness::FindByPath("Canvas_Normal/Panel_More/Panel_MakeProfit")->SendMessage("Show_Numbers");
    harness.StepFrames(1);
    EXPECT_EQ(harness::FindByPath("Canvas_Normal/Panel_More/Panel_MakeProfit/Panel_Content_2")->childCount(), 3u);
    EXPECT_EQ(account::NumberPage::getWhatsAppFormat("2349033334444"), "+234 903 333 4444");
    // These lists and the flag are global and would otherwise carry over into later tests.
    Global::NumbersHelp.clear(), Global::NumbersBuyVoucher.clear(), Global::NumbersReseller.clear();
    Global::IsEnableReseller = false;
}

TEST_F(SettingsPages, WeeklyStatisticsShowTheWindowAndThePlayersCounts) {
    std::string other;
    LoggedIn("08011110002", &other);
    const std::string id = Open();
    // Both players need money, since each match takes a stake from each. The stakes below add up
    // to 650 a player, well within 2000.
    Book(id, server::store::Currency::Cash, 2000, "deposit", clock.NowMs());
    Book(other, server::store::Currency::Cash, 2000, "deposit", clock.NowMs());
    // The last argument names the winner. The player wins w1 and d1 and loses the other four.
    PlayMatch("w1", "WHOT_2", 100, id, other, id);
    PlayMatch("w2", "WHOT_2", 100, id, other, other);
    PlayMatch("w3", "WHOT_4", 200, id, other, other);
    PlayMatch("l1", "LUDO_16", 100, id, other, other);
    PlayMatch("l2", "LUDO_16", 100, id, other, other);
    PlayMatch("d1", "DICE_2", 50, id, other, id);  // under the week's fee of 100

    Show("Panel_Profile");
    ASSERT_TRUE(StepUntil([] { return !LoadingShown(); }));
    ASSERT_TRUE(Click("Panel_Profile/BTN_Statistics"));
    const std::string panel = "Panel_Profile/Panel_Challenge/";
    ASSERT_TRUE(StepUntil([&] { return Text(panel + "TXT_Week").starts_with("WEEK : "); }));
    EXPECT_FALSE(Shown(panel + "Panel_GamePlays"));
    ASSERT_TRUE(StepUntil([] { return !LoadingShown(); }));
    // The minimum entry is already filled in with the week's fee, and the check below runs with
    // that value.
    EXPECT_EQ(harness::FindByPath("Canvas_Normal/" + panel + "Input_Min_Entry")->GetComponent<ui::InputField>()->text(), "100");
    ASSERT_TRUE(Click(panel + "BTN_Check"));
    ASSERT_TRUE(StepUntil([&] { return Shown(panel + "Panel_GamePlays"); }));
    // The first line is plays/wins in ordinary matches, the second the same for the 16-player
    // codes. WHOT has w1 to w3 with one win, so 3/1; LUDO has two lost 16-player matches, so 2/0.
    // DICE stays at 0/0 although d1 was won, because its stake of 50 is below 100.
    const char* expected[][2] = {{"WHOT", "3/1\n0/0"}, {"SNOOKER", "0/0\n0/0"}, {"LUDO", "0/0\n2/0"}, {"DICE", "0/0\n0/0"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Text(panel + "Panel_GamePlays/TXT_Game_" + std::to_string(i)), expected[i][0]);
        EXPECT_EQ(Text(panel + "Panel_GamePlays/TXT_Plays_" + std::to_string(i)), expected[i][1]);
    }
    // The totals leave out the dice match too: three from WHOT here, and the two LUDO_16 matches
    // below.
    EXPECT_EQ(Text(panel + "Panel_GamePlays/TXT_Total_Plays"), "3");
    EXPECT_EQ(Text(panel + "Panel_GamePlays/TXT_Total_Tournaments"), "2");
}

TEST_F(SettingsPages, AScreenshotIsWrittenToThePicturesFolderAndItsPathPutOnTheClipboard) {
    Open();
    auto renderer = engine::render::Renderer::CreateOffscreen(320, 180);
    auto& sharer = engine::GameObject::Create("Sharer").AddComponent<ScreenShotController>();
    // Redirects the output to the test's data directory; the folder is set before sharing starts.
    sharer.folder = (harness.dataDir() / "Pictures").string();
    const fs::path file = fs::path(sharer.folder) / ScreenShotController::kFileName;
    // With the canvas hidden, the frame holds nothing but this clear colour, so one pixel is
    // enough to recognise the screenshot.
    renderer->clearColor = engine::render::Color::Rgba8(200, 10, 10);
    harness::FindByPath("Canvas_Normal")->SetActive(false);
    renderer->RenderFrame();
    sharer.StartCoroutine(sharer.TakeScreenShotAndShare("join me"));
    harness.StepFrames(2);
    ASSERT_TRUE(fs::exists(file));
    // The clipboard holds the bare path; the message "join me" is not part of it.
    EXPECT_EQ(engine::Clipboard::Text(), file.string());
    auto bytes = std::ifstream(file, std::ios::binary);
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(bytes)), {});
    auto shot = engine::image::Decode(data);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width, 320);
    EXPECT_EQ(shot->Pixel(10, 10)[0], 200);

    // A second share writes the same file with its own picture.
    engine::image::Image given(8, 4);
    // Each pixel is four bytes, so setting offsets 2 and 3 makes the whole 8 x 4 picture opaque
    // blue.
    for (std::size_t i = 0; i < given.rgba.size(); i += 4) given.rgba[i + 2] = given.rgba[i + 3] = 255;
    // ShareImage is given its picture directly, without a capture of the screen.
    sharer.StartCoroutine(sharer.ShareImage(given, "again"));
    harness.StepFrames(2);
    std::ifstream again(file, std::ios::binary);
    std::vector<std::uint8_t> second((std::istreambuf_iterator<char>(again)), {});
    auto picture = engine::image::Decode(second);
    ASSERT_TRUE(picture.has_value());
    // The first file was 320 wide, so a width of 8 shows that it was replaced and not kept or
    // added to.
    EXPECT_EQ(picture->width, 8);
    EXPECT_EQ(picture->Pixel(0, 0)[2], 255);
}

}  // namespace
