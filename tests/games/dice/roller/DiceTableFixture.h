/*
 * Builds a playable table without real screens, shared by the practice and the online tests. Seat
 * fills the global player lists, creates the controller with its panels, prefabs and button, and
 * points the view callbacks at plain fields. Tests then step the harness and read those fields.
 * Since the player lists are global, each Seat call overwrites what the one before it left.
 */
#pragma once

// A Dice table with recorded views: tiles from simple templates, a roll button, and the
// views' calls kept for the tests to read.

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

namespace dice_test {

using DICE::Dice_GameController;
using DICE::Dice_GamePlayerItem;
using engine::GameObject;

// Makes the smallest tile the controller can fill: a score text and a roll marker that starts
// hidden.
inline engine::Prefab TilePrefab(const char* name) {
    return {name, [](GameObject& tile) {
                auto& item = tile.AddComponent<Dice_GamePlayerItem>();
                GameObject& score = tile.CreateChild("Score");
                item.TXT_SCORE = &score.AddComponent<engine::ui::Text>();
                item.OBJ_Roll = &tile.CreateChild("OBJ_Roll");
                item.OBJ_Roll->SetActive(false);
            }};
}

struct DiceTable : ::testing::Test {
    // Optional, so that a test can destroy the harness and build a new one to play several tables
    // in a row. The harness must exist before Seat creates any objects.
    std::optional<engine::testing::Harness> harness{std::in_place};
    engine::testing::Harness& h() { return *harness; }
    Dice_GameController* match = nullptr;
    std::vector<std::string> clock, roundWinners, log;
    int roundsJudged = 0;  // with a winner or drawn
    int winPlace = -1;
    bool lost = false;

    // Seats the user first, followed by players - 1 others. Seat(3) gives me, me_BOT1, me_BOT2,
    // and online me, p1, p2, with peer ids 1 to 3 in the same order.
    void Seat(int players, bool online = false) {
        Global::UserId = "me";
        Global::IsMultiMode = online;
        Global::MaxPlayers = players;
        Global::PlayerIdList = {"me"};
        for (int i = 0; i + 1 < players; ++i)
            Global::PlayerIdList.push_back((online ? "p" : "me_BOT") + std::to_string(i + 1));
        Global::PlayerPeerIdList.clear();
        for (int i = 0; i < players; ++i) Global::PlayerPeerIdList.push_back(i + 1);
        GameObject& table = GameObject::Create("Dice_GameController");
        match = &table.AddComponent<Dice_GameController>();
        table.AddComponent<DICE::Dice_GameDiceController>();
        match->Panel_Content_Left = &table.CreateChild("Left");
        match->Panel_Content_Right = &table.CreateChild("Right");
        match->Prefab_PlayerObj_Left = TilePrefab("TileLeft");
        match->Prefab_PlayerObj_Right = TilePrefab("TileRight");
        GameObject& roll = table.CreateChild("BTN_ROLL");
        match->BTN_ROLL = &roll.AddComponent<engine::ui::Button>();
        // The callbacks hold a pointer to this fixture and are set before the first frame and
        // before the player list is shown, so calls made from then on are recorded.
        match->views.SetTime = [this](const std::string& t) { clock.push_back(t); };
        match->views.Set_RoundWinner = [this](const std::string& id, int) {
            roundWinners.push_back(id);
            ++roundsJudged;
        };
        match->views.Show_Draw = [this](const std::vector<std::string>&, int) { ++roundsJudged; };
        // Reports a result as soon as either end screen was called, which is the same condition as
        // Over().
        match->views.IsExistResult = [this] { return winPlace >= 0 || lost; };
        match->views.Show_Win = [this](int place) { winPlace = place; };
        match->views.Show_Lose = [this] { lost = true; };
        h().StepFrames(1);
        match->Show_PlayerList();
        // An online match stays unstarted, so that a test can choose when and how it begins.
        if (!online) match->StartGame();
    }
    bool Over() const { return winPlace >= 0 || lost; }
    // Steps half a second at a time until a result is shown or the given time has passed. It does
    // not report which of the two happened, so the caller checks Over().
    void PlayOut(double seconds = 600) {
        for (double t = 0; t < seconds && !Over(); t += 0.5) h().StepSeconds(0.5);
    }
};

}  // namespace dice_test
