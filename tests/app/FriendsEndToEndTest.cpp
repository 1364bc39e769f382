// Two friends against the server binary, each client in its own process with its own engine
// runtime and data folder, driven through the UI as a player would: both log in, go through
// the normal home to Whot's match scene and its friend page, find and add each other; one
// challenges the other at 100, the other accepts within the answer window, and both are
// handed the same match.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "match/challenge/InviteManager.h"
#include "match/friends/Normal_Main_Friend.h"
#include "match/friends/Normal_Main_FriendItem.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/ui/InputField.h"
#include "tests/support/AppClient.h"

namespace {

namespace harness = engine::ui::harness;
using test_support::AppClient;
using namespace std::chrono_literals;

constexpr const char* kPage = "Canvas_Normal/Panel_Friend";
constexpr const char* kList = "Canvas_Normal/Panel_Friend/Panel_Content_Search";
constexpr const char* kSearchKey = "Canvas_Normal/Panel_Friend/Input_SearchKey";
constexpr const char* kSearch = "Canvas_Normal/Panel_Friend/BTN_Search";
constexpr const char* kChallenge = "Canvas_Normal/Panel_Friend/BTN_Challenge";

struct Player {
    std::string phone;
    std::string nick;
    std::string id;
};

bool Settled() { return CommonCanvasManager::Instance && !CommonCanvasManager::Instance->IsLoadingShown(); }

Normal_Main_FriendItem* RowOf(const std::string& id) {
    auto* list = harness::FindByPath(kList);
    for (std::size_t i = 0; list && i < list->childCount(); ++i) {
        auto* row = list->GetChild(i)->GetComponent<Normal_Main_FriendItem>();
        if (row && !row->gameObject().IsBeingDestroyed() && row->PLAYERID == id) return row;
    }
    return nullptr;
}

// One client's run. It writes what it saw as one JSON line; a failed step writes what the page
// held, then AppClient's "failed at" line. `ready` is the file the challenged one makes once it
// waits for the challenge.
class FriendRun {
public:
    FriendRun(AppClient& c, const Player& self, const Player& other, std::filesystem::path ready)
        : c_(c), self_(self), other_(other), ready_(std::move(ready)) {
        // Two devices on the real clock: a challenge's end time is the challenger's clock.
        engine::Clock::Set(std::make_shared<engine::SystemClock>());
        engine::Device::SetUniqueIdentifierOverride("device-" + self.phone);
        engine::PlayerPrefs::SetInt("SEASON_HELP", 1);
    }

    int Run(bool challenger) {
        if (!c_.OpenApp() || !c_.LogIn(self_.phone)) return 1;
        // The answer window runs on frame time: unpaced, its seconds pass in a fraction of the
        // wall time the other client and the server take to answer.
        c_.PaceToWallClock(true);
        if (!OpenTheFriendPage()) return Fail("friend page");
        if (!AddTheOther()) return Fail("add");
        // A challenge's card covers whatever page the challenged one is on, and its window runs
        // out while a slower client is still on its way to the friend page: the challenger
        // waits until the other is done adding and watching for the card.
        if (challenger) {
            if (!c_.Until([&] { return std::filesystem::exists(ready_); }, 60s)) return Fail("other ready");
            if (!Challenge()) return Fail("challenge");
        } else {
            std::ofstream mark(ready_);
            if (!c_.Until([] { return InviteManager::Instance->IsPanelOpen(); }, 60s) ||
                !harness::Click("InviteManager/Panel_Accept/BTN_Accept"))
                return Fail("accept");
        }
        // The challenge starts on the server once accepted: the game's match scene opens.
        if (!c_.Until([] { return Global::IsFriendMode && Global::SceneMode == SCENE_MODE::MAIN; }, 30s)) return Fail("start");
        nlohmann::json result;
        result["challenge"] = InviteManager::Instance->ChallengeInstanceID;
        result["players"] = InviteManager::Instance->MaxPlayers;
        result["stake"] = InviteManager::Instance->BetPlace;
        result["game"] = std::string(ToString(Global::GameName));
        // The match scene searches with the challenge as its group and hands the match to Global.
        if (!c_.Until([] { return !Global::MatchID.empty(); }, 40s)) return Fail("match hand-off");
        result["scene"] = engine::SceneManager::ActiveSceneName();
        result["matchId"] = Global::MatchID;
        result["playerIds"] = Global::PlayerIdList;
        c_.Out() << result.dump() << "\n";
        return 0;
    }

private:
    int Fail(const std::string& what) {
        const nlohmann::json seen = {{"challenge", InviteManager::Instance ? InviteManager::Instance->ChallengeInstanceID : ""},
                                     {"step", step_},
                                     {"keyword", Normal_Main_Friend::Instance ? Normal_Main_Friend::Instance->keyword : "-"},
                                     {"rows", harness::FindByPath(kList) ? harness::FindByPath(kList)->childCount() : 0},
                                     {"firstDeposit", Global::FirstDeposit},
                                     {"coins", Global::GetCoins()}};
        c_.Out() << seen.dump() << "\n";
        c_.Fail(what);
        return 1;
    }

