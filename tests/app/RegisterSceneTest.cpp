// The registration scene against the scripted fake backend: the form's checks, the OTP and
// account replies, the OTP timer, the nickname and the avatar picture.
#include <gtest/gtest.h>

#include <fstream>

#include "core/Global.h"
#include "core/ResgisterManager.h"
#include "platform/engine/image/Image.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/TextureStore.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/app/AppFixture.h"

namespace {

using shell::testing::Json;
namespace harness = engine::ui::harness;

const std::string kRoot = "Canvas_Register/";
// The notice for fields left out: date of birth, sex, or the referral number once a referral is
// chosen.
constexpr const char* kHighlighted = "Please correct the highlighted fields";
constexpr const char* kExistsContent =
    "A user already exists with this phone number.\nPlease check the number again or login to continue";
// 2006-01-01 00:00:00 in the harness's zone (UTC+1), as Unix seconds.
constexpr std::int64_t kBirth2006 = 1136070000;

// Wraps the fields as the reply's error object, so {"action": "complete"} becomes {"error":
// {"action": "complete"}}. Success of the OTP request arrives in this form too, so an error object
// alone does not mean failure.
Json Errors(Json errors) { return Json{{"error", std::move(errors)}}; }

// The defaults make a form that passes the checks, so a test changes just the field it is about.
// An empty email stands for a closed email row.
struct Form {
    std::string first = "Ada", last = "Obi", phone = "08031234567", dob = "01/01/1990";
    int sex = 2;
    std::string password = "abc123", confirm = "abc123", email = "";
};

// A PNG file of the given size: red in the top half, blue in the bottom half.
std::string WritePicture(const std::filesystem::path& dir, int width, int height) {
    engine::image::Image picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto* p = picture.Pixel(x, y);
            // Byte 0 of a pixel is red and byte 2 is blue. The two colours let a test tell which
            // part of the picture was kept after scaling and cropping.
            p[y < height / 2 ? 0 : 2] = 255;
            p[3] = 255;
        }
    auto png = engine::image::EncodePng(picture);
    std::string path = (dir / "picked.png").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return path;
}

// A picker that answers at once with a fixed path and notes what it was asked for. It calls back
// before PickImage returns, so a test can look at the avatar straight after the click.
class FixedPicker final : public PicturePicker {
public:
    explicit FixedPicker(std::string path) : path_(std::move(path)) {}
    void PickImage(const std::string& mime, int maxSize, std::function<void(const std::string&)> done) override {
        asked = mime + "/" + std::to_string(maxSize);
        done(path_);
    }
    std::string asked;

private:
    std::string path_;
};

// Opens the registration scene and waits until it is online with no loading panel. The Reach
// helpers build on each other: ReachAvatar goes through ReachOtp, and each scripts its reply
// before the call that sends the request.
struct RegisterFixture : AppFixture {
    RegisterFixture() {
        EXPECT_TRUE(WaitOnline());
        Enter("5_Register");
        Step(2);
        EXPECT_TRUE(StepUntil([this] { return Global::IsOnline && !LoadingShown(); }));
    }
    ResgisterManager& M() { return *ResgisterManager::Instance; }
    static bool Shown(const std::string& path) { return AppFixture::Shown(kRoot + path); }
    static std::string Text(const std::string& path) { return harness::TextOf(kRoot + path); }

