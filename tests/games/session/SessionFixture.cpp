/*
 * Builds the shared ground for the session tests: scenes that hold the test components, a
 * per-frame hook that moves the clock and polls the bare clients, and helpers that bring a match
 * to a given stage. EnterMatch logs in, finds a match, fills Global and loads the scene;
 * OpponentJoins connects the other side; StartedMatch chains both and waits for play to begin.
 * Match data passes to the scene through TestRTManager::Message and Global, so these must be
 * complete before the scene loads. ResetGlobals clears that shared state before and after a test.
 */
#include "tests/games/session/SessionFixture.h"

#include <algorithm>
#include <cmath>

#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/ShellObjects.h"
#include "platform/backend/Requests.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "tests/support/StepUntil.h"

namespace session::testing {

engine::Ref<TestRTManager> TestRTManager::Instance;
// Static, so it can be filled before the component that reads it exists; TestLobby reads the same
// value.
std::optional<backend::Data> TestRTManager::Message;

std::vector<std::string> TestRTManager::PresenceList() const { return Global::PlayerIdList; }

// Returning false leaves other opcodes unclaimed. Each state reply is counted, not just the first,
// so tests can detect a fresh one after a reconnect.
bool TestRTManager::ReceiveGamePacket(const backend::RtPacket& packet) {
    if (packet.opCode != Policy().stateOpcode) return false;
    started = true;
    ++stateReplies;
    return true;
}

engine::Ref<TestLobby> TestLobby::Instance;
std::int32_t TestLobby::Round = 0;
bool TestLobby::DiceLike = false;

void TestLobby::StartTournament() {
    ++starts;
    // Recorded at the moment of the start, since the session may change afterwards; this is what
    // tells a lobby that closes first from one that does not.
    sessionOpenAtStart = realTimeSession && realTimeSession->IsReady();
}

namespace {

void ResetGlobals() {
    Global::IsOnline = false;
    Global::IsMultiMode = false;
    Global::GameName = GAME_NAME::NONE;
    Global::UserId.clear();
    Global::PlayerIdList.clear();
    Global::PlayerPeerIdList.clear();
    LoadSceneManager::IsPlayAgain = false;
    TestRTManager::Message.reset();
    TestLobby::Round = 0;
    TestLobby::DiceLike = false;
}

}  // namespace

void SessionFixture::SetUp() {
    OnlineFixture::SetUp();
    ResetGlobals();
    // The listener captures this fixture, so TearDown must remove it before the fixture is
    // destroyed.
    engine::Log::SetListener([this](engine::LogLevel, const std::string& line) { logLines.push_back(line); });
    const std::uint16_t apiPort = server->ApiPort();
    engine::SceneManager::Register("TEST_Boot", [apiPort](engine::Scene&) {
        ShellSettings settings;
        settings.serverPort = apiPort;
        AddShellObjects(settings);
    });
    engine::SceneManager::Register("WHOT_Main", [](engine::Scene&) {});
    engine::SceneManager::Register("WHOT_Game", [](engine::Scene&) {
        engine::GameObject::Create("RT_Manager").AddComponent<TestRTManager>();
    });
    engine::SceneManager::Register("WHOT_Tournament", [](engine::Scene&) {
        engine::GameObject::Create("Tournament_RT").AddComponent<TestLobby>();
    });
    harness.LoadScene("TEST_Boot");
}

void SessionFixture::TearDown() {
    engine::Log::SetListener({});
    engine::SceneManager::ClearRegistry();
    ResetGlobals();
    OnlineFixture::TearDown();
}

void SessionFixture::PerFrame() {
    // The wall clock moves with frame time, so whole seconds pass as frames are stepped.
    harness.clock().SetNow(engine::testing::Harness::kStartUtcMs + std::llround(engine::Time::timeAsDouble() * 1000));
    // The opponent has no rt until it joins the relay, so both pointers are checked before a beat
    // is sent.
    if (opponentHeartbeats && opponent && opponent->rt) {
        heartbeatClock += engine::Time::deltaTime();
        if (heartbeatClock >= rt::kHeartbeatSeconds) {
            heartbeatClock = 0;
            opponent->rt->Send(protocol::opcode::kOnlineStatus, {}, {0});
        }
    }
    for (auto& client : clients) client->Poll();  // the server's loop runs with its clients
}

bool SessionFixture::StepUntil(const std::function<bool()>& done, long long maxFrames) {
    return test_support::StepUntil(harness, done, maxFrames);
}

// The time condition is meant to end the loop, so the frame cap is set very high. The last step
// may run past the end by part of a frame.
void SessionFixture::StepSimSeconds(double seconds) {
    const double end = engine::Time::timeAsDouble() + seconds;
    StepUntil([end] { return engine::Time::timeAsDouble() >= end; }, 1000000);
}

void SessionFixture::EnterMatch(const std::string& scene, bool viaProxy) {
    // Built before the Player calls: with players empty it gives 2348010000000, the number the app
    // then logs in with as user.
    const std::string phone = "23480" + std::to_string(10000000 + players.size());
    user = &Player(1000);
    opponent = &Player(1000);
    backend::Client& app = Backend_Manager::Instance->Client();
    std::optional<backend::Reply> login;
    backend::AuthenticationRequest(app)
        .SetUserName(phone)
        .SetPassword("abc123")
        .SetScriptData({{"action", "authenticationRequest"}, {"device_id", "device-1"}, {"version", Global::VERSION},
                        {"push_token", ""}})
        .Send([&](const backend::Reply& r) { login = r; });
    ASSERT_TRUE(StepUntil([&] { return login.has_value(); }));
    ASSERT_FALSE(login->HasErrors()) << login->GetErrors().ToJson();

    // Listening starts before either side searches, because the match can be announced as soon as
    // both have.
    auto found = app.Messages(protocol::kMatchFoundMessage).Add([](const backend::Data& m) { TestRTManager::Message = m; });
    std::optional<backend::Reply> searched;
    // The game is the part before the underscore: "WHOT_Game" and "WHOT_Tournament" both give
    // "WHOT_2".
    const std::string code = scene.substr(0, scene.find('_')) + "_2";
    backend::MatchmakingRequest(app).SetMatchShortCode(code).SetSkill(100).Send(
        [&](const backend::Reply& r) { searched = r; });
    ASSERT_FALSE(Search(*opponent, code, 100).HasErrors());
    // The search reply and the two match messages arrive on separate paths, so all three are
    // awaited. The opponent needs its own message before it can join.
    ASSERT_TRUE(StepUntil([&] { return searched && TestRTManager::Message && opponent->Count(protocol::kMatchFoundMessage) > 0; }));

    // What the match hand-off leaves in Global: the players in ascending peer order.
    auto participants = backend::MatchMessage(*TestRTManager::Message).GetParticipants();
    std::sort(participants.begin(), participants.end(), [](auto& a, auto& b) { return a.peerId < b.peerId; });
    // The two lists grow in step, so one index names the same player in both.
    for (const auto& p : participants) {
        Global::PlayerIdList.push_back(p.id);
        Global::PlayerPeerIdList.push_back(static_cast<std::int32_t>(p.peerId));
    }
    // Only the app's copy of the message gets the proxy's port. The opponent keeps the relay's own
    // port, so cutting the proxy drops the app's link alone.
    if (viaProxy) {
        proxy = LinkProxy::Start(io, server->RelayPort());
        protocol::Json message = TestRTManager::Message->Json();
        message["port"] = proxy->Port();
        TestRTManager::Message = backend::Data(message);
    }
    Global::UserId = user->id;
    Global::IsMultiMode = true;
    Global::GameName = GAME_NAME::WHOT;
    HandOff(*TestRTManager::Message);
    harness.LoadScene(scene);
}

void SessionFixture::OpponentJoins(bool ready) {
    Connect(*opponent);
    // Readiness can only be sent over a connected relay session, so the join is awaited first.
    ASSERT_TRUE(StepUntil([&] { return opponent->rt->IsReady(); }));
    if (ready) opponent->rt->Send(protocol::opcode::kReady, {}, {0});
}

void SessionFixture::StartedMatch(bool viaProxy) {
    EnterMatch("WHOT_Game", viaProxy);
    // A failed assertion inside EnterMatch only leaves EnterMatch, so the instance is checked
    // again before Manager() dereferences it.
    ASSERT_TRUE(TestRTManager::Instance);
    OpponentJoins(true);
    // The app's state reply and the opponent's start packet travel over different connections;
    // waiting for both lets a test rely on either.
    ASSERT_TRUE(StepUntil([&] { return Manager().started && !opponent->PacketsOf(protocol::opcode::kStartGame).empty(); }));
}

std::size_t SessionFixture::EchoesNaming(const std::string& id) const {
    std::size_t n = 0;
    // Key 3 of an online-status packet carries the ID of the player heard; each match adds one.
    for (const auto& p : opponent->PacketsOf(protocol::opcode::kOnlineStatus)) n += p.data.GetString(3) == id;
    return n;
}

std::string SessionFixture::ActiveScene() const { return engine::SceneManager::ActiveSceneName(); }

bool SessionFixture::OfflineShown() const {
    auto& canvas = CommonCanvasManager::Instance;
    return canvas && canvas->Panel_Offline && canvas->Panel_Offline->activeSelf();
}

}  // namespace session::testing
