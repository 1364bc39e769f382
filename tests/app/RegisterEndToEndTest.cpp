// Registration against the real server binary on loopback: the OTP read from the server's SMS
// outbox, the account, the nickname and an uploaded avatar, ending in the login scene.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Scenes.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/ResgisterManager.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Scene.h"
#include "platform/engine/image/Image.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/web/WebRequest.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/StepUntil.h"

namespace {

namespace harness = engine::ui::harness;
// The form, the outbox search and the database query all use this number, and the last two match
// it exactly as written here.
constexpr const char* kPhone = "08035550101";

class RegisterEndToEndTest : public ::testing::Test {
protected:
    // The server starts first, because its port and certificate file go into the config the scenes
    // are registered with. A fatal failure here skips the test body, but gtest still runs
    // TearDown.
    void SetUp() override {
        app::AppConfig config;
        config.shell.serverPort = server_.Start();
        ASSERT_NE(config.shell.serverPort, 0);
        config.shell.caFile = server_.CaFile();
        engine::web::SetCaFile(server_.CaFile());
        app::RegisterScenes(config);
    }
    // The scene registry and the certificate path belong to the process and not to the fixture, so
    // they are cleared for the tests that run after this one.
    void TearDown() override {
        engine::SceneManager::ClearRegistry();
        engine::web::SetCaFile("");
        server_.Stop();
    }

    // The limit counts frames, not time. The replies come from another process, so the helper is
    // also given the yield setting meant for such waits.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 4000) {
        return test_support::StepUntil(harness_, done, maxFrames, test_support::kOtherProcessYield);
    }
    // A panel that does not exist counts as not shown, and one that is active under a hidden
    // parent does too.
    static bool Shown(const std::string& panel) {
        auto* object = harness::FindByPath("Canvas_Register/" + panel);
        return object && object->activeInHierarchy();
    }
    static bool Idle() { return Global::IsOnline && !CommonCanvasManager::Instance->IsLoadingShown(); }

    // The code of the last SMS the server wrote to its outbox for the phone.
    std::string LastCode() const {
        std::ifstream in(server_.DataDir() / "sms-outbox.txt");
        std::string line, code;
        while (std::getline(in, line)) {
            auto sms = nlohmann::json::parse(line);
            std::string text = sms.value("text", "");
            // Later lines overwrite earlier ones, so the newest message for the phone wins. The
            // code is the last six characters of the text; shorter texts are passed over. With no
            // outbox or no match the result stays empty, which the caller's length check catches.
            if (sms.value("phone", "") == kPhone && text.size() >= 6) code = text.substr(text.size() - 6);
        }
        return code;
    }

    // Reads the stored nickname and image ID through a read-only connection while the server is
    // still running. Without a matching row both strings come back empty.
    std::pair<std::string, std::string> Record() const {
        sqlite3* db = nullptr;
        std::pair<std::string, std::string> out;
        if (sqlite3_open_v2(server_.DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT nick_name, image_id FROM players WHERE phone = ?", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, kPhone, -1, SQLITE_TRANSIENT);
            auto text = [st](int column) {
                auto* value = sqlite3_column_text(st, column);
                // SQLite returns a null pointer for a NULL column, and a std::string must not be
                // built from one. The text is copied because SQLite frees it when the statement is
                // finalized.
                return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
            };
            if (sqlite3_step(st) == SQLITE_ROW) out = {text(0), text(1)};
            sqlite3_finalize(st);
        }
        // Also runs after a failed open, since SQLite usually hands out a handle even then, and
        // closing a null one does nothing.
        sqlite3_close(db);
        return out;
    }

    std::string WritePicture() const {
        engine::image::Image picture(240, 320);
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) picture.rgba[i + 1] = 180, picture.rgba[i + 3] = 255;
        auto png = engine::image::EncodePng(picture);
        std::string path = (harness_.dataDir() / "camera.png").string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return path;
    }

    // Must stay declared before the server, whose folder is made from this harness's data
    // directory. Members are destroyed in reverse order, so the server goes first.
    engine::testing::Harness harness_;
    // Shared: the test reads the stored nickname and avatar.
    test_support::ServerProcess server_{harness_.dataDir() / "server", {"--shared-database", "true"}};
};

TEST_F(RegisterEndToEndTest, ANewPlayerRegistersChoosesANicknameAndUploadsAnAvatar) {
    auto scene = [] { return engine::SceneManager::ActiveSceneName(); };
    harness_.LoadScene("1_Splash_Logo");
    ASSERT_TRUE(StepUntil([&] { return scene() == "3_Login&Register"; }));
    ASSERT_TRUE(StepUntil(Idle));
    ASSERT_TRUE(harness::Click("Canvas_Intro/BTN_Register"));
    ASSERT_TRUE(StepUntil([&] { return scene() == "5_Register"; }));
    ASSERT_TRUE(StepUntil(Idle));

    auto& m = *ResgisterManager::Instance;
    m.Input_FirstName->SetText("Ada");
    m.Input_LastName->SetText("Obi");
    m.Input_PhoneNumber->SetText(kPhone);
    // The label is written directly, without the date lists.
    m.TXT_DOB->text = "14/03/1990";
    m.Drop_Sex->SetValue(2);
    m.Input_Password->SetText("abc123");
    m.Input_ConfirmPassword->SetText("abc123");
    m.Input_Email->SetText("ada@example.com");
    // The Next button is enabled by the scene's update, so one frame has to pass between filling
    // the form and clicking it.
    harness_.StepFrames(1);
    ASSERT_TRUE(harness::Click("Canvas_Register/Panel_Register/BTN_Next"));
    ASSERT_TRUE(Shown("Panel_Referral"));
    ASSERT_TRUE(harness::Click("Canvas_Register/Panel_Referral/BTN_Next"));
    ASSERT_TRUE(StepUntil([] { return Shown("Panel_OTP") && Idle(); }));

    // Read only once the OTP panel is up: the panel follows the server's reply to the request that
    // sends the code.
    const std::string code = LastCode();
    ASSERT_EQ(code.size(), 6u);
    m.Input_OTP->SetText(code);
    ASSERT_TRUE(harness::Click("Canvas_Register/Panel_OTP/BTN_Next"));
    ASSERT_TRUE(StepUntil([] { return Shown("Panel_AVATAR") && Idle(); }));

    m.Click_From_Camera();
    // The picture is handed over by a direct call, so the test needs no camera.
    m.GetPictureFromCamera(WritePicture());
    ASSERT_TRUE(m.AvatarSprite.has_value());
    m.Input_NickName->SetText("AdaO");
    ASSERT_TRUE(harness::Click("Canvas_Register/Panel_AVATAR/BTN_Next"));
    ASSERT_TRUE(StepUntil([] { return Shown("Panel_Congratulation"); }));
    // The upload runs on after the congratulation panel appears. The image ID is set at its end,
    // and the database check below compares against it.
    ASSERT_TRUE(StepUntil([] { return !Global::UserImgID.empty() && Idle(); }));

    ASSERT_TRUE(harness::Click("Canvas_Register/Panel_Congratulation/BTN_Next"));
    ASSERT_TRUE(harness::Click("Canvas_Register/Panel_Complete/BTN_Next"));
    ASSERT_TRUE(StepUntil([&] { return scene() == "4_Login"; }));
    EXPECT_EQ(Record(), std::make_pair(std::string("AdaO"), Global::UserImgID));
    // Cleared for later tests, where a wait for a filled image ID would otherwise end at once.
    Global::UserImgID = "";
    Global::UserSprite = {};
}

}  // namespace