    // Writes the values straight into the widgets and lets no frame pass, so a test that looks at
    // the Next button has to step first. The date goes into the label only; the three date lists
    // keep their positions.
    void Fill(const Form& form) {
        M().Input_FirstName->SetText(form.first);
        M().Input_LastName->SetText(form.last);
        M().Input_PhoneNumber->SetText(form.phone);
        M().TXT_DOB->text = form.dob;
        M().Drop_Sex->SetValue(form.sex);
        M().Input_Password->SetText(form.password);
        M().Input_ConfirmPassword->SetText(form.confirm);
        // An open email row with no address keeps the form incomplete, so the row is closed when
        // the form has no email. The click is made only while the row is open, because a second
        // Fill may find it closed already.
        if (form.email.empty() && M().IsEmailRowOpen()) M().Click_BTN_EMAIL();
        M().Input_Email->SetText(form.email);
    }
    // From the form through the referral to the OTP panel.
    void ReachOtp(const Form& form = {}) {
        Script("otpRequest", Errors({{"action", "complete"}}));
        Fill(form);
        // The handlers are called directly, so it does not matter whether the buttons are enabled
        // yet.
        M().Click_Next_Register();
        M().Click_NEXT_Referral();
        EXPECT_TRUE(StepUntil([] { return Shown("Panel_OTP"); }));
    }
    void ReachAvatar() {
        ReachOtp();
        Script("registerRequest", Json{{"scriptData", {{"PlayerID", "P-9"}}}});
        // The code is free to choose here, since the account reply is scripted.
        M().Input_OTP->SetText("123456");
        M().Click_Next_OTP();
        EXPECT_TRUE(StepUntil([] { return Shown("Panel_AVATAR"); }));
    }
};

TEST(RegisterSceneTest, EveryFormErrorStopsOnTheFormWithItsMessage) {
    struct Case {
        Form form;
        std::string errorTitle, notice;
        std::string emptied;  // the field or label the check empties
    };
    // Returns a valid form with one change applied, so each row below fails for a single reason.
    auto with = [](auto change) {
        Form f;
        change(f);
        return f;
    };
    // Each row reports in one of two ways: a title in the error panel or a notice, never both. The
    // phone rows have a wrong prefix and a missing digit. The password rows have a mismatch, which
    // empties the confirmation alone, and a password without a digit, which empties both fields.
    const Case cases[] = {
        {with([](Form& f) { f.phone = "06031234567"; }), "PhoneNumber Error", "", "Input_PhoneNumber"},
        {with([](Form& f) { f.phone = "0803123456"; }), "PhoneNumber Error", "", "Input_PhoneNumber"},
        {with([](Form& f) { f.dob = "--/--/----"; }), "", kHighlighted, "TXT_DOB"},
        {with([](Form& f) { f.dob = ""; }), "", kHighlighted, "TXT_DOB"},
        {with([](Form& f) { f.dob = "02/01/2006"; }), "Date of Birth Error", "", "TXT_DOB"},
        {with([](Form& f) { f.sex = 0; }), "", kHighlighted, ""},
        {with([](Form& f) { f.confirm = "abc124"; }), "", "Incorrect Password \n please try again", "Input_ConfirmPassword"},
        {with([](Form& f) { f.password = f.confirm = "abcdef"; }), "PasswordError", "", "Input_Password"},
    };
    for (const Case& c : cases) {
        // A new scene for each row, so that no panel or notice from the row before is left to be
        // seen.
        RegisterFixture f;
        f.Fill(c.form);
        // Called directly because the Next button is disabled for an incomplete form; a click
        // would never reach the checks for a missing date or sex.
        f.M().Click_Next_Register();
        SCOPED_TRACE(c.form.phone + " " + c.form.dob + " " + c.form.password);
        EXPECT_TRUE(RegisterFixture::Shown("Panel_Register"));
        EXPECT_FALSE(RegisterFixture::Shown("Panel_Referral"));
        EXPECT_EQ(RegisterFixture::Shown("Panel_ErrorNotification"), !c.errorTitle.empty());
        EXPECT_EQ(RegisterFixture::Text("Panel_ErrorNotification/TXT_ErrorTitle"), c.errorTitle);
        EXPECT_EQ(f.Notification(), c.notice);
        if (c.emptied == "TXT_DOB") { EXPECT_EQ(f.M().TXT_DOB->text, ""); }
        if (c.emptied == "Input_PhoneNumber") { EXPECT_EQ(f.M().Input_PhoneNumber->text(), ""); }
        if (c.emptied == "Input_ConfirmPassword") { EXPECT_EQ(f.M().Input_ConfirmPassword->text(), ""); }
        // The joined text is empty only if both password fields are.
        if (c.emptied == "Input_Password") { EXPECT_EQ(f.M().Input_ConfirmPassword->text() + f.M().Input_Password->text(), ""); }
    }
}

