// Two friends against the server binary, each client in its own process with its own engine
// runtime and data folder, driven through the UI as a player would: both log in, go through
// the normal home to Whot's match scene and its friend page, find and add each other; one
// challenges the other at 100, the other accepts within the answer window, and both are
// handed the same match.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Scenes.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "match/challenge/InviteManager.h"
#include "match/friends/Normal_Main_Friend.h"
#include "match/friends/Normal_Main_FriendItem.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/Harness.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/ui/InputField.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/StepUntil.h"

namespace {

namespace fs = std::filesystem;
namespace harness = engine::ui::harness;
using namespace std::chrono_literals;

constexpr const char* kPassword = "abc123";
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

// One client's run; what it saw goes to `result` as JSON, failures to its "error" entry.
class Client {
public:
    Client(std::uint16_t port, const Player& self, const Player& other) : self_(self), other_(other) {
        // Two devices on the real clock: a challenge's end time is the challenger's clock.
        engine::Clock::Set(std::make_shared<engine::SystemClock>());
        engine::Device::SetUniqueIdentifierOverride("device-" + self.nick);
        app::AppConfig config;
        config.shell.serverPort = port;
        app::RegisterScenes(config);
        engine::PlayerPrefs::SetInt("SEASON_HELP", 1);
    }

    nlohmann::json Run(bool challenger) {
        nlohmann::json result;
        auto fail = [&](const std::string& what) {
            result["error"] = what;
            result["seen"] = {{"challenge", InviteManager::Instance ? InviteManager::Instance->ChallengeInstanceID : ""},
                              {"scene", engine::SceneManager::ActiveSceneName()},
                              {"step", step_},
                              {"keyword", Normal_Main_Friend::Instance ? Normal_Main_Friend::Instance->keyword : "-"},
                              {"rows", harness::FindByPath(kList) ? harness::FindByPath(kList)->childCount() : 0},
                              {"firstDeposit", Global::FirstDeposit},
                              {"coins", Global::GetCoins()}};
            return result;
        };
        if (!LogIn()) return fail("login");
        if (!OpenTheFriendPage()) return fail("friend page");
        if (!AddTheOther()) return fail("add");
        if (challenger) {
            if (!Challenge()) return fail("challenge");
        } else if (!Until([] { return InviteManager::Instance->IsPanelOpen(); }, 30s) ||
                   !harness::Click("InviteManager/Panel_Accept/BTN_Accept")) {
            return fail("accept");
        }
        // The challenge starts on the server once accepted: the game's match scene opens.
        if (!Until([] { return Global::IsFriendMode && Global::SceneMode == SCENE_MODE::MAIN; }, 30s)) return fail("start");
        result["challenge"] = InviteManager::Instance->ChallengeInstanceID;
        result["players"] = InviteManager::Instance->MaxPlayers;
        result["stake"] = InviteManager::Instance->BetPlace;
        result["game"] = std::string(ToString(Global::GameName));
        // The match scene searches with the challenge as its group and hands the match to Global.
        if (!Until([] { return !Global::MatchID.empty(); }, 40s)) return fail("match hand-off");
        result["scene"] = engine::SceneManager::ActiveSceneName();
        result["matchId"] = Global::MatchID;
        result["playerIds"] = Global::PlayerIdList;
        return result;
    }

private:
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        return test_support::StepUntil(harness_, done, timeout);
    }

    bool LogIn() {
        harness_.LoadScene("1_Splash_Logo");
        auto scene = [](const char* name) { return [name] { return engine::SceneManager::ActiveSceneName() == name; }; };
        auto settled = [] { return Global::IsOnline && !CommonCanvasManager::Instance->IsLoadingShown(); };
        if (!Until(scene("3_Login&Register"), 20s) || !Until(settled, 20s)) return false;
        if (!harness::Click("Canvas_Intro/BTN_Login") || !Until(scene("4_Login"), 10s) || !Until(settled, 10s)) return false;
        harness::FindByPath("Canvas_Login/Panel_Login/Input_PhoneNumber")->GetComponent<engine::ui::InputField>()->SetText(self_.phone);
        harness::FindByPath("Canvas_Login/Panel_Login/Input_Password")->GetComponent<engine::ui::InputField>()->SetText(kPassword);
        return harness::Click("Canvas_Login/Panel_Login/BTN_Next") && Until(scene("6_Home"), 20s) &&
               Until([] { return harness::FindByPath("Canvas_Mode") && harness::FindByPath("Canvas_Mode")->activeSelf(); }, 20s);
    }

    static bool Shown(const char* path) {
        auto* object = harness::FindByPath(path);
        return object && object->activeInHierarchy();
    }

