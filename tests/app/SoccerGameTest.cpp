// "SOCCER_Game" in practice against the computer: the kick-off in the chosen formation, shots
// taken by dragging a disc through the UI harness, a match played to its result panel, a drawn
// game that goes to a shoot-out decided by its stopping rule, and the kick-off drawn off-screen.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/Global.h"
#include "games/soccer/game/Soccer_GameManager.h"
#include "games/soccer/game/Soccer_PitchView.h"
#include "games/soccer/rules/SoccerFormations.h"
#include "match/contexts/Global_Soccer.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SoccerShots.h"

namespace {

namespace harness = engine::ui::harness;
using namespace SOCCER;
using soccer_shots::ScoringPull;

struct SoccerPractice : AppFixture {
    explicit SoccerPractice(GAME_TYPE type, GAME_FORMATION formation = GAME_FORMATION::FORMATION_122) {
        Global::UserId = "me";
        Global::UserName = "Ade";
        Global::IsMultiMode = false;
        Global::MaxPlayers = 2;
        Global::PlayerIdList = {"me", "cpu1"};
        Global::PlayerNameList = {"Ade", "CPU"};
        Global_Soccer::GameType_Base = Global_Soccer::GameType = type;
        Global_Soccer::GameFormation = formation;
        Enter("SOCCER_Game");
        Step(2);
    }
    static Soccer_GameManager& Match() { return *Soccer_GameManager::_instance; }
    static Soccer_PitchView& View() { return *harness::FindByPath("Soccer_Table")->GetComponent<Soccer_PitchView>(); }
    bool WaitForMyShot(long long frames = 60 * 30) {
        return StepUntil([] { return Match().IsMyTurn() && Match().CanShoot(); }, frames);
    }
    static bool Pull(int unit, Vec3 pull) { return soccer_shots::Pull(unit, pull); }
    static bool Shown(const std::string& path) { return AppFixture::Shown(path); }
};

TEST(SoccerGameTest, KickOffPlacesTheChosenFormationAndAShotFollowsTheDrag) {
    SoccerPractice f(GAME_TYPE::KICKOFF, GAME_FORMATION::FORMATION_131);
    auto& match = SoccerPractice::Match();
    ASSERT_TRUE(match.gameStarted) << "practice starts with the scene";
    ASSERT_TRUE(f.WaitForMyShot());
    for (int i = 0; i < kTeamSize; ++i) {
        const Vec3 want = PositionInFormation(GAME_FORMATION::FORMATION_131, i, Side::Owner);
        const Vec3 got = match.MyDisc(i);
        EXPECT_NEAR(got.x, want.x, 1e-3f) << i;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << i;
        const Vec3 theirs = match.table.Disc(Side::Other, i);
        EXPECT_NEAR(theirs.x, PositionInFormation(match.Formation_Opponent, i, Side::Other).x, 1e-3f) << i;
    }
    EXPECT_NEAR(match.table.Ball().x, 0, 1e-4f);

    struct Case {
        Vec3 pull;
        bool shot;
        float speed;  // of the disc just after the release, when shot
    };
    // The disc is kicked away from the pull; pulls past the cap give the full shot, and a pull
    // shorter than the shortest one is cancelled and leaves the turn as it was.
    const Case cases[] = {{{0.3f, 0, 0}, false, 0}, {{0, -5, 0}, true, 15}};
    for (const Case& c : cases) {
        ASSERT_TRUE(f.WaitForMyShot());
        const Vec3 before = match.MyDisc(1);
        ASSERT_TRUE(SoccerPractice::Pull(2, c.pull));
        EXPECT_EQ(match.DidShoot(), c.shot) << c.pull.y;
        EXPECT_FALSE(match.CurrentAim()) << "the arrow goes with the release";
        if (!c.shot) {
            EXPECT_TRUE(match.CanShoot());
            EXPECT_EQ(match.MyDisc(1), before);
            continue;
        }
        const Vec3 v = match.table.DiscVelocity(match.MySide(), 1);
        EXPECT_NEAR(Length(v), c.speed, 0.3f);
        EXPECT_GT(v.y, 0) << "away from the pull";
        EXPECT_NEAR(v.x, 0, 0.3f);
        EXPECT_FALSE(match.CanShoot());
    }
    // The computer plays the next turn by itself and hands it back.
    EXPECT_TRUE(f.StepUntil([&] { return !match.IsMyTurn(); }, 60 * 30));
    EXPECT_TRUE(f.WaitForMyShot());
}

TEST(SoccerGameTest, APracticeMatchIsWonAtTheGoalLimitAndShowsTheWinPanel) {
    SoccerPractice f(GAME_TYPE::KICKOFF);
    auto& match = SoccerPractice::Match();
    match.match.settings.Goals_Limit = 1;
    ASSERT_TRUE(f.WaitForMyShot());
    // A turn has changed since the kick-off, so the goal counts; the ball lies before the
    // computer's goal with the own disc behind it and the computer's discs out of the way.
    match.match.FirstShooted = true;
    for (int i = 0; i < kTeamSize; ++i) match.table.MoveDisc(Side::Other, i, {-12.0f + 5 * static_cast<float>(i), 7, -0.5f});
    match.table.MoveDisc(Side::Owner, 4, {9, -0.78f, -0.5f});
    match.table.MoveDisc(Side::Owner, 3, {-9, 5, -0.5f});
    match.table.MoveDisc(Side::Owner, 2, {-9, -6, -0.5f});
    match.table.MoveBall({11.5f, -0.78f, -0.5f});
    f.Step(2);  // the press targets follow the discs
    const auto pull = ScoringPull(match, 5);
    ASSERT_TRUE(pull);
    ASSERT_TRUE(SoccerPractice::Pull(5, *pull));
    ASSERT_TRUE(match.DidShoot());
    ASSERT_TRUE(f.StepUntil([&] { return match.gameFinished; }, 60 * 20))
        << "ball " << match.table.Ball().x << " stage " << static_cast<int>(match.match.stage) << " pull " << pull->x << "," << pull->y
        << " goals " << match.MyGoals() << ":" << match.OpponentGoals();
    EXPECT_EQ(match.MyGoals(), 1);
    EXPECT_EQ(harness::TextOf("Canvas_GamePlay/Panel_Top/PlayerItem_A/Score/TXT_Score"), "1");
    EXPECT_FALSE(SoccerPractice::Shown("Canvas_Result/Panel_WIN")) << "the panel waits three game seconds";
    ASSERT_TRUE(f.StepUntil([] { return SoccerPractice::Shown("Canvas_Result/Panel_WIN"); }, 60 * 3));
    EXPECT_FALSE(SoccerPractice::Shown("Canvas_Result/Panel_LOSE"));
    EXPECT_EQ(Global_Soccer::TransactionID, "");
}

TEST(SoccerGameTest, ALevelGameOnTheClockGoesToAShootOutThatEndsByItsStoppingRule) {
    SoccerPractice f(GAME_TYPE::KICKOFF);
    auto& match = SoccerPractice::Match();
    match.match.settings.GameTime = 3;
    // Nobody shoots: at 0-0 the clock runs out and the shoot-out starts in the same scene.
    ASSERT_TRUE(f.StepUntil([&] { return match.match.GameType == GAME_TYPE::PENALTY; }, 60 * 5));
    EXPECT_EQ(Global_Soccer::GameType, GAME_TYPE::PENALTY);
    EXPECT_EQ(match.TeamCount(), 1);
    EXPECT_EQ(harness::TextOf("Canvas_GamePlay/Panel_Top/TXT_Timer"), "00:00");
    EXPECT_TRUE(SoccerPractice::Shown("Canvas_GamePlay/Panel_Penalty"));
    int kicks = 0;
    while (!match.gameFinished && kicks < 40) {
        ASSERT_TRUE(f.StepUntil([&] { return match.gameFinished || (match.IsMyTurn() && match.CanShoot()) || match.IsKeeping(); }, 60 * 30)) << kicks;
        if (match.gameFinished) break;
        if (match.IsKeeping()) {
            // The keeper goes where the person drags it, then confirms.
            ASSERT_TRUE(SoccerPractice::Pull(1, {0, 2, 0}));
            ASSERT_TRUE(harness::Click("Canvas_GamePlay/Panel_Penalty/BTN_Confirm_A"));
            EXPECT_FALSE(match.IsKeeping());
        } else if (match.IsMyTurn()) {
            // Every own kick scores, so the shoot-out is decided once the computer misses.
            const auto pull = ScoringPull(match, 1);
            ASSERT_TRUE(pull) << kicks;
            ASSERT_TRUE(SoccerPractice::Pull(1, *pull));
            ASSERT_TRUE(match.DidShoot());
        }
        ++kicks;
        f.StepUntil([&] { return match.gameFinished || !match.DidShoot(); }, 60 * 30);
        f.StepUntil([&] { return !match.GoalHappened; }, 60 * 5);
    }
    ASSERT_TRUE(match.gameFinished) << kicks << " kicks " << match.MyGoals() << ":" << match.OpponentGoals();
    const auto& mine = match.match.shootOut.History(Side::Owner);
    const auto& theirs = match.match.shootOut.History(Side::Other);
    // Decided only after both sides have kicked equally often, at least three times each.
    EXPECT_EQ(mine.size(), theirs.size());
    EXPECT_GE(mine.size(), 3u);
    EXPECT_NE(mine.back(), theirs.back());
    const bool won = match.MyGoals() > match.OpponentGoals();
    ASSERT_TRUE(f.StepUntil([] { return SoccerPractice::Shown("Canvas_Result/Panel_WIN") || SoccerPractice::Shown("Canvas_Result/Panel_LOSE"); },
                            60 * 5));
    EXPECT_EQ(SoccerPractice::Shown("Canvas_Result/Panel_WIN"), won);
}

TEST(SoccerGameTest, OffScreenRenderOfTheKickOffShowsBothTeamsTheBallTheScoreAndTheClock) {
    SoccerPractice f(GAME_TYPE::KICKOFF, GAME_FORMATION::FORMATION_14);
    auto& match = SoccerPractice::Match();
    auto renderer = engine::render::Renderer::CreateOffscreen(1280, 720);
    ASSERT_TRUE(f.WaitForMyShot());
    f.StepUntil([] { return !SoccerPractice::Shown("Canvas_GamePlay/IMG_GameStatus"); }, 60 * 3);
    renderer->RenderFrame();
    if (const char* dump = std::getenv("TARMOLIN_RENDER_DUMP")) renderer->Capture(std::string(dump) + "/SoccerKickOff.png");
    const engine::render::Picture picture = renderer->Capture();
    const Soccer_PitchView& view = SoccerPractice::View();
    auto at = [&](Vec3 world) {
        const engine::ui::Vec2 p = view.ToScreen(world);
        return picture.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    auto rgba = [](engine::ui::Color c) {
        auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
        return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
    };
    // The disc's rim wears its flag; its centre is lighter.
    for (int i = 0; i < kTeamSize; ++i) {
        EXPECT_EQ(at(match.table.Disc(Side::Owner, i) + Vec3{0.85f, 0, 0}), rgba(view.AvaliableFlags[0])) << i;
        EXPECT_EQ(at(match.table.Disc(Side::Other, i) + Vec3{0.85f, 0, 0}), rgba(view.AvaliableFlags[1])) << i;
    }
    EXPECT_EQ(at(match.table.Ball() + Vec3{0.35f, 0, 0}), 0xFFFFFFFFu) << "the ball";
    EXPECT_EQ(harness::TextOf("Canvas_GamePlay/Panel_Top/PlayerItem_A/Score/TXT_Score"), "0");
    EXPECT_EQ(harness::TextOf("Canvas_GamePlay/Panel_Top/PlayerItem_B/Score/TXT_Score"), "0");
    EXPECT_EQ(harness::TextOf("Canvas_GamePlay/Panel_Top/TXT_Timer").substr(0, 3), "02:");
    EXPECT_EQ(harness::TextOf("Canvas_GamePlay/Panel_Top/PlayerItem_B/TXT_Name"), "CPU");
    EXPECT_EQ(harness::TextOf("Canvas_GamePlay/Panel_Top/TXT_Prize"), "") << "practice shows no prize";
    // The bar opens the shared frame's menu; chat and emoji wait for an online match.
    EXPECT_FALSE(harness::FindByPath("Canvas_GamePlay/Panel_Top/BTN_CHAT")->GetComponent<engine::ui::Button>()->interactable);
    ASSERT_TRUE(harness::Click("Canvas_GamePlay/Panel_Top/BTN_Menu"));
    f.harness().StepSeconds(0.6);
    EXPECT_TRUE(SoccerPractice::Shown("Canvas_InGame/Layer_Sliders/PANEL_MENU"));
}

TEST(SoccerGameTest, AFormationChosenOnTheMainSceneIsSavedForTheNextKickOff) {
    SoccerPractice f(GAME_TYPE::KICKOFF, GAME_FORMATION::FORMATION_122);
    f.Enter("SOCCER_Main");
    f.Step(2);
    if (SoccerPractice::Shown("Canvas_Soccer/Panel_Rule")) {
        ASSERT_TRUE(harness::Click("Canvas_Soccer/Panel_Rule/BTN_Close"));
    }
    ASSERT_TRUE(harness::Click("Canvas_Soccer/Panel_Mode/BTN_Format"));
    auto ticked = [](int i) {
        return harness::FindByPath("Canvas_Soccer/Panel_Formation/Item_" + std::to_string(i) + "/Frame/Toggle")
            ->GetComponent<engine::ui::Toggle>()
            ->isOn();
    };
    EXPECT_TRUE(ticked(2)) << "the held formation is ticked when the page opens";
    ASSERT_TRUE(harness::Click("Canvas_Soccer/Panel_Formation/Item_4/Frame/Toggle"));
    EXPECT_TRUE(ticked(4));
    EXPECT_FALSE(ticked(2));
    EXPECT_EQ(Global_Soccer::GameFormation, GAME_FORMATION::FORMATION_122) << "only the save stores it";
    ASSERT_TRUE(harness::Click("Canvas_Soccer/Panel_Formation/BTN_Save"));
    EXPECT_EQ(Global_Soccer::GameFormation, GAME_FORMATION::FORMATION_11111);
}

}  // namespace