TEST(RegisterSceneTest, TheAgeLimitIsCountedInSecondsFromTheBirthMidnight) {
    RegisterFixture f;
    // The two ages are one second apart. From the birth midnight, 568024668 s are 6574 days and
    // 31068 s, which is 08:37:48 on 1 January 2024 in the harness's zone. The age is therefore
    // compared to the second and not by calendar day.
    for (std::int64_t lived : {568024667LL, 568024668LL}) {
        // The clock takes milliseconds.
        f.harness().clock().SetNow((kBirth2006 + lived) * 1000);
        f.Fill({});
        // Set after Fill, which writes the form's own date into the label.
        f.M().TXT_DOB->text = "01/01/2006";
        f.M().Click_Next_Register();
        EXPECT_EQ(RegisterFixture::Shown("Panel_Referral"), lived >= ResgisterManager::kMinimumAgeSeconds) << lived;
        // Both calls are made after either outcome: one clears the error of the younger case, the
        // other leaves the referral page of the older one. The next round then starts on the form.
        f.M().Hide_ErrorNotifi();
        f.M().Click_BACK_Referral();
    }
}

TEST(RegisterSceneTest, NextIsEnabledOnlyForACompleteFormAndTheDatePickerWritesTheLabel) {
    RegisterFixture f;
    auto& next = *f.M().BTN_Next_Register;
    // The button's state is worked out in the scene's update, so a frame passes before each look
    // at it.
    f.Step();
    EXPECT_FALSE(next.interactable);
    Form form;
    // Any text will do here; it only keeps Fill from closing the email row.
    form.email = "x";
    f.Fill(form);
    f.M().Input_Email->SetText("");  // the row is still open
    f.Step();
    EXPECT_FALSE(next.interactable);
    f.M().Click_BTN_EMAIL();
    EXPECT_EQ(RegisterFixture::Text("Panel_Register/BTN_Email_Register/Text"), "I HAVE");
    // Closing the row shrinks the item to a height of 30, and the address is no longer required.
    EXPECT_EQ(f.M().Item_Email->GetComponent<engine::ui::RectTransform>()->sizeDelta.y, 30);
    f.Step();
    EXPECT_TRUE(next.interactable);

    auto list = [](const char* name) {
        return harness::FindByPath(kRoot + "Panel_Register/Item_DOB/" + name)->GetComponent<engine::ui::Dropdown>();
    };
    // Index 0 is the "--" entry, so index 5 is day 05. Choosing from one list rewrites the whole
    // label from all three, which is why the month and year that Fill wrote turn back into dashes.
    list("Drop_Day")->SetValue(5);
    EXPECT_EQ(f.M().TXT_DOB->text, "05/--/----");
    f.Step();
    EXPECT_FALSE(next.interactable);
    list("Drop_Month")->SetValue(12);
    // The year at an index is 2025 minus the index while the clock is in 2024: 2025 - 31 = 1994.
    list("Drop_Year")->SetValue(31);  // 2024 counts down from index 1
    EXPECT_EQ(f.M().TXT_DOB->text, "05/12/1994");
    f.Step();
    EXPECT_TRUE(next.interactable);

    // Digits not typed yet show as X, so four digits fill only the bracketed part.
    f.M().onValueChangeInput("0803", f.M().TXT_ShowPhone_Register.get());
    EXPECT_EQ(f.M().TXT_ShowPhone_Register->text, "(0803) XXX-XXXX");
}

// Opens a dropdown of the form and picks an option by pointer, turning the wheel down until a
// player would see the option; a frame passes after each press, as between a player's presses.
void Pick(RegisterFixture& f, const std::string& dropdown, const std::string& item) {
    const std::string list = kRoot + "Panel_Register/" + dropdown + "/Dropdown List";
    // Pick is a function of its own, so a failed ASSERT ends Pick but not the test that called it.
    ASSERT_TRUE(harness::Click(kRoot + "Panel_Register/" + dropdown));
    f.Step();
    // The wheel turns stop after 40, so an option that cannot be reached fails at the click below
    // instead of looping for ever.
    for (int turns = 0; !harness::CanReach(list + "/Content/" + item) && turns < 40; ++turns)
        ASSERT_TRUE(harness::Scroll(list, -1));
    EXPECT_TRUE(harness::Click(list + "/Content/" + item));
    f.Step();
}

