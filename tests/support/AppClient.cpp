/*
 * Plays the app as a user would, by stepping frames, finding objects by their scene path and
 * clicking them, from the splash screen to a running game. Each step waits with Until for the
 * scene and panels it needs; a step that fails writes one line through Fail and returns false, so
 * chained steps stop there. The functions at the end create funded players on a test server and
 * run several clients at once, each in a forked process whose output goes to a file that the
 * parent reads back.
 */
#include "tests/support/AppClient.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/Scenes.h"
#include "core/CommonCanvasManager.h"
#include "core/LoadSceneManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/ui/InputField.h"
#include "tests/support/StepUntil.h"

namespace test_support {

namespace harness = engine::ui::harness;
namespace fs = std::filesystem;

namespace {

bool SceneIs(const std::string& name) { return engine::SceneManager::ActiveSceneName() == name; }

// The canvas instance is checked before use because it may not exist yet. Clicks should wait for
// this, not just for the scene name.
bool Settled() { return Global::IsOnline && CommonCanvasManager::Instance && !CommonCanvasManager::Instance->IsLoadingShown(); }

// Soccer's match scene has a canvas of its own, and its count page asks for the game type too.
std::string MatchCanvas(GAME_NAME game) { return game == GAME_NAME::SOCCER ? "Canvas_Soccer" : "Canvas_Normal"; }

}  // namespace

// The config is a copy, so setting the port leaves the caller's untouched. Scenes are registered
// here, before any method loads one.
AppClient::AppClient(std::uint16_t port, std::ostream& out, app::AppConfig config) : out_(out) {
    config.shell.serverPort = port;
    app::RegisterScenes(config);
}

bool AppClient::Until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    // Unpaced clients step without holding to real time; the loop below keeps one frame per step
    // period of the wall clock.
    if (!paced_) return StepUntil(harness_, done, timeout);
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(harness_.runner().step()));
    const auto deadline = Clock::now() + timeout;
    auto next = Clock::now();
    while (Clock::now() < deadline) {
        if (done()) return true;
        harness_.StepFrames(1);
        next += period;
        if (next > Clock::now()) {
            std::this_thread::sleep_until(next);
        } else {
            // Behind on a loaded machine: carry on from now rather than in a burst.
            next = Clock::now();
        }
    }
    // The last frame may have met the condition just as the time ran out, so it is checked once
    // more.
    return done();
}

void AppClient::Frames(long long frames) {
    if (!paced_) {
        // The condition is never true, so exactly the frame limit ends the stepping.
        StepUntil(harness_, [] { return false; }, frames, kOtherProcessYield);
        return;
    }
    long long run = 0;
    // The condition is tested before each frame: with frames = 2 it sees 0 and 1, steps twice,
    // then sees 2 and stops. The hour is only an upper bound.
    Until([&] { return run++ >= frames; }, std::chrono::hours(1));
}

bool AppClient::Fail(const std::string& step) {
    // Flushed at once, so the line survives if the process dies soon after.
    out_ << "failed at " << step << " in " << engine::SceneManager::ActiveSceneName() << "\n" << std::flush;
    return false;
}

bool AppClient::Shown(const std::string& path) {
    // An object can exist but be inactive, itself or through a parent; that counts as not shown.
    auto* object = harness::FindByPath(path);
    return object && object->activeInHierarchy();
}

bool AppClient::OpenApp() {
    if (!harness_.LoadScene("1_Splash_Logo")) return Fail("splash scene");
    if (!Until([] { return SceneIs("3_Login&Register"); }) || !Until(Settled)) return Fail("intro");
    if (!harness::Click("Canvas_Intro/BTN_Login")) return Fail("intro login button");
    if (!Until([] { return SceneIs("4_Login"); })) return Fail("login scene");
    return true;
}

bool AppClient::LogIn(const std::string& phone, const std::string& password) {
    // After OpenApp the login scene is already active. Otherwise it is loaded directly, so LogIn
    // also works on its own.
    if (!SceneIs("4_Login") && !harness_.LoadScene("4_Login")) return Fail("login scene");
    if (!Until(Settled)) return Fail("online");
    auto* phoneField = harness::FindByPath("Canvas_Login/Panel_Login/Input_PhoneNumber");
    auto* passwordField = harness::FindByPath("Canvas_Login/Panel_Login/Input_Password");
    if (!phoneField || !passwordField) return Fail("login fields");
    phoneField->GetComponent<engine::ui::InputField>()->SetText(phone);
    passwordField->GetComponent<engine::ui::InputField>()->SetText(password);
    if (!harness::Click("Canvas_Login/Panel_Login/BTN_Next")) return Fail("login button");
    if (!Until([] { return SceneIs("6_Home"); })) return Fail("home");
    // The home settles its mode once the season has loaded.
    if (!Until([] { return Shown("Canvas_Mode") || Shown("Canvas_Competition"); })) return Fail("home settled");
    return true;
}

bool AppClient::OpenMatchScene(GAME_NAME game) {
    // ChooseStake, StartSearch and WaitForGameScene build their paths from this, so OpenMatchScene
    // has to come before them.
    game_ = game;
    // The globals are set before the main scene is loaded, in place of the choices a user makes on
    // the home screen.
    Global::GameMode = GAME_MODE::NORMAL;
    Global::GameName = game;
    LoadSceneManager::Instance->LoadMainScene();
    const std::string scene = std::string(ToString(game)) + "_Main";
    const std::string mode = MatchCanvas(game) + "/Panel_Mode";
    if (!Until([&] { return SceneIs(scene) && Shown(mode) && Settled(); })) return Fail("match scene");
    return true;
}

