// LUDO_2 on the real server binary, each player a client process of its own driven through
// the UI: the players meet, roll and tap their lit seeds (the second lets its first turns run
// out, so the automatic play takes them), and play to the result; both see the same winner and
// the winner's balance is the stake's net prize, as the server booked it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/Scenes.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "games/ludo/table/LudoGameController.h"
#include "match/rules/PrizeRules.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Scene.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/ui/InputField.h"
#include "tests/support/ServerProcess.h"

namespace {

namespace fs = std::filesystem;
namespace harness = engine::ui::harness;
using LUDO::LudoGameController;

bool Step(engine::testing::Harness& h, const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        h.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
}

bool Shown(const std::string& path) {
    auto* o = harness::FindByPath(path);
    return o && o->activeInHierarchy();
}

int RunClient(std::uint16_t port, const std::string& phone, int turnsLeftToTheClock, const fs::path& out) {
    engine::testing::Harness h;
    app::AppConfig config;
    config.shell.serverPort = port;
    app::RegisterScenes(config);
    std::ofstream result(out);
    auto fail = [&](const char* step) {
        result << "failed at " << step << " in " << engine::SceneManager::ActiveSceneName() << "\n";
        return 1;
    };
    if (!h.LoadScene("4_Login")) return fail("login scene");
    if (!Step(h, [] { return Global::IsOnline && !CommonCanvasManager::Instance->IsLoadingShown(); }, 3000)) return fail("online");
    harness::FindByPath("Canvas_Login/Panel_Login/Input_PhoneNumber")->GetComponent<engine::ui::InputField>()->SetText(phone);
    harness::FindByPath("Canvas_Login/Panel_Login/Input_Password")->GetComponent<engine::ui::InputField>()->SetText("abc123");
    if (!harness::Click("Canvas_Login/Panel_Login/BTN_Next")) return fail("login button");
    if (!Step(h, [] { return engine::SceneManager::ActiveSceneName() == "6_Home"; }, 3000)) return fail("home");
    if (!Step(h, [] { return Shown("Canvas_Mode") || Shown("Canvas_Competition"); }, 3000)) return fail("home settled");
    Global::GameMode = GAME_MODE::NORMAL;
    Global::GameName = GAME_NAME::LUDO;
    LoadSceneManager::Instance->LoadMainScene();
    if (!Step(h, [] {
            return engine::SceneManager::ActiveSceneName() == "LUDO_Main" && Shown("Canvas_Normal/Panel_Mode") &&
                   !CommonCanvasManager::Instance->IsLoadingShown();
        }, 3000))
        return fail("match scene");
    if (Shown("Canvas_Normal/Panel_Rule")) harness::Click("Canvas_Normal/Panel_Rule/BTN_Close");
    h.StepFrames(2);
    if (!harness::Click("Canvas_Normal/Panel_Mode/BTN_Play")) return fail("play");
    h.StepFrames(2);
    if (!harness::Click("Canvas_Normal/Panel_Play_Players/BTN_2")) return fail("count");
    h.StepFrames(2);
    if (!harness::Click("Canvas_Normal/Panel_Play_EntryFee/BTN_Next")) return fail("next");
    if (!Step(h, [] { return engine::SceneManager::ActiveSceneName() == "LUDO_Game" && LudoGameController::Instance; }, 20000))
        return fail("game scene");
    const std::string table = "Canvas_GamePlay/Layer_GamePlay/Ludo_Table/";
    int myTurns = 0;
    bool wasMine = false;
    const bool over = Step(h, [&] {
        LudoGameController* t = LudoGameController::Instance.get();
        if (!t) return false;
        if (t->IsExistResult()) return true;
        const bool mine = t->IsMyTurn();
        if (mine && !wasMine) ++myTurns;
        wasMine = mine;
        if (!mine || myTurns <= turnsLeftToTheClock) return false;
        const std::string seat = std::to_string(t->myIndex());
        if (harness::CanReach(table + "Dice" + seat + "/BTN_Roll")) harness::Click(table + "Dice" + seat + "/BTN_Roll");
        for (int seed = 0; seed < 4; ++seed)
            if (t->IsLit(t->myIndex(), seed) && harness::Click(table + "Seed_" + seat + "_" + std::to_string(seed))) {
                if (harness::CanReach(table + "Panel_Step/BTN_STEP1")) harness::Click(table + "Panel_Step/BTN_STEP1");
                break;
            }
        return false;
    }, 400000);
    if (!over) {
        LudoGameController* t = LudoGameController::Instance.get();
        if (t) {
            result << "stage " << static_cast<int>(t->stage()) << " current " << t->State().currentPlayerIndex << " me " << t->myIndex()
                   << " turns " << myTurns << " seeds";
            for (const auto& p : t->State().players)
                for (const auto& seed : p.seeds) result << " " << seed.currentPosition;
            result << "\n";
        }
        return fail("result");
    }
    LudoGameController& t = *LudoGameController::Instance;
    result << t.SeatOrder()[static_cast<std::size_t>(t.State().winner)] << "\n" << Global::UserId << "\n";
    // The balances arrive with "TRANSACTION" before the decision.
    Step(h, [] { return false; }, 120);
    result << static_cast<long long>(Global::Real_Coins) << " " << static_cast<long long>(Global::KZ_Coins) << "\n";
    return 0;
}

TEST(LudoEndToEndTest, Ludo2IsPlayedToTheResultAndTheWinnerGetsTheNetPrize) {
    test_support::ServerProcess server{{}, {"--tls", "false"}};
    const std::uint16_t port = server.Start();
    ASSERT_NE(port, 0);
    const std::vector<std::string> phones{"08030000201", "08030000202"};
    for (const auto& phone : phones) {
        const std::string id = server.CreatePlayer(phone, "P" + phone.substr(9));
        ASSERT_FALSE(id.empty());
        ASSERT_EQ(server.Admin({"credit", "--player", id, "--coins", "5000"}).status, 0);
    }
    const fs::path dir = server.DataDir() / "clients";
    fs::create_directories(dir);
    std::vector<pid_t> children;
    for (std::size_t i = 0; i < phones.size(); ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) _exit(RunClient(port, phones[i], i == 1 ? 2 : 0, dir / ("client" + std::to_string(i))));
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto lines = [&](std::size_t i) {
        std::ifstream in(dir / ("client" + std::to_string(i)));
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    };
    const auto a = lines(0), b = lines(1);
    ASSERT_EQ(a.size(), 3u) << (a.empty() ? "" : a.back());
    ASSERT_EQ(b.size(), 3u) << (b.empty() ? "" : b.back());
    EXPECT_EQ(a[0], b[0]) << "one winner on both tables";
    const auto& winner = a[0] == a[1] ? a : b;
    const auto& loser = a[0] == a[1] ? b : a;
    EXPECT_EQ(winner[2], std::to_string(prize::NetPrize(2, 1000)) + " 4000");
    EXPECT_EQ(loser[2], "0 4000");
}

}  // namespace