TEST(RegisterSceneTest, APlayerPicksTheSexAndABirthDateIn1990WithThePointer) {
    RegisterFixture f;
    // At 1920x1080 the test uses the rectangles' coordinates directly as pixel positions in the
    // captured frame.
    auto renderer = engine::render::Renderer::CreateOffscreen(1920, 1080);
    ASSERT_TRUE(renderer);
    Pick(f, "Drop_Sex", "Item 1: Male");
    EXPECT_EQ(f.M().Drop_Sex->value(), 1);

    // The open day list: 32 rows, more than the screen holds, drawn within the screen.
    ASSERT_TRUE(harness::Click(kRoot + "Panel_Register/Item_DOB/Drop_Day"));
    f.Step();
    renderer->RenderFrame();
    const engine::render::Picture frame = renderer->Capture();
    renderer->Capture(TARMOLIN_BINARY_DIR "/register_day_list.png");
    const std::string list = kRoot + "Panel_Register/Item_DOB/Drop_Day/Dropdown List";
    const auto view = harness::FindByPath(list)->GetComponent<engine::ui::RectTransform>()->WorldRect();
    EXPECT_GE(view.y, 0);
    EXPECT_LE(view.y + view.height, 1080);
    // Each option shows its label: dark ink on the light row, inside the screen.
    for (const char* item : {"Item 1: 01", "Item 9: 09"}) {
        const auto row = harness::FindByPath(list + "/Content/" + item)->GetComponent<engine::ui::RectTransform>()->WorldRect();
        // Fatal, because a row above the screen would make the loop read outside the picture.
        ASSERT_GE(row.y, 0) << item;
        int ink = 0, paper = 0;
        // Two pixels are left out on every side to keep the row's edges out of the count.
        for (int y = static_cast<int>(row.y) + 2; y < static_cast<int>(row.y + row.height) - 2; ++y)
            for (int x = static_cast<int>(row.x) + 2; x < static_cast<int>(row.x + row.width) - 2; ++x) {
                // Red is in the top byte and green in the next one. Pixels between the two
                // thresholds, such as the smoothed edges of letters, count as neither ink nor
                // paper.
                const std::uint32_t px = frame.At(x, y);
                const int r = static_cast<int>(px >> 24), g = static_cast<int>((px >> 16) & 0xff);
                if (r < 90 && g < 90) ++ink;
                if (r > 230 && g > 230) ++paper;
            }
        // More than 20 dark pixels show that a label was drawn, and more light than dark ones that
        // it stands on a light row.
        EXPECT_GT(ink, 20) << item;
        EXPECT_GT(paper, ink) << item;
    }
    EXPECT_TRUE(harness::Click(list + "/Content/Item 0: --"));  // closes it again
    f.Step();

    // The item names carry the list index before the label. For days and months the two numbers
    // agree; for years 2025 - 35 gives 1990.
    Pick(f, "Item_DOB/Drop_Day", "Item 25: 25");
    Pick(f, "Item_DOB/Drop_Month", "Item 6: 06");
    Pick(f, "Item_DOB/Drop_Year", "Item 35: 1990");  // the harness's clock is in 2024
    EXPECT_EQ(f.M().TXT_DOB->text, "25/06/1990");
}