    // Home: the chooser, the normal home's games, Whot's match scene, its friend page.
    bool OpenTheFriendPage() {
        auto settled = [] { return !CommonCanvasManager::Instance->IsLoadingShown(); };
        auto click = [&](const char* path, const char* next) {
            step_ = path;
            if (!Until([&] { return Shown(path); }, 10s) || !Until(settled, 10s)) return false;
            harness_.StepFrames(1);  // a page just shown binds its buttons on its first frame
            return harness::Click(path) && Until([&] { return Shown(next); }, 20s);
        };
        return click("Canvas_Mode/Panel_Main/BTN_Normal", "Canvas_Normal/Panel_Mode/BTN_Games") &&
               click("Canvas_Normal/Panel_Mode/BTN_Games", "Canvas_Normal/Panel_Games/BTN_Whot") &&
               click("Canvas_Normal/Panel_Games/BTN_Whot", "Canvas_Normal/Panel_Mode/BTN_Friend") && CloseTheRules() &&
               click("Canvas_Normal/Panel_Mode/BTN_Friend", kPage) && engine::SceneManager::ActiveSceneName() == "WHOT_Main";
    }

    // The rules greet a first visit to a game; the player reads them and closes them.
    bool CloseTheRules() {
        if (!Until([] { return !CommonCanvasManager::Instance->IsLoadingShown(); }, 10s)) return false;
        harness_.StepFrames(2);
        if (!Shown("Canvas_Normal/Panel_Rule")) return true;
        return harness::Click("Canvas_Normal/Panel_Rule/BTN_Close") && Until([] { return !Shown("Canvas_Normal/Panel_Rule"); }, 5s);
    }

    static Normal_Main_FriendItem* RowOf(const std::string& id) {
        auto* list = harness::FindByPath(kList);
        for (std::size_t i = 0; list && i < list->childCount(); ++i) {
            auto* row = list->GetChild(i)->GetComponent<Normal_Main_FriendItem>();
            if (row && !row->gameObject().IsBeingDestroyed() && row->PLAYERID == id) return row;
        }
        return nullptr;
    }

    bool AddTheOther() {
        step_ = "search";
        harness_.StepFrames(1);  // the page binds its buttons on its first frame
        if (!harness::Type(kSearchKey, other_.nick) || !harness::Click(kSearch))
            return false;
        if (!Until([&] { return RowOf(other_.id) != nullptr; }, 10s)) return false;
        harness_.StepFrames(2);
        auto* row = RowOf(other_.id);
        // The other may have added this player first: then the row offers removal instead.
        if (row->BTN_Add->gameObject().activeSelf() && !harness::Click(row->BTN_Add->gameObject())) return false;
        auto& page = *Normal_Main_Friend::Instance;
        return Until([&] { return std::find(page.FriendIDS.begin(), page.FriendIDS.end(), other_.id) != page.FriendIDS.end() ||
                                  !row->BTN_Add->gameObject().activeSelf(); },
                     10s);
    }

    bool Challenge() {
        // Back to the friend list, which shows the other online.
        harness::FindByPath(kSearchKey)->GetComponent<engine::ui::InputField>()->SetText("");
        if (!harness::Click(kSearch)) return false;
        if (!Until([&] {
                auto* row = RowOf(other_.id);
                return row && row->IsOnline && Normal_Main_Friend::Instance->keyword.empty();
            },
                   20s))
            return false;
        harness_.StepFrames(2);
        return harness::Click(RowOf(other_.id)->Toggle_Select->gameObject()) && harness::Click(kChallenge);
    }

    engine::testing::Harness harness_;
    Player self_, other_;
    std::string step_;  // the last control the run went for, for a failure's report
};

// Runs one client in a child process; the child writes its result and leaves without
// returning into the test framework.
pid_t Spawn(const fs::path& resultFile, std::uint16_t port, const Player& self, const Player& other, bool challenger) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    nlohmann::json result;
    {
        Client client(port, self, other);
        result = client.Run(challenger);
    }
    std::ofstream(resultFile) << result.dump();
    _exit(0);
}

nlohmann::json Wait(pid_t pid, const fs::path& resultFile) {
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(resultFile);
    auto result = nlohmann::json::parse(in, nullptr, false);
    return result.is_discarded() ? nlohmann::json{{"error", "no result"}} : result;
}

void AllowStakes(const fs::path& database, const std::vector<std::string>& ids) {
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
    test_support::ServerProcess server;
    Player ade{"08030000011", "Ade", ""}, bola{"08030000012", "Bola", ""};
    for (Player* p : {&ade, &bola}) {
        p->id = server.CreatePlayer(p->phone, p->nick, kPassword);
        ASSERT_FALSE(p->id.empty());
        ASSERT_EQ(server.Admin({"credit", "--player", p->id, "--coins", "1000", "--reason", "test"}).status, 0);
    }
    AllowStakes(server.DatabasePath(), {ade.id, bola.id});
    const std::uint16_t port = server.Start();
    ASSERT_NE(port, 0);

    const fs::path dir = server.DataDir();
    const pid_t challenger = Spawn(dir / "ade.json", port, ade, bola, true);
    const pid_t challenged = Spawn(dir / "bola.json", port, bola, ade, false);
    const auto a = Wait(challenger, dir / "ade.json");
    const auto b = Wait(challenged, dir / "bola.json");
    ASSERT_FALSE(a.contains("error") || b.contains("error")) << a.dump() << "\n" << b.dump();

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
