// The home scene against the real server binary: after login the project data and the season
// load and the championship home opens; back on its mode page opens the chooser; a badge
// shows another player's nickname and avatar, which that player uploaded first.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/caches/Player_Item.h"
#include "platform/backend/Requests.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/image/Image.h"
#include "platform/engine/render/TextureStore.h"
#include "platform/engine/ui/Builders.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/web/WebRequest.h"
#include "season/lobby/Season_Home_Manager.h"
#include "tests/support/AppClient.h"

namespace {

namespace harness = engine::ui::harness;
constexpr const char* kPassword = "abc123";

class HomeEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        userId_ = server_.CreatePlayer("08030000001", "Ade", kPassword);
        otherId_ = server_.CreatePlayer("08030000002", "Bola", kPassword);
        ASSERT_FALSE(userId_.empty());
        ASSERT_FALSE(otherId_.empty());
        port_ = server_.Start();
        ASSERT_NE(port_, 0);
        app::AppConfig config;
        config.shell.caFile = server_.CaFile();
        client_.emplace(port_, out_, config);
        engine::web::SetCaFile(server_.CaFile());
    }
    void TearDown() override {
        engine::SceneManager::ClearRegistry();
        engine::web::SetCaFile("");
        server_.Stop();
    }

    // The season itself is the server's; the entry stands in for a registration.
    void EnterSeason(const std::string& playerId) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(server_.DatabasePath().c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO season_players(season_id, player_id, status) SELECT id, ?, 1 FROM seasons WHERE is_current = 1",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, playerId.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    // From the first splash through the login form to the home scene, as the player does.
    void LogInThroughTheWindow() { ASSERT_TRUE(client_->OpenApp() && client_->LogIn("08030000001", kPassword)) << out_.str(); }

    bool StepUntil(const std::function<bool()>& done) { return client_->Until(done); }

    // The other player, on a bare client of the backend library: log in, upload, set avatar.
    std::string UploadAvatarForOther() {
        backend::Settings settings;
        settings.port = port_;
        settings.caFile = server_.CaFile();
        backend::Client other(settings);
        other.Start();
        auto wait = [&](const std::function<bool()>& done) { return StepUntil([&] { other.Poll(); return done(); }); };
        bool loggedIn = false;
        backend::AuthenticationRequest(other)
            .SetUserName("08030000002")
            .SetPassword(kPassword)
            .SetScriptData({{"action", "authenticationRequest"}, {"device_id", "dev-2"}, {"version", Global::VERSION}, {"push_token", ""}})
            .Send([&](const backend::Reply& reply) { loggedIn = !reply.HasErrors(); });
        EXPECT_TRUE(wait([&] { return loggedIn; }));
        std::string uploadUrl;
        backend::UploadUrlRequest(other).Send([&](const backend::Reply& r) { uploadUrl = r.GetFields().GetString("url").value_or("-"); });
        EXPECT_TRUE(wait([&] { return !uploadUrl.empty(); }));

        engine::image::Image picture(60, 40);
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) picture.rgba[i] = 200, picture.rgba[i + 3] = 255;
        auto png = engine::image::EncodePng(picture);
        std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.png\"\r\nContent-Type: image/png\r\n\r\n" +
                           std::string(png.begin(), png.end()) + "\r\n--XyZ--\r\n";
        std::optional<engine::web::Response> posted;
        engine::web::WebRequest::Post(uploadUrl, body, "multipart/form-data; boundary=XyZ").Send([&](const engine::web::Response& r) { posted = r; });
        EXPECT_TRUE(wait([&] { return posted.has_value(); }));
        std::string imageId = nlohmann::json::parse(posted->Text()).value("uploadId", "");
        bool set = false;
        backend::LogEventRequest(other).SetEventKey("REGISTER_PLAYER_IMG_ID").SetEventAttribute("ImageID", imageId).Send([&](const backend::Reply& r) {
            set = !r.HasErrors();
        });
        EXPECT_TRUE(wait([&] { return set; }));
        return imageId;
    }

    // Shared: the test enters a player in the season straight in the database.
    test_support::ServerProcess server_{{}, {"--shared-database", "true"}};
    std::ostringstream out_;
    std::optional<test_support::AppClient> client_;
    std::uint16_t port_ = 0;
    std::string userId_, otherId_;
};