    // Home: the chooser, the normal home's games, Whot's match scene, its friend page.
    bool OpenTheFriendPage() {
        auto click = [&](const char* path, const char* next) {
            step_ = path;
            if (!c_.Until([&] { return AppClient::Shown(path); }, 10s) || !c_.Until(Settled, 10s)) return false;
            c_.Frames(1);  // a page just shown binds its buttons on its first frame
            return harness::Click(path) && c_.Until([&] { return AppClient::Shown(next); }, 20s);
        };
        return click("Canvas_Mode/Panel_Main/BTN_Normal", "Canvas_Normal/Panel_Mode/BTN_Games") &&
               click("Canvas_Normal/Panel_Mode/BTN_Games", "Canvas_Normal/Panel_Games/BTN_Whot") &&
               click("Canvas_Normal/Panel_Games/BTN_Whot", "Canvas_Normal/Panel_Mode/BTN_Friend") && CloseTheRules() &&
               click("Canvas_Normal/Panel_Mode/BTN_Friend", kPage) && engine::SceneManager::ActiveSceneName() == "WHOT_Main";
    }

    // The rules greet a first visit to a game; the player reads them and closes them.
    bool CloseTheRules() {
        step_ = "rules";
        if (!c_.Until(Settled, 10s)) return false;
        c_.Frames(2);
        if (!AppClient::Shown("Canvas_Normal/Panel_Rule")) return true;
        return harness::Click("Canvas_Normal/Panel_Rule/BTN_Close") &&
               c_.Until([] { return !AppClient::Shown("Canvas_Normal/Panel_Rule"); }, 5s);
    }

    bool AddTheOther() {
        step_ = "search";
        c_.Frames(1);  // the page binds its buttons on its first frame
        if (!harness::Type(kSearchKey, other_.nick) || !harness::Click(kSearch)) return false;
        if (!c_.Until([&] { return RowOf(other_.id) != nullptr; }, 10s)) return false;
        c_.Frames(2);
        auto* row = RowOf(other_.id);
        // The other may have added this player first: then the row offers removal instead.
        if (row->BTN_Add->gameObject().activeSelf() && !harness::Click(row->BTN_Add->gameObject())) return false;
        auto& page = *Normal_Main_Friend::Instance;
        return c_.Until([&] { return std::find(page.FriendIDS.begin(), page.FriendIDS.end(), other_.id) != page.FriendIDS.end() ||
                                     !row->BTN_Add->gameObject().activeSelf(); },
                        10s);
    }

    bool Challenge() {
        step_ = "challenge";
        // Back to the friend list, which shows the other online.
        harness::FindByPath(kSearchKey)->GetComponent<engine::ui::InputField>()->SetText("");
        if (!harness::Click(kSearch)) return false;
        if (!c_.Until([&] {
                auto* row = RowOf(other_.id);
                return row && row->IsOnline && Normal_Main_Friend::Instance->keyword.empty();
            },
                      20s))
            return false;
        c_.Frames(2);
        return harness::Click(RowOf(other_.id)->Toggle_Select->gameObject()) && harness::Click(kChallenge);
    }

    AppClient& c_;
    const Player& self_;
    const Player& other_;
    const std::filesystem::path ready_;
    std::string step_;  // the last control the run went for, for a failure's report
};

void AllowStakes(const std::filesystem::path& database, const std::vector<std::string>& ids) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 2000);
    for (const auto& id : ids) {
        // A first deposit is what lets a player stake; the money itself comes through the ledger.
        const std::string sql = "UPDATE players SET first_deposit = 1 WHERE id = '" + id + "'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
}

TEST(FriendsEndToEndTest, TwoFriendsAddEachOtherAndAnAcceptedChallengeHandsThemTheSameMatch) {
    test_support::ServerProcess server{{}, {"--tls", "false"}};
    std::vector<Player> players{{"08030000011", "", ""}, {"08030000012", "", ""}};
    const auto ids = test_support::CreateFundedPlayers(server, {players[0].phone, players[1].phone}, 1000);
    ASSERT_FALSE(testing::Test::HasFailure());
    for (std::size_t i = 0; i < players.size(); ++i) {
        players[i].id = ids[i];
        players[i].nick = "P" + players[i].phone.substr(players[i].phone.size() - 4);  // as CreateFundedPlayers names them
    }
    AllowStakes(server.DatabasePath(), ids);
    ASSERT_NE(server.Start(), 0);

    // The first challenges the second.
    const auto runs = test_support::RunClientProcesses(server, 2, [&](std::size_t i, AppClient& c) {
        return FriendRun(c, players[i], players[1 - i], server.DataDir() / "challenged-ready").Run(i == 0);
    });
    auto all = [&](std::size_t i) {
        std::string text;
        for (const auto& line : runs[i].lines) text += line + "\n";
        return text;
    };
    ASSERT_TRUE(runs[0].ok && runs[1].ok) << all(0) << all(1);
    const auto a = nlohmann::json::parse(runs[0].Last());
    const auto b = nlohmann::json::parse(runs[1].Last());

    EXPECT_FALSE(a["challenge"].get<std::string>().empty());
    EXPECT_EQ(a["challenge"], b["challenge"]);
    for (const auto* r : {&a, &b}) {
        EXPECT_EQ((*r)["game"], "WHOT");
        EXPECT_EQ((*r)["stake"], 100);
        EXPECT_EQ((*r)["players"], 2);
    }
    EXPECT_EQ(a["scene"], "WHOT_Main");
    EXPECT_EQ(b["scene"], "WHOT_Main");
    EXPECT_FALSE(a["matchId"].get<std::string>().empty());
    EXPECT_EQ(a["matchId"], b["matchId"]);
    EXPECT_EQ(a["playerIds"], b["playerIds"]);
    EXPECT_EQ(a["playerIds"].size(), 2u);
}

}  // namespace