TEST(RegisterSceneTest, EveryOtpReplyHasItsOutcome) {
    // 2.24.0 is the version the app sends in its OTP request, and 2.30.0 comes from the reply.
    const std::string update =
        "Your Version is 2.24.0\nPlease Update Version To 2.30.0\n<color=blue>Download update From "
        "https://example.com/update</color>";
    struct Case {
        Json reply;
        std::string notice, panel;
        bool exists = false;
    };
    // Only "complete" opens the OTP panel. A known phone leads back to the form with the error
    // panel, a newer version shows the update panel, and other errors give the same failure notice
    // on the referral page. A reply without an error object changes nothing and shows no notice.
    const Case cases[] = {
        {Errors({{"action", "Phone"}}), "", "Panel_Register", true},
        {Errors({{"action", "Version"}, {"Version", "2.30.0"}}), update, "Panel_Referral"},
        {Errors({{"action", "complete"}}), "", "Panel_OTP"},
        {Errors({{"action", "PHONE_FORMAT"}}), "OTP Failure", "Panel_Referral"},
        {Errors({{"error", "timeout"}}), "OTP Failure", "Panel_Referral"},
        {Json{{"scriptData", Json::object()}}, "", "Panel_Referral"},
    };
    for (const Case& c : cases) {
        RegisterFixture f;
        f.Script("otpRequest", c.reply);
        f.Fill({});
        f.M().Click_Next_Register();
        ASSERT_TRUE(RegisterFixture::Shown("Panel_Referral"));
        f.M().Click_NEXT_Referral();
        // Checked before a frame passes, so the handler itself must raise the loading panel.
        EXPECT_EQ(f.LoadingText(), "Registering...");
        ASSERT_TRUE(f.StepUntil([&] { return !f.RequestsFor("otpRequest").empty() && !f.LoadingShown(); }));
        f.Step(5);
        SCOPED_TRACE(c.reply.dump());
        EXPECT_EQ(f.Notification(), c.notice);
        EXPECT_TRUE(RegisterFixture::Shown(c.panel));
        EXPECT_EQ(RegisterFixture::Shown("Panel_ErrorNotification"), c.exists);
        if (c.exists) { EXPECT_EQ(RegisterFixture::Text("Panel_ErrorNotification/TXT_ErrorContent"), kExistsContent); }
        // A reply without an error object falls back to an empty one here, so the lookup yields
        // false instead of throwing.
        EXPECT_EQ(RegisterFixture::Shown("Panel_Version_Update"), c.reply.value("error", Json::object()).contains("Version"));
        EXPECT_EQ(f.M().isEnableOTPTimer, c.panel == "Panel_OTP");
        if (c.panel == "Panel_OTP") { EXPECT_EQ(f.M().TXT_OTP_PHONE->text, "(0803) 123-4567"); }
    }
}

TEST(RegisterSceneTest, TheRequestsCarryTheFormAndTheReferral) {
    RegisterFixture f;
    Global::UserDeviceID = "dev-7";
    EXPECT_FALSE(f.M().Item_PhoneNumber_Referral->activeSelf());
    // The number field shows only after Yes is chosen, and from then on it must be filled. The
    // first press of Next below is therefore refused with the notice, and a second press is needed
    // once the number is set.
    f.M().Toggle_Yes_Referral->SetIsOn(true);
    EXPECT_TRUE(f.M().Item_PhoneNumber_Referral->activeSelf());
    Form form;
    form.email = "ada@example.com";
    form.sex = 1;
    f.Fill(form);
    f.M().Click_Next_Register();
    f.M().Click_NEXT_Referral();
    EXPECT_EQ(f.Notification(), kHighlighted);
    f.M().Input_PhoneNumber_Referral->SetText("08039999999");
    f.Script("otpRequest", Errors({{"action", "complete"}}));
    f.M().Click_NEXT_Referral();
    ASSERT_TRUE(f.StepUntil([] { return RegisterFixture::Shown("Panel_OTP"); }));
    f.M().Input_OTP->SetText("654321");
    f.M().Click_Next_OTP();
    // Only the request matters here, so no reply is scripted for it.
    ASSERT_TRUE(f.StepUntil([&] { return !f.RequestsFor("registerRequest").empty(); }));
    Json otpRequest = f.RequestsFor("otpRequest").at(0);
    EXPECT_EQ(otpRequest["userName"], "08031234567");
    EXPECT_EQ(otpRequest["displayName"], "Ada Obi");
    // Comparing the dumped text checks the order of the keys as well as their values.
    EXPECT_EQ(otpRequest["scriptData"].dump(),
              R"({"action":"otpRequest","PHONE_NUM":"08031234567","version":"2.24.0","device_id":"dev-7"})");
    // The values come from several places: sex index 1 is sent as "M", the full name is the first
    // and last name joined by a space, and the birth date is the label's text.
    EXPECT_EQ(f.RequestsFor("registerRequest").at(0)["scriptData"].dump(),
              R"({"action":"registerRequest","otp":"654321","PHONE_NUM":"08031234567","FULL_NAME":"Ada Obi",)"
              R"("DOB":"01/01/1990","SEX":"M","REFERRAL":"08039999999","EMAIL":"ada@example.com","DEVICE":"dev-7"})");
    Global::UserDeviceID = "";
}