TEST_F(HomeEndToEndTest, LoginReachesTheChampionshipHomeTheChooserAndABadgeOfAnotherPlayer) {
    EnterSeason(userId_);
    const std::string imageId = UploadAvatarForOther();
    ASSERT_FALSE(imageId.empty());
    engine::PlayerPrefs::SetInt("SEASON_HELP", 1);

    ASSERT_NO_FATAL_FAILURE(LogInThroughTheWindow());

    // The season loads and the championship home opens on its mode page.
    ASSERT_TRUE(StepUntil([] { return harness::FindByPath("Canvas_Competition") && harness::FindByPath("Canvas_Competition")->activeSelf(); }));
    EXPECT_EQ(Global::GameMode, GAME_MODE::CHAMPIONSHIP);
    EXPECT_EQ(Global::SeasonID, "SEASON-1");
    EXPECT_EQ(Global::StatusInSeason, 1);
    EXPECT_TRUE(Global::IsEnableNormalMode);
    EXPECT_EQ(Season_Home_Manager::Instance->currentPage, Season_Home_Manager::PAGES::MODE);
    ASSERT_TRUE(StepUntil([] { return Global::TempleteChatItems.size() == 7 && Global::TempleteChatItems[2] == "How Far"; }))
        << "the server's project data";

    // Back on the mode page: the chooser, which stays after its own season load.
    ASSERT_TRUE(StepUntil([] { return !CommonCanvasManager::Instance->IsLoadingShown(); }));
    ASSERT_TRUE(harness::Click("Canvas_Competition/Panel_Bottom/BTN_Back"));
    EXPECT_TRUE(harness::FindByPath("Canvas_Mode")->activeSelf());
    ASSERT_TRUE(StepUntil([] { return harness::FindByPath("Canvas_Mode/Panel_Main/BTN_Competition/Season_On")->activeSelf(); }));
    EXPECT_TRUE(harness::FindByPath("Canvas_Mode")->activeSelf());

    // A badge of the other player fills in from the caches.
    auto& badgeObject = engine::ui::MakePassThroughPanel(*harness::FindByPath("Canvas_Mode"), "Badge", engine::ui::Centre(120, 160, 0, -300));
    auto& badge = badgeObject.AddComponent<Player_Item>();
    badge.IMG_Pic = engine::ui::CreateImage(badgeObject, "IMG_Pic", engine::ui::Centre(100, 100)).GetComponent<engine::ui::Image>();
    badge.TXT_Name = engine::ui::CreateText(badgeObject, "TXT_Name", engine::ui::Centre(120, 30, 0, -70)).GetComponent<engine::ui::Text>();
    client_->Frames(1);
    badge.SetPlayer(otherId_);
    ASSERT_TRUE(StepUntil([&] { return badge.IMG_Pic->sprite.texture == "avatar/" + imageId; }));
    EXPECT_EQ(badge.TXT_Name->text, "Bola");
    auto size = engine::render::TextureStore::Size("avatar/" + imageId);
    EXPECT_EQ(size.x, 40);
    EXPECT_EQ(size.y, 40);
}

// A player made by the operator has no season entry: the first visit opens the chooser,
// whose normal button leads to the normal home and its games.
TEST_F(HomeEndToEndTest, APlayerWithoutASeasonEntryReachesTheChooserAndTheNormalGames) {
    ASSERT_NO_FATAL_FAILURE(LogInThroughTheWindow());
    ASSERT_TRUE(StepUntil([] { return harness::FindByPath("Canvas_Mode") && harness::FindByPath("Canvas_Mode")->activeSelf(); }));
    EXPECT_EQ(Global::StatusInSeason, 0);
    ASSERT_TRUE(StepUntil([] { return !CommonCanvasManager::Instance->IsLoadingShown(); }));
    ASSERT_TRUE(harness::Click("Canvas_Mode/Panel_Main/BTN_Normal"));
    client_->Frames(1);
    ASSERT_TRUE(harness::Click("Canvas_Normal/Panel_Mode/BTN_Games"));
    client_->Frames(1);
    EXPECT_TRUE(harness::FindByPath("Canvas_Normal/Panel_Games")->activeInHierarchy());
    EXPECT_TRUE(harness::FindByPath("Canvas_Normal/Panel_Games/BTN_Whot")->activeInHierarchy());
    EXPECT_EQ(Global::GameMode, GAME_MODE::NORMAL);
}

}  // namespace
