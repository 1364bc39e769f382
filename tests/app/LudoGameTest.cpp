// "LUDO_Game" in practice: reached from the match flow's hand-off, played through the UI
// harness, and drawn off-screen.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/Global.h"
#include "games/ludo/Ludo_GameManager.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"
#include "games/ludo/table/LudoGameController.h"
#include "games/ludo/table/Ludo_GameRealTimeManager.h"
#include "games/ludo/wire/LudoWire.h"
#include "games/ludo/table/LudoTableView.h"
#include "match/ingame/ChatLine.h"
#include "match/contexts/Global_Ludo.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/app/AppFixture.h"

namespace {

namespace harness = engine::ui::harness;
using LUDO::LudoGameController;

// Puts a Ludo table on screen without a server and checks it by clicking UI paths, reading the
// controller and sampling drawn pixels. The constructor writes the line-up into the process-wide
// globals, resets the game manager and then enters the scene, so the table is built from those
// globals. Tests reach the running game through the controller singleton and address widgets by
// seat number. The online test does without this fixture: it writes its own line-up, feeds a
// snapshot to the real-time manager and fills the name and picture caches by hand.
struct LudoPractice : AppFixture {
    explicit LudoPractice(int players) {
        Global::UserId = "me";
        Global::UserName = "Ade";
        Global::IsMultiMode = false;
        Global::MaxPlayers = players;
        Global::PlayerIdList = {};
        Global::PlayerNameList = {};
        // The loop stops one short of the table size and leaves the last seat to the user. For two
        // players it yields IDs {"_BOT0", "me"} and names {"BOT1", "Ade"}: bot IDs count from 0
        // and bot names from 1, which the turn text check below relies on.
        for (int i = 0; i + 1 < players; ++i) {
            Global::PlayerIdList.push_back("_BOT" + std::to_string(i));
            Global::PlayerNameList.push_back("BOT" + std::to_string(i + 1));
        }
        Global::PlayerIdList.push_back("me");
        Global::PlayerNameList.push_back("Ade");
        LUDO::Ludo_GameManager::Instance().resetAllData();
        Enter("LUDO_Game");
        Step(2);
    }
    // Dereferences the singleton unchecked, so call it only once the Ludo scene has been entered.
    static LudoGameController& Table() { return *LudoGameController::Instance; }
    // Puts the seat number in place of the first '#': seat 1 with "Dice#/BTN_Roll" ends in
    // "Dice1/BTN_Roll". The '#' is required. Without one, find gives npos, npos + 1 wraps to 0,
    // and the text would appear twice around the number.
    static std::string Seat(int seat, const std::string& rest) {
        return "Canvas_GamePlay/Layer_GamePlay/Ludo_Table/" + rest.substr(0, rest.find('#')) + std::to_string(seat) +
               rest.substr(rest.find('#') + 1);
    }
};

TEST(LudoGameTest, APracticeTableIsPlayedThroughTheHarness) {
    LudoPractice f(2);
    auto& table = LudoPractice::Table();
    EXPECT_EQ(table.SeatOrder(), (std::vector<std::string>{"_BOT0", "me"}));
    EXPECT_EQ(table.myIndex(), 1);
    const std::string roll = LudoPractice::Seat(1, "Dice#/BTN_Roll");
    EXPECT_FALSE(harness::CanReach(roll)) << "nobody rolls before the start";
    // The bot plays its turn by itself; the user's dice then wait for a tap.
    EXPECT_TRUE(f.StepUntil([&] { return table.IsMyTurn() && table.stage() == LudoGameController::Stage::WaitingForRoll; }, 60 * 30));
    ASSERT_TRUE(harness::Click(roll));
    // Checked with no step in between, so the tap itself has to move the stage on.
    EXPECT_NE(table.stage(), LudoGameController::Stage::WaitingForRoll);
    f.Step(60);
    // A lit seed, when the roll brought one, is tapped like a person would.
    for (int seed = 0; seed < 4; ++seed) {
        // The roll is not fixed, so there may be no lit seed; the loop then ends without tapping
        // anything.
        if (!table.IsLit(1, seed)) continue;
        const std::string path = LudoPractice::Seat(1, "Seed_#_" + std::to_string(seed));
        ASSERT_TRUE(harness::Click(path));
        // The step panel is answered only if it can be reached. Both routes must end in the Moving
        // stage checked below.
        if (harness::CanReach("Canvas_GamePlay/Layer_GamePlay/Ludo_Table/Panel_Step/BTN_STEP1")) {
            ASSERT_TRUE(harness::Click("Canvas_GamePlay/Layer_GamePlay/Ludo_Table/Panel_Step/BTN_STEP1"));
        }
        EXPECT_EQ(table.stage(), LudoGameController::Stage::Moving);
        break;
    }
}

TEST(LudoGameTest, OffScreenRenderShowsEveryColoursSeedsTheDiceAndWhoseTurn) {
    LudoPractice f(4);
    auto& table = LudoPractice::Table();
    auto renderer = engine::render::Renderer::CreateOffscreen(1280, 720);
    ASSERT_TRUE(f.StepUntil([&] { return table.stage() != LudoGameController::Stage::NotStarted; }, 60 * 5));
    // Let the first bot roll so that faces show.
    f.StepUntil([&] { return table.Faces().first > 0; }, 60 * 5);
    renderer->RenderFrame();
    // With the variable unset no picture is written, and the pixel checks run either way.
    if (const char* dump = std::getenv("TARMOLIN_RENDER_DUMP")) renderer->Capture(std::string(dump) + "/LudoPractice.png");
    const engine::render::Picture picture = renderer->Capture();
    // A seed of every colour, in its seat colour (sampled in the white of the seed's ring).
    const std::uint32_t colours[] = {0xF7CA05FFu, 0x006839FFu, 0x8F030DFFu, 0x2C3991FFu};
    // Samples a point given as fractions of the object's world rectangle: x 100, width 50 and fx
    // 0.8 read column 140. A missing object records a failure and yields 0, which matches none of
    // the expected colours, so the test carries on without a null dereference.
    auto pixelOf = [&](const std::string& path, float fx, float fy) {
        auto* object = harness::FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        if (!object) return 0u;
        const engine::ui::Rect r = object->GetComponent<engine::ui::RectTransform>()->WorldRect();
        return picture.At(static_cast<int>(r.x + r.width * fx), static_cast<int>(r.y + r.height * fy));
    };
    for (int seat = 0; seat < 4; ++seat) {
        // The seat's colour comes from the game state, since seat number and colour need not
        // agree. Its enum value indexes the array above, so the two orders must stay in step.
        const auto colour = table.State().players[static_cast<std::size_t>(seat)].colour;
        EXPECT_EQ(pixelOf(LudoPractice::Seat(seat, "Seed_#_0"), 0.8f, 0.5f), colours[static_cast<int>(colour)]) << seat;
    }
    // The current player's dice show white faces; the others' are hidden.
    const int current = table.State().currentPlayerIndex;
    EXPECT_EQ(pixelOf(LudoPractice::Seat(current, "Dice#/Die1"), 0.5f, 0.9f), 0xFFFFFFFFu);
    // The modulo wraps seat 3 round to seat 0. The path lookup has to return inactive objects too,
    // or this dereference would fail.
    EXPECT_FALSE(harness::FindByPath(LudoPractice::Seat((current + 1) % 4, "Dice#"))->activeInHierarchy());
    // Seat 0 reads "BOT1'S TURN". This holds while a bot is the current player; seat 3 is the
    // user, whose name is "Ade".
    EXPECT_EQ(harness::FindByPath("Canvas_GamePlay/Layer_GamePlay/Ludo_Table/TXT_Turn")->GetComponent<engine::ui::Text>()->text,
              "BOT" + std::to_string(current + 1) + "'S TURN");
}

}  // namespace

