#pragma once
// One app-side real-time manager in a headless engine with the shell's persistent managers,
// against the real server in-process, and one bare client library player as the opponent.
// The engine's wall clock follows frame time, so whole-second presence checks run at frame
// speed; the server's own timers run on real time and are kept well away.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "games/session/GameRealTimeManager.h"
#include "games/session/TournamentRTManager.h"
#include "platform/engine/FrameHook.h"
#include "platform/engine/Harness.h"
#include "tests/games/session/LinkProxy.h"
#include "tests/server/online/OnlineFixture.h"

namespace session::testing {

// A minimal table: it starts with its first state reply, and records what the layer shows.
class TestRTManager final : public GameRealTimeManager {
public:
    static engine::Ref<TestRTManager> Instance;
    static std::optional<backend::Data> Message;

    explicit TestRTManager(RtPolicy policy = {.logPrefix = "TEST_RT"}) : GameRealTimeManager(std::move(policy)) {}
    void Awake() override { Instance = this; }
    void Start() override {
        Reset_AllData();
        StartCoroutine(OnReadyOnline());
    }

    bool started = false;
    bool result = false;
    bool paused = false;
    int stateReplies = 0;
    std::vector<bool> active{true, true};
    std::map<std::string, bool> reconnecting;
    std::vector<std::string> gone;
    std::vector<std::string> ownChats;
    std::vector<std::pair<std::string, std::string>> chats;  // player ID, text

protected:
    const std::optional<backend::Data>& MatchMessage() const override { return Message; }
    bool HasGame() const override { return true; }
    bool GameStarted() const override { return started; }
    bool IsExistResult() const override { return result; }
    void SetGamePaused(bool p) override { paused = p; }
    std::vector<std::string> PresenceList() const override;
    bool SeatActive(std::size_t index, const std::string&) const override {
        return index < active.size() && active[index];
    }
    void ShowReconnecting(std::size_t, const std::string& id, bool shown) override { reconnecting[id] = shown; }
    void ShowOwnChat(const std::string& message) override { ownChats.push_back(message); }
    void ShowChat(const std::string& id, int, const std::string& message) override { chats.emplace_back(id, message); }
    void SetDisconnectPlayer(const std::string& id) override { gone.push_back(id); }
    bool ReceiveGamePacket(const backend::RtPacket& packet) override;
};

// A cup lobby that counts its starts.
class TestLobby final : public TournamentRTManager {
public:
    static engine::Ref<TestLobby> Instance;
    static std::int32_t Round;
    static bool DiceLike;

    TestLobby() : TournamentRTManager("TEST_CUP") {}
    void Awake() override { Instance = this; }

    int starts = 0;
    bool sessionOpenAtStart = false;

protected:
    const std::optional<backend::Data>& MatchMessage() const override { return TestRTManager::Message; }
    std::int32_t TournamentRound() const override { return Round; }
    void StartTournament() override;
    bool ClosesSessionBeforeStart() const override { return DiceLike; }
    bool CancelClosesSession() const override { return !DiceLike; }
};

class SessionFixture : public server::testing::OnlineFixture {
protected:
    void Tune(server::match::PlaySettings& s) override { s.readyTimeoutMs = 1500; }
    void SetUp() override;
    void TearDown() override;

    // Steps frames (yielding briefly to the network) until done() holds; false after maxFrames.
    bool StepUntil(const std::function<bool()>& done, long long maxFrames = 900);
    void StepSimSeconds(double seconds);
    // Logs in, matches the app's user with one opponent on the scene's game for two, fills
    // Global and enters the scene; with a proxy, the app's relay link runs through it.
    void EnterMatch(const std::string& scene = "WHOT_Game", bool viaProxy = false);
    // What the match hand-off leaves for a real game scene besides Global, just before it loads.
    virtual void HandOff(const backend::Data&) {}
    // The opponent joins the relay; with ready, it announces readiness too.
    void OpponentJoins(bool ready);
    // Both ready and the app's table laid by its first state reply.
    void StartedMatch(bool viaProxy = false);
    std::size_t EchoesNaming(const std::string& id) const;

    TestRTManager& Manager() { return *TestRTManager::Instance; }
    std::string ActiveScene() const;
    bool OfflineShown() const;

    engine::testing::Harness harness;
    server::testing::OnlinePlayer* user = nullptr;  // the app's player (its bare client unused)
    server::testing::OnlinePlayer* opponent = nullptr;
    bool opponentHeartbeats = false;
    std::vector<std::string> logLines;
    std::shared_ptr<LinkProxy> proxy;

private:
    engine::FrameHook pollServer{engine::FramePhase::EarlyUpdate, [this] { PerFrame(); }};
    void PerFrame();
    double heartbeatClock = 0;
};

}  // namespace session::testing
