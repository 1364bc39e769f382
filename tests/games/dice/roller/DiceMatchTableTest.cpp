#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Global.h"
#include "games/dice/Dice_GameController.h"
#include "games/dice/Dice_GameDiceController.h"
#include "games/dice/Dice_GamePlayerItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/ui/Builders.h"

namespace {

using DICE::Dice_GameController;
using DICE::Dice_GamePlayerItem;
using engine::GameObject;

engine::Prefab TilePrefab(const char* name) {
    return {name, [](GameObject& tile) {
                auto& item = tile.AddComponent<Dice_GamePlayerItem>();
                GameObject& score = tile.CreateChild("Score");
                item.TXT_SCORE = &score.AddComponent<engine::ui::Text>();
                item.OBJ_Roll = &tile.CreateChild("OBJ_Roll");
                item.OBJ_Roll->SetActive(false);
            }};
}

struct PracticeTable : ::testing::Test {
    std::optional<engine::testing::Harness> harness{std::in_place};
    engine::testing::Harness& h() { return *harness; }
    Dice_GameController* match = nullptr;
    std::vector<std::string> clock, roundWinners, log;
    int winPlace = -1;
    bool lost = false;

    void Seat(int players) {
        Global::UserId = "me";
        Global::IsMultiMode = false;
        Global::MaxPlayers = players;
        Global::PlayerIdList = {"me"};
        for (int i = 0; i + 1 < players; ++i) Global::PlayerIdList.push_back("me_BOT" + std::to_string(i));
        GameObject& table = GameObject::Create("Dice_GameController");
        match = &table.AddComponent<Dice_GameController>();
        table.AddComponent<DICE::Dice_GameDiceController>();
        match->Panel_Content_Left = &table.CreateChild("Left");
        match->Panel_Content_Right = &table.CreateChild("Right");
        match->Prefab_PlayerObj_Left = TilePrefab("TileLeft");
        match->Prefab_PlayerObj_Right = TilePrefab("TileRight");
        GameObject& roll = table.CreateChild("BTN_ROLL");
        match->BTN_ROLL = &roll.AddComponent<engine::ui::Button>();
        match->views.SetTime = [this](const std::string& t) { clock.push_back(t); };
        match->views.Set_RoundWinner = [this](const std::string& id, int) { roundWinners.push_back(id); };
        match->views.IsExistResult = [this] { return winPlace >= 0 || lost; };
        match->views.Show_Win = [this](int place) { winPlace = place; };
        match->views.Show_Lose = [this] { lost = true; };
        h().StepFrames(1);
        match->Show_PlayerList();
        match->StartGame();
    }
    bool Over() const { return winPlace >= 0 || lost; }
    void PlayOut(double seconds = 600) {
        for (double t = 0; t < seconds && !Over(); t += 0.5) h().StepSeconds(0.5);
    }
};

TEST_F(PracticeTable, TilesFollowThePlayerListWithTheUserFirstInTheLeftColumn) {
    Seat(6);
    ASSERT_EQ(match->PlayerObjs.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(match->PlayerObjs[i]->ID, Global::PlayerIdList[i]);
    EXPECT_EQ(match->Panel_Content_Left->Children().front(), &match->PlayerObjs[0]->gameObject());
    EXPECT_EQ(match->Panel_Content_Left->childCount(), 3u);
    EXPECT_EQ(match->Panel_Content_Right->childCount(), 3u);
    EXPECT_EQ(match->Panel_Content_Right->Children().front(), &match->PlayerObjs[1]->gameObject());
}

TEST_F(PracticeTable, AMatchEndsOnceItsPracticePlacesAreFilled) {
    struct Case { int players; std::size_t places; };
    for (const Case c : {Case{2, 1}, Case{6, 1}, Case{10, 2}, Case{20, 3}}) {
        SCOPED_TRACE(c.players);
        harness.reset();
        harness.emplace();
        clock.clear();
        roundWinners.clear();
        winPlace = -1;
        lost = false;
        Seat(c.players);
        h().StepFrames(1);
        ASSERT_FALSE(clock.empty());
        EXPECT_EQ(clock.front(), "00:30");
        PlayOut();
        ASSERT_TRUE(Over());
        EXPECT_EQ(match->Winner_List.size(), c.places);
        // The user never rolled: every round was judged at the clock with the user on 0.
        EXPECT_TRUE(lost);
        EXPECT_EQ(match->TileOf("me")->SCORE, 0);
    }
}

TEST_F(PracticeTable, ALateRollIsWaitedForUntilItsScoreIsShown) {
    Seat(2);
    h().StepSeconds(29);
    ASSERT_TRUE(match->isActive_Roll);
    DICE::Dice_GameDiceController::Instance->Roll_Dices();
    EXPECT_FALSE(match->BTN_ROLL->gameObject().activeSelf());
    EXPECT_TRUE(match->TileOf("me")->IsRoll);
    h().StepSeconds(4.5);
    EXPECT_TRUE(roundWinners.empty()) << "judged before the user's score was shown";
    h().StepSeconds(1);
    ASSERT_FALSE(roundWinners.empty());
    EXPECT_GT(match->TileOf("me")->SCORE, 1);
    // A second press in the same round is refused.
    DICE::Dice_GameDiceController::Instance->Roll_Dices();
    EXPECT_FALSE(match->BTN_ROLL->gameObject().activeSelf());
}

TEST_F(PracticeTable, RollingIsRefusedOnceTheClockHasRunOut) {
    Seat(4);
    h().StepSeconds(30.2);
    ASSERT_FALSE(clock.empty());
    EXPECT_EQ(clock.back(), "00:00");
    EXPECT_FALSE(match->isActive_Roll);
    DICE::Dice_GameDiceController::Instance->Roll_Dices();
    EXPECT_FALSE(match->TileOf("me")->IsRoll);
}

}  // namespace