namespace {

TEST(LudoGameTest, ChatLinesShowOverTheSendersSeatInLudosLargerType) {
    LudoPractice f(2);
    auto* view = harness::FindByPath("Canvas_GamePlay/Layer_GamePlay/Ludo_Table")->GetComponent<LUDO::LudoTableView>();
    ASSERT_NE(view, nullptr);
    auto* bubble = harness::FindByPath(LudoPractice::Seat(0, "Seat#/ChatBubble/TXT_Chat"))->GetComponent<engine::ui::Text>();
    view->ShowChat("_BOT0", "<b>hi</b>");
    EXPECT_EQ(bubble->fontSize, LUDO::LudoTableView::kTextFontSize);
    EXPECT_EQ(bubble->allowedTags, engine::ui::kTagSprite) << "a sender's markup other than emoji shows literally";
    // The same bubble is reused, so an emoji line has to replace the font size that the text line
    // set.
    view->ShowChat("_BOT0", ingame::EmojiLine(3));
    EXPECT_EQ(bubble->fontSize, LUDO::LudoTableView::kEmojiFontSize);
    view->ShowChat("nobody", "x");  // not at the table: nothing
}


TEST(LudoGameTest, OnlineSeatsShowThePlayersNamesAndPicturesOnceTheCachesHoldThem) {
    AppFixture f;
    Global::UserId = "me";
    Global::UserName = "Ade";
    Global::IsMultiMode = true;
    Global::MaxPlayers = 2;
    Global::PlayerIdList = {"p1", "me"};
    // The empty name leaves p1's label to be filled from the player info cache.
    Global::PlayerNameList = {"", "Ade"};
    LUDO::Ludo_GameManager::Instance().resetAllData();
    f.Enter("LUDO_Game");
    f.Step(2);
    LUDO::wire::Snapshot first;
    first.current = "p1";
    first.awaitingRoll = true;
    first.seats = {{"p1", true, {-1, -1, -1, -1}}, {"me", true, {-1, -1, -1, -1}}};
    // The snapshot goes through the wire encoding and straight into the manager, so the decoding
    // is exercised without a connection.
    LUDO::Ludo_GameRealTimeManager::Instance->ReceiveRTPacket({LUDO::wire::kState, 0, LUDO::wire::WriteSnapshot(first)});
    f.Step(2);
    const int them = LudoPractice::Table().SeatOrder()[0] == "p1" ? 0 : 1;
    auto& names = *DownloadPlayerInfoManager::Instance;
    auto& pictures = *DownloadTextureManager::Instance;
    ASSERT_TRUE(names.IsKnown("p1"));  // asked for once the seat is laid
    EXPECT_FALSE(AppFixture::Shown(LudoPractice::Seat(them, "Seat#/IMG_Avatar")));
    // The first field becomes the seat's name and the second is the picture ID that the texture
    // cache is then asked for.
    names.PlayerInfoDic["p1"] = {"Bola", "img-1"};
    f.Step(2);
    auto text = [](const std::string& path) { return harness::FindByPath(path)->GetComponent<engine::ui::Text>()->text; };
    EXPECT_EQ(text(LudoPractice::Seat(them, "Seat#/TXT_Name")), "Bola");
    EXPECT_TRUE(pictures.IsAsked("img-1"));
    EXPECT_FALSE(AppFixture::Shown(LudoPractice::Seat(them, "Seat#/IMG_Avatar")));  // until the picture is in
    pictures.ImageDic["img-1"].texture = "avatar/img-1";
    f.Step(2);
    // A missing or hidden avatar reads as an empty string, so the check below also proves that the
    // image is shown.
    auto picture = [](int seat) {
        auto* object = harness::FindByPath(LudoPractice::Seat(seat, "Seat#/IMG_Avatar"));
        return object && object->activeInHierarchy() ? object->GetComponent<engine::ui::Image>()->sprite.texture : "";
    };
    EXPECT_EQ(picture(them), "avatar/img-1");
    // This static outlives the test, and a later fixture may not write it.
    Global::IsMultiMode = false;
}

}  // namespace