bool AppClient::ChooseStake(int players, int stakeDecrements) {
    const std::string canvas = MatchCanvas(game_) + "/";
    // The rule panel is closed only if it is up; its absence is no failure.
    if (Shown(canvas + "Panel_Rule")) harness::Click(canvas + "Panel_Rule/BTN_Close");
    // The frames between clicks let the UI act on one before the next panel is looked up.
    Frames(2);
    if (!harness::Click(canvas + "Panel_Mode/BTN_Play")) return Fail("play");
    Frames(2);
    // For 2 players this ends in Panel_Play_Players/BTN_2, or in Soccer
    // Panel_Play_Mode/Panel_Players/BTN_2.
    const std::string counts = game_ == GAME_NAME::SOCCER ? "Panel_Play_Mode/Panel_Players/BTN_" : "Panel_Play_Players/BTN_";
    if (!harness::Click(canvas + counts + std::to_string(players))) return Fail("player count");
    Frames(2);
    if (game_ == GAME_NAME::SOCCER) {
        if (!harness::Click(canvas + "Panel_Play_Mode/Panel_Type/" + soccerType)) return Fail("game type");
        Frames(2);
    }
    // With 0 the stake stays as the panel offers it.
    for (int i = 0; i < stakeDecrements; ++i)
        if (!harness::Click(canvas + "Panel_Play_EntryFee/BTN_Dec")) return Fail("stake");
    return true;
}

bool AppClient::StartSearch() {
    if (!harness::Click(MatchCanvas(game_) + "/Panel_Play_EntryFee/BTN_Next")) return Fail("search");
    return true;
}

bool AppClient::Search(int players, int stakeDecrements) { return ChooseStake(players, stakeDecrements) && StartSearch(); }

bool AppClient::WaitForGameScene(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
    const std::string scene = std::string(ToString(game_)) + "_Game";
    // An empty ready function means that reaching the scene is enough.
    if (!Until([&] { return SceneIs(scene) && (!ready || ready()); }, timeout)) return Fail("game scene");
    return true;
}

bool AppClient::ReachGameScene(const std::string& phone, GAME_NAME game, int players, const std::function<bool()>& ready) {
    return LogIn(phone) && OpenMatchScene(game) && Search(players) && WaitForGameScene(ready);
}

std::vector<std::string> CreateFundedPlayers(const ServerProcess& server, const std::vector<std::string>& phones,
                                             long long coins) {
    std::vector<std::string> ids;
    for (const auto& phone : phones) {
        // The name is P and the last four digits: 08030000001 gives P0001. A phone of four
        // characters or fewer is used whole.
        std::string id = server.CreatePlayer(phone, "P" + phone.substr(phone.size() > 4 ? phone.size() - 4 : 0));
        EXPECT_FALSE(id.empty()) << "create-player " << phone;
        if (!id.empty()) {
            EXPECT_EQ(server.Admin({"credit", "--player", id, "--coins", std::to_string(coins)}).status, 0) << "credit " << phone;
        }
        // An empty ID is kept too, so ids[i] still belongs to phones[i].
        ids.push_back(std::move(id));
    }
    return ids;
}

std::vector<ClientRun> RunClientProcesses(const ServerProcess& server, std::size_t count,
                                          const std::function<int(std::size_t, AppClient&)>& body,
                                          const app::AppConfig& config) {
    const fs::path dir = server.DataDir() / "clients";
    fs::create_directories(dir);
    auto file = [&](std::size_t i) { return dir / ("client" + std::to_string(i)); };
    std::vector<pid_t> children;
    for (std::size_t i = 0; i < count; ++i) {
        // Clears output of an earlier run in the same directory, which would otherwise be read as
        // this client's if the child wrote nothing.
        fs::remove(file(i));
        const pid_t pid = fork();
        if (pid < 0) {
            ADD_FAILURE() << "fork";
            // Children already started are still waited for below.
            break;
        }
        if (pid == 0) {
            // Starts as failure, so an exception from the client or the body leaves a non-zero
            // exit status.
            int status = 1;
            {
                // The enclosing block closes this stream before _exit, which runs no destructors
                // and would lose buffered lines.
                std::ofstream out(file(i));
                try {
                    AppClient client(server.ApiPort(), out, config);
                    status = body(i, client);
                } catch (const std::exception& e) {
                    out << "failed with " << e.what() << "\n";
                } catch (...) {
                    out << "failed with an exception\n";
                }
            }
            // No exit handlers: the test process's own state (GoogleTest, the server object)
            // belongs to the parent.
            _exit(status);
        }
        children.push_back(pid);
    }
    // Sized by count and not by children started, so the caller can index every client even after
    // a failed fork.
    std::vector<ClientRun> runs(count);
    for (std::size_t i = 0; i < children.size(); ++i) {
        int status = 0;
        // The children run side by side, so waiting in order costs no extra time: one that ended
        // earlier is collected when its turn comes.
        waitpid(children[i], &status, 0);
        // A child killed by a signal did not exit normally and counts as failed; otherwise body
        // must have returned 0.
        runs[i].ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::ifstream in(file(i));
        for (std::string line; std::getline(in, line);) runs[i].lines.push_back(line);
    }
    return runs;
}

}  // namespace test_support