TEST(RegisterSceneTest, EveryAccountCreationReplyHasItsOutcome) {
    struct Case {
        Json reply;
        std::string notice, panel;
    };
    // A wrong code stays on the OTP panel with the timer still running. A refused account goes
    // back to the form with the error panel, although the OTP step had been reached. Only a reply
    // with script data moves on to the avatar.
    const Case cases[] = {
        {Errors({{"action", "OTP"}}), "OTP Failure", "Panel_OTP"},
        {Errors({{"error", "phoneTaken"}}), "", "Panel_Register"},
        {Json{{"scriptData", {{"PlayerID", "P-9"}}}}, "Your registration was a success", "Panel_AVATAR"},
    };
    for (const Case& c : cases) {
        RegisterFixture f;
        f.ReachOtp();
        f.Script("registerRequest", c.reply);
        // No code has been typed: the page sends the request all the same and leaves the judgement
        // to the server.
        f.M().Click_Next_OTP();
        ASSERT_TRUE(f.StepUntil([&] { return !f.RequestsFor("registerRequest").empty() && !f.LoadingShown(); }));
        f.Step(5);
        SCOPED_TRACE(c.reply.dump());
        EXPECT_EQ(f.Notification(), c.notice);
        EXPECT_TRUE(RegisterFixture::Shown(c.panel));
        EXPECT_EQ(RegisterFixture::Shown("Panel_ErrorNotification"), c.panel == "Panel_Register");
        EXPECT_EQ(f.M().isEnableOTPTimer, c.panel == "Panel_OTP");
    }
}

TEST(RegisterSceneTest, TheOtpTimerCountsDownShowsResendAndRestartsFrom150) {
    RegisterFixture f;
    f.ReachOtp();
    f.Step(3);
    EXPECT_EQ(f.M().TXT_TIMER->text, "150s");
    // The count is set directly to save waiting. One frame later 9.6 shows as 10s, so the fraction
    // is not simply cut off.
    f.M().timeCount_OTP = 9.6f;
    f.Step();
    EXPECT_EQ(f.M().TXT_TIMER->text, "10s");
    // Less than one frame is left, so the next step ends the count. That stops the timer, refills
    // it to 150 and offers the resend panel.
    f.M().timeCount_OTP = 0.01f;
    f.Step();
    EXPECT_FALSE(f.M().isEnableOTPTimer);
    EXPECT_EQ(f.M().timeCount_OTP, 150);
    ASSERT_TRUE(RegisterFixture::Shown("Panel_OTP/Panel_Resend"));
    f.M().Click_Resend();
    EXPECT_FALSE(RegisterFixture::Shown("Panel_OTP/Panel_Resend"));
    // Two requests are expected because ReachOtp already sent the first.
    ASSERT_TRUE(f.StepUntil([&] { return f.RequestsFor("otpRequest").size() == 2 && f.M().isEnableOTPTimer; }));
    f.Step();
    EXPECT_EQ(f.M().TXT_TIMER->text, "150s");
    f.M().Click_Back_OTP();
    EXPECT_TRUE(RegisterFixture::Shown("Panel_Referral"));
    EXPECT_FALSE(f.M().isEnableOTPTimer);
}

