#pragma once

// The real "WHOT_Game" scene on the shell test bed, in practice or online, with shorthands for
// its dealer, seats and views.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Global.h"
#include "games/whot/rules/Whot_Rules.h"
#include "games/whot/table/Whot_DealerSystem.h"
#include "games/whot/table/Whot_GameRealTimeManager.h"
#include "games/whot/table/Whot_GameViewManager.h"
#include "games/whot/table/Whot_PlayerSystem.h"
#include "games/whot/table/Whot_TableParts.h"
#include "match/contexts/Global_Whot.h"
#include "tests/app/AppFixture.h"

namespace whot_test {

using namespace Whot_Game;

struct WhotTable : ::testing::Test {
    std::optional<AppFixture> app{std::in_place};

    ~WhotTable() override {
        app.reset();
        Global::IsMultiMode = false;
        Global::PlayerIdList.clear();
        Global::PlayerNameList.clear();
        Global::PlayerPeerIdList.clear();
        Global_Whot::OrderPlayerIdList.clear();
    }

    // The user "me" and the computer players BOT_0 ... (practice), or the named players (online).
    void Enter(int players, bool online = false) {
        Global::UserId = "me";
        Global::UserName = "Ada";
        Global::IsMultiMode = online;
        Global::GameName = GAME_NAME::WHOT;
        Global::GameMode = GAME_MODE::NORMAL;
        Global::MaxPlayers = players;
        Global::PlayerIdList = {"me"};
        Global::PlayerNameList = {"Ada"};
        Global::PlayerPeerIdList = {1};
        for (int i = 0; i + 1 < players; ++i) {
            Global::PlayerIdList.push_back((online ? "P" : "BOT_") + std::to_string(i));
            Global::PlayerNameList.push_back("Player " + std::to_string(i + 1));
            Global::PlayerPeerIdList.push_back(i + 2);
        }
        app->Enter("WHOT_Game");
        app->Step(2);
    }

    static Whot_DealerSystem& Dealer() { return *Whot_DealerSystem::Instance; }
    static Whot_GameViewManager& View() { return *Whot_GameViewManager::Instance; }
    static Whot_PlayerSystem& Seat(int playIndex) { return *Dealer().PlayerSystemList.at(static_cast<std::size_t>(playIndex)); }
    static bool Decided() { return Whot_GameWinLoseManager::Instance && Whot_GameWinLoseManager::Instance->IsExistResult; }

    void Seconds(double seconds) { app->harness().StepSeconds(seconds); }

    // Every card of the deck is somewhere once the table rests (outside a play-off).
    static std::size_t CardsOnTable(const Whot_TableState& t) {
        std::size_t n = t.marketCardList.size() + t.playedCardList.size();
        for (const Whot_SeatState& s : t.seats) n += s.playerCardList.size();
        return n;
    }
};

}  // namespace whot_test
