// The bot administration scene against the real server in process: the first page of bots,
// loading on from the last one shown, creating a bot, the name rules, a bot's picture from the
// gallery, and the scene closing the app for a player who is not an administrator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "account/UploadBotImage.h"
#include "core/Global.h"
#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"
#include "tests/account/AccountPageFixture.h"

namespace {

namespace harness = engine::ui::harness;
namespace ui = engine::ui;
constexpr const char* kAdmin = "08099990000";

class FixedPicker final : public PicturePicker {
public:
    std::string path;
    void PickImage(const std::string&, int, std::function<void(const std::string&)> done) override { done(path); }
};

class BotAdmin : public account_testing::AccountPageFixture {
protected:
    void SetUp() override {
        config.account.adminPhones = {kAdmin};
        AppServerFixture::SetUp();
    }

    // The administration scene opened by the player `phone`, with bots bot0001 to bot0003.
    void Open(const std::string& phone) {
        backend::Client& admin = LoggedIn(kAdmin);
        for (const char* bot : {"bot0002", "bot0001", "bot0003"})
            EXPECT_FALSE(Event(admin, "BOT_CREATE_PLAYER", {{"botID", bot}}).HasErrors());
        app::AppConfig app;
        app.adminPhones = {kAdmin};
        app.gallery = picker;
        RegisterApp(app);
        BootShell();
        if (phone != kAdmin) LoggedIn(phone);
        ASSERT_FALSE(LogInTheApp(phone).HasErrors());
        Global::UserPhone = phone;
        harness.LoadScene("UploadBotImage");
    }
    static UploadBotImage& Page() { return *harness::FindByPath("Canvas_Admin")->GetComponent<UploadBotImage>(); }
    static std::string Name() { return harness::FindByPath("Canvas_Admin/Input_LastBot")->GetComponent<ui::InputField>()->text(); }
    bool Press(const char* button, const std::string& name) {
        if (!StepUntil([] { return !LoadingShown(); })) return false;
        harness::FindByPath("Canvas_Admin/Input_LastBot")->GetComponent<ui::InputField>()->SetText(name);
        const bool clicked = harness::Click(std::string("Canvas_Admin/") + button);
        harness.StepFrames(1);
        return clicked && StepUntil([] { return !LoadingShown(); });
    }

    std::shared_ptr<FixedPicker> picker = std::make_shared<FixedPicker>();
};

TEST_F(BotAdmin, AnAdministratorListsCreatesAndPicturesBots) {
    Open(kAdmin);
    ASSERT_TRUE(StepUntil([] { return Page().BotPhoneList.size() == 3; }));
    EXPECT_EQ(Page().BotPhoneList, (std::vector<std::string>{"bot0001", "bot0002", "bot0003"}));
    EXPECT_EQ(Name(), "bot0003") << "ready to load the next page";
    EXPECT_EQ(harness::TextOf("Canvas_Admin/Panel_Content/BotItem/TXT_Bot"), "bot0001/bot0001");

    // Name rules: load takes anything with "bot", create and picture only botXXXX.
    struct Case { const char* button; const char* name; const char* notice; } refused[] = {
        {"BTN_CREATE", "bot12", "Please Input botXXXX style!"},
        {"BTN_Gallery", "bot12", "Please Input botXXXX style!"},
        {"BTN_LOAD", "xyz0001", "Please Input botXXXX style!"},
        {"BTN_CREATE", "bot0002", "Bot Exist"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.button) + " " + c.name);
        ASSERT_TRUE(Press(c.button, c.name));
        EXPECT_EQ(CommonCanvasManager::Instance->NotificationText(), c.notice);
    }
    ASSERT_TRUE(Press("BTN_LOAD", "bot0001"));
    ASSERT_TRUE(StepUntil([] { return Page().BotPhoneList == std::vector<std::string>{"bot0002", "bot0003"}; }));

    ASSERT_TRUE(Press("BTN_CREATE", "bot0004"));
    ASSERT_TRUE(StepUntil([] { return !Page().BotPhoneList.empty() && Page().BotPhoneList.back() == "bot0004"; }));

    // A picture for bot0004: uploaded, given to the bot, and its row turns green.
    engine::image::Image picture(240, 240);
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) picture.rgba[i + 1] = picture.rgba[i + 3] = 255;
    const auto png = engine::image::EncodePng(picture);
    picker->path = (harness.dataDir() / "bot.png").string();
    std::ofstream(picker->path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    ASSERT_TRUE(Press("BTN_Gallery", "bot0004"));
    // bot0004 was the first of its page, so the list starts again from the beginning.
    ASSERT_TRUE(StepUntil([] {
        const auto& p = Page();
        return p.BotPhoneList.size() == 4 && p.BotPhoneList.back() == "bot0004" && !p.BotImageIDList.back().empty();
    }));
    EXPECT_TRUE(Page().BotImageIDList.front().empty());
    Page().click_item(Page().BotIDList.back());
    EXPECT_FALSE(Page().BTN_Gallery->interactable) << "a bot with a picture keeps it";
    EXPECT_FALSE(engine::Application::IsQuitting());
}

TEST_F(BotAdmin, ThePageEndsTheAppForAPlayerWhoIsNotAnAdministrator) {
    Open("08011110001");
    harness.StepFrames(5);
    EXPECT_TRUE(engine::Application::IsQuitting());
    EXPECT_TRUE(Page().BotPhoneList.empty());
}

}  // namespace