TEST(RegisterSceneTest, NicknameChecksAndRepliesWithoutAPicture) {
    RegisterFixture f;
    f.ReachAvatar();
    // Empty, eleven letters, and a space inside. The ten letters used further down are accepted,
    // so ten is the longest name that passes.
    for (const char* bad : {"", "abcdefghijk", "ab cd"}) {
        f.M().Input_NickName->SetText(bad);
        f.M().Click_Next_AvatarNick();
        EXPECT_EQ(f.Notification(), "Nickname must be less than 10 character without space") << bad;
    }
    // Gives a request sent by mistake time to show up before the check that there is none.
    f.Step(5);
    EXPECT_TRUE(f.RequestsFor("REGISTER_PLAYER_NICK").empty());

    f.Script("REGISTER_PLAYER_NICK", Errors({{"error", "nickNameTaken"}}));
    f.M().Input_NickName->SetText("abcdefghij");
    f.M().Click_Next_AvatarNick();
    // Disabled while the request is under way, so a second press cannot send the name again. The
    // error reply must enable it once more, or the player could not try another name.
    EXPECT_FALSE(f.M().BTN_Next_AvatarNick->interactable);
    ASSERT_TRUE(f.StepUntil([&] { return f.Notification() == "Nickname in use, please try another"; }));
    EXPECT_TRUE(f.M().BTN_Next_AvatarNick->interactable);
    EXPECT_TRUE(RegisterFixture::Shown("Panel_AVATAR"));

    f.Script("REGISTER_PLAYER_NICK", Json{{"scriptData", Json::object()}});
    f.M().Click_Next_AvatarNick();
    ASSERT_TRUE(f.StepUntil([] { return RegisterFixture::Shown("Panel_Congratulation"); }));
    EXPECT_EQ(f.M().TXT_Congratulation->text, "Congratulations, abcdefghij!");
    // The last request is read, since the refused try sent one as well.
    EXPECT_EQ(f.RequestsFor("REGISTER_PLAYER_NICK").back()["attributes"] .dump(), R"({"NickName":"abcdefghij"})");
    // Without a picture no upload may start, so some frames pass before looking for its request.
    f.Step(20);
    EXPECT_TRUE(f.RequestsFor("UploadUrlRequest").empty());
    f.M().Click_Next_Congratulation();
    EXPECT_TRUE(RegisterFixture::Shown("Panel_Complete"));
    f.M().Click_Next_Complete();
    ASSERT_TRUE(f.StepUntil([&] { return f.ActiveScene() == "4_Login"; }));
}

TEST(RegisterSceneTest, APickedPictureIsScaledToTheLowerLeftSquareAndUploadedAfterTheNickname) {
    RegisterFixture f;
    f.ReachAvatar();
    // The shorter side is scaled to 200, so the width becomes 400 * 200 / 300 = 266.67, cut to
    // 266. The full height fits the square, which is why both colours are still found at its top
    // and bottom.
    auto picker = std::make_shared<FixedPicker>(WritePicture(f.harness().dataDir(), 400, 300));
    // The test shares ownership of the picker, so it can read what was asked for afterwards.
    f.M().gallery = picker;
    f.M().Click_From_Gallery();
    EXPECT_EQ(picker->asked, "image/*/1024");
    EXPECT_FALSE(RegisterFixture::Shown("Panel_AVATAR/Panel_Buttons"));
    ASSERT_TRUE(f.M().AvatarSprite.has_value());
    const auto& pixels = f.M().AvatarSprite->pixels;
    // 400x300 scales to 266x200: the square is its left part, and the sprite shows it.
    EXPECT_EQ(pixels.width, 200);
    EXPECT_EQ(pixels.height, 200);
    EXPECT_EQ(pixels.Pixel(0, 0)[0], 255);
    EXPECT_EQ(pixels.Pixel(0, 199)[2], 255);
    EXPECT_EQ(f.M().IMG_PIC->sprite, f.M().AvatarSprite->sprite);
    EXPECT_EQ(engine::render::TextureStore::Size(f.M().IMG_PIC->sprite.texture).x, 200);

    f.Script("REGISTER_PLAYER_NICK", Json{{"scriptData", Json::object()}});
    // The upload address is refused on purpose: the nickname is already stored, so the
    // congratulation panel must stay and the loading panel must go.
    f.Script("UploadUrlRequest", Errors({{"error", "unavailable"}}));
    f.M().Input_NickName->SetText("Ada");
    f.M().Click_Next_AvatarNick();
    ASSERT_TRUE(f.StepUntil([&] { return !f.RequestsFor("UploadUrlRequest").empty() && !f.LoadingShown(); }));
    EXPECT_TRUE(RegisterFixture::Shown("Panel_Congratulation"));

    // The upload-complete message records the ID as the avatar.
    f.Script("REGISTER_PLAYER_IMG_ID", Json{{"scriptData", Json::object()}});
    // The message is pushed by hand, so the step that records the image is tested without a real
    // upload. Its reply is scripted first, because the message sets off the request.
    f.Push(Json{{"@class", "UploadCompleteMessage"}, {"uploadId", "U-1"}});
    ASSERT_TRUE(f.StepUntil([] { return Global::UserImgID == "U-1"; }));
    EXPECT_EQ(f.RequestsFor("REGISTER_PLAYER_IMG_ID").at(0)["attributes"].dump(), R"({"ImageID":"U-1"})");
    EXPECT_EQ(Global::UserSprite, f.M().AvatarSprite->sprite);
    // The loading panel must be gone before the globals are cleared, so that the scene has
    // finished its work with them.
    EXPECT_TRUE(f.StepUntil([&] { return !f.LoadingShown(); }));
    Global::UserImgID = "";
    Global::UserSprite = {};
}

