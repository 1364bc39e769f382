/*
 * Drives the login scene through its UI and its manager against scripted replies, with no real
 * server. A test enters the scene, scripts a reply under a request name, acts by click or direct
 * call, steps frames until the effect appears, then reads panels, notices, recorded requests and
 * Global. A reply has to be scripted before the action that sends its request. Global and
 * PlayerPrefs are static state that outlives a single call, so tests set or reset what matters to
 * them. The password rule and the phone display are also checked directly through static
 * functions.
 */
#include <gtest/gtest.h>

#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/LoginManager.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/app/AppFixture.h"

namespace {

using shell::testing::Json;
using shell::testing::ShellFixture;
namespace harness = engine::ui::harness;

// Compared character for character with the error panel, so blank lines and spacing count.
// PasswordRule pins the same limits, with both 6 and 12 accepted.
constexpr const char* kRuleText =
    "- Passwords must be 6 - 12 characters long\n\n- Passwords must contain at least 1 letter and 1 number\n\n- "
    "Password is case sensitive";

// Wraps the given object under "error", the key that marks a reply as carrying errors. Recovery
// and reset also report success this way, with action "complete".
Json Errors(Json errors) { return Json{{"error", std::move(errors)}}; }
// A successful reply whose player record lacks DeviceID and TotalWinning, so the tests using it
// also show that login copes without those two keys.
Json LoginOk() {
    Json record = ShellFixture::Record();
    record.erase("DeviceID");
    record.erase("TotalWinning");
    return Json{{"userId", "P-1"}, {"authToken", "tok"}, {"scriptData", {{"PlayerData", record}}}};
}

// Starts each test in the login scene with the session back up. The checks are EXPECT because
// gtest's ASSERT macros return from the function, which a constructor does not allow; a failed
// wait is therefore reported but the test body still runs.
struct LoginFixture : AppFixture {
    LoginFixture() {
        EXPECT_TRUE(WaitAvailable());
        Enter("4_Login");
        Step();
        // The session reset reconnects; the loading panel takes the pointer until it is back.
        EXPECT_TRUE(StepUntil([this] { return Global::IsOnline && !LoadingShown(); }));
    }
    // Types both fields, clicks Next and waits for the request to be recorded. The result of that
    // wait is ignored on purpose: with an empty phone no request is sent, and the wait simply runs
    // out. The 20 further steps give the scripted reply time to be handled.
    void Login(const std::string& phone, const std::string& password) {
        Field("Canvas_Login/Panel_Login/Input_PhoneNumber").SetText(phone);
        Field("Canvas_Login/Panel_Login/Input_Password").SetText(password);
        EXPECT_TRUE(harness::Click("Canvas_Login/Panel_Login/BTN_Next"));
        StepUntil([&] { return !RequestsFor("authenticationRequest").empty(); });
        Step(20);
    }
};

TEST(LoginSceneTest, EveryLoginFailureShowsItsNotice) {
    // 2.24.0 is the client's own version, the one it also sends at login; 2.30.0 is taken from the
    // reply's Version field.
    const std::string update =
        "Your Version is 2.24.0\nPlease Update Version To 2.30.0\n<color=blue>Download update From "
        "https://example.com/update</color>";
    struct Case {
        Json errors;
        std::string notice;
    };
    // Covers three reply shapes: a known or unknown "action", a "DETAILS" code, and a nested
    // "error". An unknown action shows no notice, while LOCKED and timeout share one text.
    const Case cases[] = {
        {{{"action", "Version"}, {"Version", "2.30.0"}}, update},
        {{{"action", "PHONE"}}, "Incorrect Phone Number \n please try again"},
        {{{"action", "BLOCK"}}, "Your account is blocked"},
        {{{"action", "INPLAY"}}, "Account in play, please try another account"},
        {{{"action", "SOMETHING"}}, ""},
        {{{"DETAILS", "UNRECOGNISED"}}, "Incorrect Phone Number or Password code \n please try again"},
        {{{"DETAILS", "LOCKED"}}, "Please try after 1 hour because there have been too many failed login attempts"},
        {{{"error", "timeout"}}, "Please try after 1 hour because there have been too many failed login attempts"},
    };
    // Each case gets a fresh fixture, so a notice or panel left by the previous case cannot
    // satisfy the next one.
    for (const Case& c : cases) {
        LoginFixture f;
        f.Script("authenticationRequest", Errors(c.errors));
        f.Login("08031234567", "abc123");
        EXPECT_EQ(f.Notification(), c.notice) << c.errors.dump();
        // Only the first case carries a Version key, so the update panel must be shown there and
        // stay hidden in the other six.
        EXPECT_EQ(AppFixture::Shown("Canvas_Login/Panel_Version_Update"), c.errors.contains("Version"));
        EXPECT_EQ(f.ActiveScene(), "4_Login");
        EXPECT_EQ(Global::UserId, "");
    }
}

TEST(LoginSceneTest, ASuccessfulLoginFillsGlobalSavesThePhoneAndGoesHome) {
    LoginFixture f;
    f.Script("authenticationRequest", LoginOk());
    Global::PUSH_TOKEN = "push-1";
    f.Login("08031234567", "abc123");
    auto sent = f.RequestsFor("authenticationRequest").at(0);
    EXPECT_EQ(sent["userName"], "08031234567");
    // Comparing the dumped text pins the key order as well as the values: version comes before
    // push_token, which alphabetical sorting would reverse.
    EXPECT_EQ(sent["scriptData"].dump(), R"({"action":"authenticationRequest","device_id":")" +
                                             std::string(engine::testing::Harness::kDeviceId) +
                                             R"(","version":"2.24.0","push_token":"push-1"})");
    // The token has already been sent by now. It is cleared before the ASSERT below, which could
    // leave the test early and let the value leak into later tests.
    Global::PUSH_TOKEN = "";
    ASSERT_TRUE(f.StepUntil([&] { return f.ActiveScene() == "6_Home"; }));
    EXPECT_EQ(Global::UserId, "P-1");
    EXPECT_EQ(Global::UserPass, "abc123");
    EXPECT_EQ(Global::Real_Coins, 2500);
    EXPECT_EQ(Global::UserPhone, "08031234567");
    EXPECT_EQ(engine::PlayerPrefs::GetString("USER_PHONENUMBER"), "08031234567");
}

