// Three players on the real server binary, each a client process of its own (engine, data
// folder, backend session), driven through the UI: two strangers searching WHOT_2 at one stake
// meet on the versus page with the same players in the same order, while a third searching at
// another stake is left searching.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/Scenes.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Scene.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/ui/InputField.h"
#include "tests/support/ServerProcess.h"

namespace {

namespace fs = std::filesystem;
namespace harness = engine::ui::harness;

struct Player {
    std::string phone;
    std::string id;
    int stakeSteps;  // minus presses from the proposed 1000
};

bool Step(engine::testing::Harness& h, const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        h.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
}

bool Shown(const std::string& path) {
    auto* o = harness::FindByPath(path);
    return o && o->activeInHierarchy();
}

// One client: log in through the login screen, open Whot's match scene as the home's game
// button does, search two-player Whot at its stake and write what the versus page shows.
int RunClient(std::uint16_t port, const Player& player, const fs::path& out, int searchFrames) {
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
    harness::FindByPath("Canvas_Login/Panel_Login/Input_PhoneNumber")->GetComponent<engine::ui::InputField>()->SetText(player.phone);
    harness::FindByPath("Canvas_Login/Panel_Login/Input_Password")->GetComponent<engine::ui::InputField>()->SetText("abc123");
    if (!harness::Click("Canvas_Login/Panel_Login/BTN_Next")) return fail("login button");
    if (!Step(h, [] { return engine::SceneManager::ActiveSceneName() == "6_Home"; }, 3000)) return fail("home");
    // The home settles its mode once the season has loaded; the player then picks normal Whot.
    if (!Step(h, [] { return Shown("Canvas_Mode") || Shown("Canvas_Competition"); }, 3000)) return fail("home settled");
    Global::GameMode = GAME_MODE::NORMAL;
    Global::GameName = GAME_NAME::WHOT;
    LoadSceneManager::Instance->LoadMainScene();
    if (!Step(h, [] {
            return engine::SceneManager::ActiveSceneName() == "WHOT_Main" && Shown("Canvas_Normal/Panel_Mode") &&
                   !CommonCanvasManager::Instance->IsLoadingShown();
        }, 3000))
        return fail("match scene");
    if (Shown("Canvas_Normal/Panel_Rule")) harness::Click("Canvas_Normal/Panel_Rule/BTN_Close");
    h.StepFrames(2);
    if (!harness::Click("Canvas_Normal/Panel_Mode/BTN_Play")) return fail("play");
    h.StepFrames(2);
    if (!harness::Click("Canvas_Normal/Panel_Play_Players/BTN_2")) return fail("count");
    h.StepFrames(2);
    for (int i = 0; i < player.stakeSteps; ++i) harness::Click("Canvas_Normal/Panel_Play_EntryFee/BTN_Dec");
    result << harness::TextOf("Canvas_Normal/Panel_Play_EntryFee/TXT_Place") << "\n";
    if (!harness::Click("Canvas_Normal/Panel_Play_EntryFee/BTN_Next")) return fail("next");
    if (!Step(h, [] { return Shown("Canvas_Normal/Panel_Play_Loading") || engine::SceneManager::ActiveSceneName() == "WHOT_Game"; },
              searchFrames)) {
        result << "still searching\n";
        return 0;
    }
    for (const auto& id : Global::PlayerIdList) result << id << " ";
    result << "\n" << Global::MatchID << "\n";
    return 0;
}

TEST(MatchFlowEndToEndTest, WhotStrangersAtOneStakeMeetAndAnotherStakeWaits) {
    test_support::ServerProcess server;
    const std::uint16_t port = server.Start();
    ASSERT_NE(port, 0);
    std::vector<Player> players{{"08030000101", "", 0}, {"08030000102", "", 0}, {"08030000103", "", 1}};
    for (auto& p : players) {
        p.id = server.CreatePlayer(p.phone, "P" + p.phone.substr(9));
        ASSERT_FALSE(p.id.empty());
        ASSERT_EQ(server.Admin({"credit", "--player", p.id, "--coins", "5000"}).status, 0);
    }
    const fs::path dir = server.DataDir() / "clients";
    fs::create_directories(dir);
    std::vector<pid_t> children;
    for (std::size_t i = 0; i < players.size(); ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) _exit(RunClient(port, players[i], dir / ("client" + std::to_string(i)), i == 2 ? 2400 : 6000));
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
    const auto a = lines(0), b = lines(1), c = lines(2);
    ASSERT_EQ(a.size(), 3u) << (a.empty() ? "" : a.back());
    ASSERT_EQ(b.size(), 3u) << (b.empty() ? "" : b.back());
    EXPECT_EQ(a[0], "₦1000");
    EXPECT_EQ(a[1], b[1]);  // the same players in the same order
    EXPECT_EQ(a[2], b[2]);  // in one match
    EXPECT_NE(a[1].find(players[0].id), std::string::npos);
    EXPECT_NE(a[1].find(players[1].id), std::string::npos);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0], "₦500");
    EXPECT_EQ(c[1], "still searching");
}

}  // namespace