TEST(RegisterSceneTest, TheGalleryButtonOpensTheAppsChooserOverThePicturesFolder) {
    const std::filesystem::path pictures = std::filesystem::path(::testing::TempDir()) / "register-pictures";
    std::filesystem::create_directories(pictures);
    WritePicture(pictures, 400, 300);
    // The folder has to be set before the fixture is built, since the variable is removed right
    // after and the chooser still finds the picture later. Removing it at once keeps it from other
    // tests.
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    RegisterFixture f;
    unsetenv("XDG_PICTURES_DIR");
    f.ReachAvatar();
    // A pointer click would land on the loading panel while that still covers the page.
    ASSERT_TRUE(f.StepUntil([&] { return !f.LoadingShown(); }));
    ASSERT_TRUE(harness::Click(kRoot + "Panel_AVATAR/Panel_Buttons/BTN_Gallery"));
    f.Step(1);
    // The folder holds a single picture, so it must be the first item. A folder left by an earlier
    // run does no harm, as the file is written over.
    ASSERT_EQ(harness::TextOf("Canvas_Gallery/Panel_Gallery/Item_0/Text"), "picked.png");
    ASSERT_TRUE(harness::Click("Canvas_Gallery/Panel_Gallery/Item_0"));
    f.Step(1);
    ASSERT_TRUE(f.M().AvatarSprite.has_value());
    EXPECT_EQ(f.M().IMG_PIC->sprite, f.M().AvatarSprite->sprite);
    std::filesystem::remove_all(pictures);
}

TEST(RegisterSceneTest, TheCameraPageHandsItsPictureBack) {
    RegisterFixture f;
    f.ReachAvatar();
    f.M().Click_From_Camera();
    EXPECT_TRUE(RegisterFixture::Shown("CameraControl"));
    // The shorter side is the width this time: 150 becomes 200 and 300 * 200 / 150 gives 400. The
    // colour change at source row 150 moves to row 200, just where the kept square begins; had the
    // top half been kept, the sampled pixel would be red.
    f.M().GetPictureFromCamera(WritePicture(f.harness().dataDir(), 150, 300));
    EXPECT_FALSE(RegisterFixture::Shown("CameraControl"));
    EXPECT_FALSE(RegisterFixture::Shown("Panel_AVATAR/Panel_Buttons"));
    ASSERT_TRUE(f.M().AvatarSprite.has_value());
    // 150x300 scales to 200x400: the square is its bottom half, all blue.
    EXPECT_EQ(f.M().AvatarSprite->pixels.Pixel(100, 100)[2], 255);
    EXPECT_EQ(f.M().AvatarSprite->pixels.Pixel(100, 100)[0], 0);
}

}  // namespace
