#pragma once

// One player's app in a client process of its own, against the server binary, driven through
// the UI as a person would; and the forking of such processes. How an end-to-end test (linking
// app_client, labelled e2e) uses it:
//
//   test_support::ServerProcess server{{}, {"--tls", "false"}};   // the app runs without a CA file
//   ASSERT_NE(server.Start(), 0);
//   const std::vector<std::string> phones{"08030000201", "08030000202"};
//   const auto ids = test_support::CreateFundedPlayers(server, phones, 5000);
//   const auto runs = test_support::RunClientProcesses(server, 2, [&](std::size_t i, test_support::AppClient& c) {
//       if (!c.ReachGameScene(phones[i], GAME_NAME::LUDO, 2)) return 1;   // it wrote why
//       ... play through c.Until(...) and harness clicks, write what it saw: c.Out() << ... << "\n";
//       return 0;
//   });
//   for (const auto& run : runs) ASSERT_TRUE(run.ok) << run.Last();   // run.lines: what it wrote
//
// Every step returns false after writing "failed at <step> in <scene>" as its result's last
// line, so a test reports where a client stopped. A game whose rounds are timed on the client
// as well as on the server plays with PaceToWallClock(true) once at its table.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "core/Global.h"
#include "platform/engine/Harness.h"
#include "tests/support/ServerProcess.h"

namespace test_support {

class AppClient {
public:
    // Every scene of the app built with `config`, pointed at the server's API port; lines the
    // test reads go to out.
    AppClient(std::uint16_t port, std::ostream& out, app::AppConfig config = {});

    engine::testing::Harness& harness() { return harness_; }
    std::ostream& Out() { return out_; }

    // Steps frames until done holds, yielding to the other processes between frames; false
    // when it has not held within the wall-clock timeout.
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    void Frames(long long frames);
    // Unpaced, a headless frame takes far less wall time than the game time it steps. A game
    // whose client clocks must keep pace with the server's (rounds and countdowns timed on
    // both sides) runs its frames paced: each frame then lasts its game time on the wall clock.
    void PaceToWallClock(bool paced) { paced_ = paced; }
    // Writes "failed at <step> in <active scene>" and returns false.
    bool Fail(const std::string& step);

    // From the first splash through the intro to the login screen, as the app opens.
    bool OpenApp();
    // Through the login screen (opened straight away unless it is showing) to the home,
    // settled on its mode.
    bool LogIn(const std::string& phone, const std::string& password = "abc123");
    // The game's normal match scene, as the home's game button opens it, on its first page.
    bool OpenMatchScene(GAME_NAME game);
    // From that page: play, the player count (and for Soccer the game type's button,
    // soccerType) and the proposed stake lowered by `stakeDecrements` presses, left on the
    // stake page; StartSearch presses its search. Search does both.
    bool ChooseStake(int players, int stakeDecrements = 0);
    bool StartSearch();
    bool Search(int players, int stakeDecrements = 0);
    std::string soccerType = "BTN_KickOff";
    // Until the game scene is active and `ready` holds (a table's controller, say).
    bool WaitForGameScene(const std::function<bool()>& ready = {}, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // LogIn, OpenMatchScene, Search and WaitForGameScene in one.
    bool ReachGameScene(const std::string& phone, GAME_NAME game, int players, const std::function<bool()>& ready = {});

    // True when the object at path is active in the hierarchy.
    static bool Shown(const std::string& path);

private:
    engine::testing::Harness harness_;
    std::ostream& out_;
    GAME_NAME game_ = GAME_NAME::NONE;
    bool paced_ = false;
};

// Players made through the server's admin command, each credited with coins; their IDs in
// order. A failed command is a test failure and an empty ID.
std::vector<std::string> CreateFundedPlayers(const ServerProcess& server, const std::vector<std::string>& phones,
                                             long long coins);

// What one client process left: whether it exited with status 0, and the lines it wrote.
struct ClientRun {
    bool ok = false;
    std::vector<std::string> lines;
    // The last line (where a failed client stopped), or "" when it wrote none.
    std::string Last() const { return lines.empty() ? "" : lines.back(); }
};

// Forks `count` client processes at once; each runs body(index, client) with a fresh
// AppClient on the server's API port (built with `config`), and exits with what body returns
// (1 when it throws). Waits for all of them.
std::vector<ClientRun> RunClientProcesses(const ServerProcess& server, std::size_t count,
                                          const std::function<int(std::size_t, AppClient&)>& body,
                                          const app::AppConfig& config = {});

}  // namespace test_support