TEST(LoginSceneTest, ALoginWithAPasswordAgainstTheRuleAsksForANewOne) {
    LoginFixture f;
    f.Script("authenticationRequest", LoginOk());
    // Six characters satisfy the length limit, but there is no letter. Even with a successful
    // reply scripted, the scene must not change and UserId must stay empty.
    f.Login("08031234567", "123456");
    f.Step(20);
    EXPECT_TRUE(AppFixture::Shown("Canvas_Login/Panel_UpdatePasswordNotification"));
    EXPECT_EQ(f.ActiveScene(), "4_Login");
    EXPECT_EQ(Global::UserId, "");
}

TEST(LoginSceneTest, EmptyFieldsShowTheRuleBeforeAnyRequest) {
    LoginFixture f;
    // Only the phone is missing, since abc123 meets the rule; the panel shown is still the one
    // with the password title and rule text.
    f.Login("", "abc123");
    EXPECT_TRUE(AppFixture::Shown("Canvas_Login/Panel_ErrorNotification"));
    EXPECT_EQ(harness::TextOf("Canvas_Login/Panel_ErrorNotification/TXT_ErrorTitle"), "PasswordError");
    EXPECT_EQ(engine::ui::harness::FindByPath("Canvas_Login/Panel_ErrorNotification/TXT_ErrorContent")
                  ->GetComponent<engine::ui::Text>()->text, kRuleText);
    EXPECT_TRUE(f.RequestsFor("authenticationRequest").empty());
}

