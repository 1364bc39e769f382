/*
 * Runs the name and avatar caches against a scripted backend and a local HTTP server. A player ID
 * leads to a record with a name and an image ID; an image ID leads to a download address and then
 * to a picture that is cropped and stored as a texture. A badge joins the two by following its
 * player ID through both caches. The fixture notes each ID the backend is asked for, in order, so
 * the tests can check the order of look-ups and that none is repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/caches/CacheObjects.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"
#include "core/caches/Player_Item.h"
#include "platform/engine/image/Image.h"
#include "platform/engine/render/TextureStore.h"
#include "platform/engine/ui/Builders.h"
#include "tests/platform/engine/web/TestHttpServer.h"
#include "tests/support/ShellFixture.h"

namespace {

using protocol::Json;
using engine::render::TextureStore;

std::string Png(int w, int h) {
    auto bytes = engine::image::EncodePng(engine::image::Image(w, h));
    return {bytes.begin(), bytes.end()};
}

// The shell test bed with the caches, a scripted answer per player ID and per upload ID, and
// an HTTP server for the downloads.
class CachesTest : public ::testing::Test {
protected:
    // The hook polls io in each frame's early update, so the HTTP server works while a test steps
    // frames.
    CachesTest() : http(io), pollHttp(engine::FramePhase::EarlyUpdate, [this] { io.poll(); }) {
        // The texture store is static, so pictures from an earlier test are cleared first.
        TextureStore::Clear();
        // The answers are in place before the caches exist, so even their first request gets a
        // reply.
        shell.server().OnRequest([this](backend::testing::FakeServer& s, std::size_t c, const Json& r) { Answer(s, c, r); });
        AddCacheObjects();
        shell.Step();
    }

    void Answer(backend::testing::FakeServer& server, std::size_t connection, const Json& request) {
        if (request.value("eventKey", "") == "LOAD_DATA_PLAYER") {
            std::string id = request["attributes"]["Player_ID"];
            asked.push_back(id);
            if (silent) return;
            // The request is already counted, so the first two fail and the third succeeds. The
            // count covers all IDs, so an ID of this kind must be the first one a test looks up.
            if (id.starts_with("err") && asked.size() < 3) return server.Reply(connection, request, {{"error", {{"DETAILS", "busy"}}}});
            // An unknown player gets a normal reply without PlayerData, not an error, and the
            // cache has to tell the two apart.
            if (id.starts_with("unknown")) return server.Reply(connection, request, {{"scriptData", Json::object()}});
            Json record{{"PlayerID", id}, {"NickName", "Nick " + id}, {"ImageID", "img-" + id}, {"TotalWinning", 5}};
            return server.Reply(connection, request, {{"scriptData", {{"PlayerData", record}}}});
        }
        if (request.value("@class", "") == "DownloadUrlRequest") {
            std::string id = request["uploadId"];
            uploads.push_back(id);
            // The reply has no url, so the download fails before it reaches the HTTP server.
            if (id.starts_with("gone")) return server.Reply(connection, request, {{"error", {{"uploadId", "INVALID"}}}});
            return server.Reply(connection, request, {{"url", http.Url("/download/" + id)}});
        }
    }

    DownloadPlayerInfoManager& names() { return *DownloadPlayerInfoManager::Instance; }
    DownloadTextureManager& avatars() { return *DownloadTextureManager::Instance; }
    bool Until(const std::function<bool()>& done) { return shell.StepUntil(done, 3000); }

    shell::testing::ShellFixture shell;
    // The order of these members matters: http is built on io, and pollHttp comes after both so
    // that it is destroyed before them and no frame polls a dead context.
    boost::asio::io_context io;
    web_test::TestHttpServer http;
    engine::FrameHook pollHttp;
    std::vector<std::string> asked, uploads;
    bool silent = false;
};

TEST_F(CachesTest, NamesAreLookedUpOneAtATimeNewestFirstAndKeptForTheRun) {
    names().Insert_PlayerID("");
    EXPECT_TRUE(names().PlayerIDList.empty());
    for (int i = 0; i < 10; ++i) names().Insert_PlayerID("P" + std::to_string(i));
    names().Insert_PlayerID("P3");  // already known: moves to the front, not listed twice
    EXPECT_EQ(names().PlayerIDList.size(), 10u);
    EXPECT_EQ(names().PlayerIDList.front(), "P3");
    shell.harness().StepSeconds(0.1);
    EXPECT_TRUE(asked.empty()) << "the first look-up waits 0.15 seconds";
    ASSERT_TRUE(Until([&] { return names().PlayerInfoDic.size() == 10; }));
    // Each insert goes to the front, so P9 leads after the loop. P3 then moves ahead of it and is
    // missing from its old place between P4 and P2.
    EXPECT_EQ(asked, (std::vector<std::string>{"P3", "P9", "P8", "P7", "P6", "P5", "P4", "P2", "P1", "P0"}));
    // Entry 0 is the nickname and entry 1 the image ID.
    EXPECT_EQ(names().PlayerInfoDic["P9"][0], "Nick P9");
    EXPECT_EQ(names().PlayerInfoDic["P9"][1], "img-P9");

    names().Insert_PlayerID("P5");
    // Half a second is well over the 0.15 s wait before a look-up, so a repeated request would
    // have shown.
    shell.harness().StepSeconds(0.5);
    EXPECT_EQ(asked.size(), 10u) << "a loaded ID is not asked for again";
}

TEST_F(CachesTest, AnErrorIsRetriedAndAnUnknownPlayerIsDroppedUntilAskedAgain) {
    names().Insert_PlayerID("err-1");
    ASSERT_TRUE(Until([&] { return names().IsLoaded("err-1"); }));
    EXPECT_EQ(asked, (std::vector<std::string>{"err-1", "err-1", "err-1"}));

    names().Insert_PlayerID("unknown-1");
    // Three requests came from err-1, so the fourth is for the unknown player. The ID is dropped
    // only once the reply is in, hence the second wait.
    ASSERT_TRUE(Until([&] { return asked.size() == 4; }));
    ASSERT_TRUE(Until([&] { return !names().IsKnown("unknown-1"); }));
    shell.harness().StepSeconds(0.5);
    EXPECT_EQ(asked.size(), 4u) << "no retry for a player the server does not know";
    // Details that are already at hand go straight into the cache and count as known at once, with
    // no frame stepped.
    names().Add_PlayerInfo("L1", "Leader", "img-L1");
    EXPECT_TRUE(names().IsKnown("L1"));
    EXPECT_EQ(names().PlayerInfoDic["L1"][0], "Leader");
}

TEST_F(CachesTest, AvatarsAreCutToTheirCentredSquareAndTinyOnesAreDropped) {
    // Both large pictures have a short side of 200, so both become 200 x 200. The last would give
    // a square of 9, which is too small, while the 20 x 20 picture in the next test is accepted.
    http.Serve("/download/wide", Png(300, 200));
    http.Serve("/download/tall", Png(200, 300));
    http.Serve("/download/thin", Png(9, 400));
    avatars().Insert_ImageID("");
    EXPECT_TRUE(avatars().ImageIDList.empty());
    for (const char* id : {"wide", "tall", "thin"}) avatars().Insert_ImageID(id);
    // The thin picture leaves no texture to wait for, so its end shows only when LoadingIDList is
    // empty.
    ASSERT_TRUE(Until([&] { return avatars().Has("wide") && avatars().Has("tall") && avatars().LoadingIDList.empty(); }));
    // The first insert looks up at once; the others wait for it and then go newest first.
    EXPECT_EQ(uploads, (std::vector<std::string>{"wide", "thin", "tall"}));
    for (const char* id : {"wide", "tall"}) {
        EXPECT_EQ(TextureStore::Size(DownloadTextureManager::TextureName(id)).x, 200);
        EXPECT_EQ(TextureStore::Size(DownloadTextureManager::TextureName(id)).y, 200);
        EXPECT_EQ(avatars().ImageDic[id].texture, "avatar/" + std::string(id));
    }
    EXPECT_FALSE(avatars().Has("thin"));
    EXPECT_FALSE(avatars().IsAsked("thin")) << "dropped, so the next poll asks again";
}

TEST_F(CachesTest, AFailedDownloadIsNotTriedAgainAndADeviceCopyServesTheNextRun) {
    http.Serve("/download/ok", Png(20, 20));
    avatars().Insert_ImageID("gone-1");  // no address: its download fails
    avatars().Insert_ImageID("missing");  // the server answers 404
    avatars().Insert_ImageID("ok");
    // Two requests cover the 404 and the good picture. The ID without an address makes none.
    ASSERT_TRUE(Until([&] { return avatars().Has("ok") && http.requests >= 2; }));
    shell.harness().StepSeconds(0.2);
    EXPECT_EQ(uploads.size(), 3u);
    // Failed IDs stay in this list, unlike the picture that was too small, which is taken off it
    // and may be asked for again.
    EXPECT_EQ(avatars().LoadingIDList, (std::vector<std::string>{"gone-1", "missing"}));
    avatars().Insert_ImageID("missing");
    shell.harness().StepSeconds(0.2);
    EXPECT_EQ(uploads.size(), 3u) << "a failed download is not retried this run";

    const int downloads = http.requests;
    // Clears what the cache holds in memory, as a new run would, but leaves the copy on the
    // device. The look-ups therefore rise to four while the HTTP count stays the same.
    avatars().Format_Values();
    avatars().Insert_ImageID("ok");
    ASSERT_TRUE(Until([&] { return avatars().Has("ok"); }));
    EXPECT_EQ(uploads.size(), 4u) << "the address is looked up again";
    EXPECT_EQ(http.requests, downloads) << "the bytes come from the device's copy";
}

TEST_F(CachesTest, TheBadgeFillsInNameAndPictureAndSkipsEmptySeatsAndBots) {
    http.Serve("/download/img-P1", Png(40, 30));
    auto& canvas = engine::ui::CreateCanvas("Canvas");
    auto makeBadge = [&](const std::string& name) -> Player_Item& {
        auto& object = engine::ui::MakePassThroughPanel(canvas, name);
        auto& badge = object.AddComponent<Player_Item>();
        object.AddComponent<engine::ui::CanvasGroup>();
        // The parts are wired by hand, before the step below gives the badge its first frame.
        badge.IMG_Pic = engine::ui::CreateImage(object, "IMG_Pic", engine::ui::Centre(50, 50)).GetComponent<engine::ui::Image>();
        badge.TXT_Name = engine::ui::CreateText(object, "TXT_Name", engine::ui::Centre(50, 20)).GetComponent<engine::ui::Text>();
        badge.DefaultSprite.texture = "default_avatar";
        return badge;
    };
    Player_Item& player = makeBadge("Player");
    Player_Item& empty = makeBadge("Empty");
    std::vector<Player_Item*> skipped = {&makeBadge("No"), &makeBadge("Bot")};
    shell.Step();
    player.SetPlayer("P1");
    empty.SetPlayer("");
    skipped[0]->SetPlayer("No");
    skipped[1]->SetPlayer("WHOT_BoT_2");
    // Right after binding, a real player still has the default picture. Only the empty seat is
    // dimmed, to 0.1.
    EXPECT_EQ(player.IMG_Pic->sprite.texture, "default_avatar");
    EXPECT_FLOAT_EQ(empty.GetComponent<engine::ui::CanvasGroup>()->alpha, 0.1f);
    EXPECT_FLOAT_EQ(player.GetComponent<engine::ui::CanvasGroup>()->alpha, 1.0f);

    // P1's record names img-P1, which is then downloaded and stored as avatar/img-P1. The picture
    // comes last in that chain, so the name can be checked once it shows.
    ASSERT_TRUE(Until([&] { return player.IMG_Pic->sprite.texture == "avatar/img-P1"; }));
    EXPECT_EQ(player.TXT_Name->text, "Nick P1");
    EXPECT_EQ(asked, std::vector<std::string>{"P1"}) << "no look-up for \"\", \"no\" or a bot";
    for (Player_Item* badge : skipped) {
        EXPECT_EQ(badge->IMG_Pic->sprite.texture, "default_avatar");
        EXPECT_EQ(badge->TXT_Name->text, "");
    }
    // The old name and picture must go at once, or the seat would show P1 as P2 until the new
    // record arrived.
    player.SetPlayer("P2");
    EXPECT_EQ(player.TXT_Name->text, "") << "rebinding shows the default again";
    EXPECT_EQ(player.IMG_Pic->sprite.texture, "default_avatar");
}

TEST(BadgeSkipTest, EmptyNoAndBotInAnyCase) {
    // "no" has to be the whole ID, but "bot" counts anywhere in it: xbotx is skipped and nobody is
    // not.
    for (const char* id : {"", "no", "NO", "No", "LUDO_BOT_1", "xbotx", "Bot"}) EXPECT_TRUE(IsBadgeSkipped(id)) << id;
    for (const char* id : {"P-1", "nobody", "b0t", "n"}) EXPECT_FALSE(IsBadgeSkipped(id)) << id;
}

}  // namespace