// Walks one scene instance through the whole flow, so the phone and the one-time password typed
// early are still in place for the final request.
TEST(LoginSceneTest, RecoveryThenResetWithTheOneTimePassword) {
    LoginFixture f;
    auto& m = *LoginManager::Instance;
    m.Click_Forgot();
    EXPECT_EQ(f.Notification(), "Please enter PhoneNumber!");
    f.Script("passwordRecoveryRequest", Errors({{"action", "complete"}}));
    AppFixture::Field("Canvas_Login/Panel_Login/Input_PhoneNumber").SetText("08031234567");
    m.Click_Forgot();
    ASSERT_TRUE(f.StepUntil([] { return AppFixture::Shown("Canvas_Login/Panel_UpdatePassword"); }));
    EXPECT_FALSE(AppFixture::Shown("Canvas_Login/Panel_Login"));
    auto recovery = f.RequestsFor("passwordRecoveryRequest").at(0);
    EXPECT_EQ(recovery["password"], "#KDRMQ");
    EXPECT_EQ(recovery["scriptData"]["phone_num"], "08031234567");

    auto& otp = AppFixture::Field("Canvas_Login/Panel_UpdatePassword/Input_OTP");
    auto& pass = AppFixture::Field("Canvas_Login/Panel_UpdatePassword/Input_NewPassword");
    auto& confirm = AppFixture::Field("Canvas_Login/Panel_UpdatePassword/Input_ConfirmPassword");
    // All three fields are empty here, and the notice shows that the missing code is reported
    // first.
    m.Set_NewPassword();
    EXPECT_EQ(f.Notification(), "Please enter OTP code!");
    otp.SetText("123456");
    pass.SetText("newpass1");
    confirm.SetText("newpass2");
    // The two passwords differ, so only the confirmation is cleared and the first entry is kept.
    // The next attempt has matching entries of five characters, one under the minimum, and clears
    // both.
    m.Set_NewPassword();
    EXPECT_TRUE(AppFixture::Shown("Canvas_Login/Panel_ErrorNotification"));
    EXPECT_EQ(confirm.text(), "");
    EXPECT_EQ(pass.text(), "newpass1");
    confirm.SetText("newpass1");
    pass.SetText("short");
    confirm.SetText("short");
    m.Set_NewPassword();
    EXPECT_EQ(pass.text(), "");
    EXPECT_EQ(confirm.text(), "");
    // None of the three refused attempts may have reached the server.
    EXPECT_TRUE(f.RequestsFor("resetPasswordRequest").empty());

    f.Script("resetPasswordRequest", Errors({{"action", "OTP"}}));
    pass.SetText("newpass1");
    confirm.SetText("newpass1");
    m.Set_NewPassword();
    ASSERT_TRUE(f.StepUntil([&] { return f.Notification() == "Failure forgot request!"; }));
    // The second attempt is made without retyping anything: a failed reset leaves the fields
    // filled.
    f.Script("resetPasswordRequest", Errors({{"action", "complete"}}));
    m.Set_NewPassword();
    ASSERT_TRUE(f.StepUntil([&] { return f.Notification() == "Succesful Reset Password!"; }));
    EXPECT_TRUE(AppFixture::Shown("Canvas_Login/Panel_Login"));
    EXPECT_FALSE(AppFixture::Shown("Canvas_Login/Panel_UpdatePassword"));
    // Two resets were sent, the failed one and this one, so the last is the one to inspect.
    auto reset = f.RequestsFor("resetPasswordRequest").back();
    EXPECT_EQ(reset["scriptData"].dump(),
              R"({"action":"resetPasswordRequest","phone_num":"08031234567","password":"newpass1","otp":"123456"})");
}

TEST(LoginSceneTest, RepliesWithoutErrorsToRecoveryOrResetChangeNothing) {
    LoginFixture f;
    f.Script("passwordRecoveryRequest", Json{{"scriptData", Json::object()}});
    AppFixture::Field("Canvas_Login/Panel_Login/Input_PhoneNumber").SetText("08031234567");
    LoginManager::Instance->Click_Forgot();
    // Nothing visible is expected to happen, so the test waits for the request and then steps 30
    // more times to give the reply a chance to have an effect.
    f.StepUntil([&] { return !f.RequestsFor("passwordRecoveryRequest").empty(); });
    f.Step(30);
    EXPECT_TRUE(AppFixture::Shown("Canvas_Login/Panel_Login"));
    EXPECT_EQ(f.Notification(), "");
    // The ignored reply must not block another try: a second recovery is sent and its error is
    // reported.
    f.Script("passwordRecoveryRequest", Errors({{"action", "PHONE"}}));
    LoginManager::Instance->Click_Forgot();
    ASSERT_TRUE(f.StepUntil([&] { return f.Notification() == "Failure forgot request!"; }));
}

TEST(LoginSceneTest, PasswordRule) {
    // In order: 5 characters, 13 characters, no digit, no letter, empty, and symbols with a digit
    // but no letter.
    for (const char* bad : {"abc12", "abcdefgh12345", "abcdefg", "1234567", "", "!!!!!!1"})
        EXPECT_FALSE(LoginManager::isRightPasswordFormat(bad)) << bad;
    // Length is counted in characters, not bytes: the last entry is 1, a and four three-byte UTF-8
    // signs, so 14 bytes but 6 characters, and it passes. Symbols are allowed beside the required
    // letter and digit.
    for (const char* good : {"abc123", "abcdefghi123", "A1!@#$", "1a\xE2\x82\xA6\xE2\x82\xA6\xE2\x82\xA6\xE2\x82\xA6"})
        EXPECT_TRUE(LoginManager::isRightPasswordFormat(good)) << good;
}

TEST(LoginSceneTest, PhoneDisplayFormat) {
    // Digits fill a 4-3-4 pattern from the left and X stands for each one still missing.
    EXPECT_EQ(LoginManager::FormatPhoneDisplay("0803"), "(0803) XXX-XXXX");
    EXPECT_EQ(LoginManager::FormatPhoneDisplay(""), "(XXXX) XXX-XXXX");
    EXPECT_EQ(LoginManager::FormatPhoneDisplay("08031234567"), "(0803) 123-4567");
    LoginFixture f;
    auto& phone = AppFixture::Field("Canvas_Login/Panel_Login/Input_PhoneNumber");
    // Setting the text updates the display at once, with no frame stepped in between. Seven digits
    // fill the first two groups and leave the last as XXXX.
    phone.SetText("0803123");
    EXPECT_EQ(harness::TextOf("Canvas_Login/Panel_Login/TXT_PhoneNumberFormat"), "(0803) 123-XXXX");
    phone.SetText("080312345678");  // 12 characters: the display keeps its last value
    EXPECT_EQ(harness::TextOf("Canvas_Login/Panel_Login/TXT_PhoneNumberFormat"), "(0803) 123-XXXX");
}

TEST(LoginSceneTest, EnteringTheLoginClearsTheUserAndResetsTheSession) {
    // Uses the plain AppFixture because LoginFixture enters the scene in its constructor, leaving
    // no chance to plant the old user's values first.
    AppFixture f;
    ASSERT_TRUE(f.WaitOnline());
    Global::UserId = "old";
    Global::KZ_Coins = 5;
    Global::IsPlayedWinEffect = true;
    engine::PlayerPrefs::SetString("USER_PHONENUMBER", "08039999999");
    f.Enter("4_Login");
    f.Step();
    EXPECT_EQ(Global::UserId, "");
    EXPECT_EQ(Global::KZ_Coins, 0);
    EXPECT_FALSE(Global::IsPlayedWinEffect);
    EXPECT_EQ(AppFixture::Field("Canvas_Login/Panel_Login/Input_PhoneNumber").text(), "08039999999");
    // The clearing above is visible after one step, but the click below needs the reconnect to
    // finish and the loading panel to go.
    ASSERT_TRUE(f.StepUntil([&] { return Global::IsOnline && !f.LoadingShown(); }));
    ASSERT_TRUE(harness::Click("Canvas_Login/Panel_Login/BTN_Back"));
    EXPECT_TRUE(LoadSceneManager::IsMoveIntro);
}

}  // namespace
