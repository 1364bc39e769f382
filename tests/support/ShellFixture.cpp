/*
 * Runs the shell's managers and a fake backend on one thread. The frame hook polls io_ in
 * EarlyUpdate, so apart from the poll in StopServer, network traffic moves only as frames are
 * stepped. The constructor starts the server before it loads TEST_Boot, because that scene's
 * builder reads port_. Each request reaches Handle, which looks up the scripted reply under the
 * name KeyOf gives it, and RequestsFor filters by that same name.
 */
#include "tests/support/ShellFixture.h"

#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/ShellObjects.h"
#include "platform/engine/Scene.h"
#include "tests/support/StepUntil.h"

namespace shell::testing {
namespace {

constexpr const char* kStandIns[] = {"1_Splash_Logo", "2_Splash_Start", "3_Login&Register", "4_Login",
                                     "5_Register", "6_Home", "TEST_Lobby", "WHOT_Main", "WHOT_Game",
                                     "LUDO_Tournament"};

// Writes to a static list and not to a member, so a test can read what arrived without finding
// this component, even after its scene is gone.
class RtProbe : public engine::Component {
public:
    RtProbe() {
        RegisterMessage("DisConnect", [] { ShellFixture::RtMessages().push_back("DisConnect"); });
        RegisterMessage("ReConnect", [] { ShellFixture::RtMessages().push_back("ReConnect"); });
    }
};

// The first name found wins: eventKey, then the action inside scriptData, then "@class". A request
// without an eventKey whose scriptData holds {"action": "authenticationRequest"} is therefore
// scripted as "authenticationRequest". With none of them the key is empty.
std::string KeyOf(const Json& request) {
    if (auto key = request.find("eventKey"); key != request.end() && key->is_string()) return *key;
    auto data = request.find("scriptData");
    if (data != request.end() && data->is_object() && data->contains("action") && (*data)["action"].is_string())
        return (*data)["action"];
    return request.value("@class", "");
}

// These are statics that outlive a fixture, so they are reset both before the boot scene is built
// and on destruction, to keep one test's login or coins out of the next.
void ResetGlobals() {
    Global::IsOnline = false;
    Global::GameMode = GAME_MODE::NONE;
    Global::GameName = GAME_NAME::NONE;
    Global::SceneMode = SCENE_MODE::HOME;
    Global::IsMultiMode = false;
    Global::UserId = Global::UserPhone = Global::LoadDeviceID = Global::UserDeviceID = "";
    Global::KZ_Coins = Global::Real_Coins = Global::TotalWinning = 0;
    Global::IsSoundEffect = true;
    LoadSceneManager::IsMoveIntro = LoadSceneManager::IsPlayAgain = false;
}

}  // namespace

std::vector<std::string>& ShellFixture::RtMessages() {
    static std::vector<std::string> messages;
    return messages;
}

// pollServer_ is the last member declared and so the first destroyed: the hook is gone before the
// io_context and server it polls.
ShellFixture::ShellFixture(std::map<std::string, std::function<void()>> extraScenes)
    : pollServer_(engine::FramePhase::EarlyUpdate, [this] { PollServer(); }) {
    ResetGlobals();
    RtMessages().clear();
    StartServer();
    engine::SceneManager::Register("TEST_Boot", [this](engine::Scene&) {
        ShellSettings settings;
        settings.serverPort = port_;
        AddShellObjects(settings);
    });
    for (const char* name : kStandIns) engine::SceneManager::Register(name, [](engine::Scene&) {});
    engine::SceneManager::Register("TEST_Game", [](engine::Scene&) {
        engine::GameObject::Create("RT_Manager").AddComponent<RtProbe>();
    });
    // `build` is captured by copy because extraScenes ends with the constructor, while a builder
    // may run much later, on Enter.
    for (auto& [name, build] : extraScenes)
        engine::SceneManager::Register(name, [build](engine::Scene&) { build(); });
    harness_.LoadScene("TEST_Boot");
}

// The registered TEST_Boot builder holds `this`, so it must not outlive the fixture.
ShellFixture::~ShellFixture() {
    engine::SceneManager::ClearRegistry();
    ResetGlobals();
}

// port_ is 0 the first time, and the port the server then reports is kept, so a restart reuses the
// number the client already knows. Call StopServer before restarting: the old server object is
// destroyed only after the new one is built. Requests() then reads from the new object.
void ShellFixture::StartServer() {
    server_ = std::make_unique<backend::testing::FakeServer>(io_, port_);
    port_ = server_->Port();
    server_->OnRequest([this](backend::testing::FakeServer& s, std::size_t c, const Json& r) { Handle(s, c, r); });
}

// Polls once so that handlers made ready by the stop run now and not at the next frame.
void ShellFixture::StopServer() {
    server_->Stop();
    PollServer();
}

void ShellFixture::PollServer() {
    // An io_context that ran out of work stays stopped until restarted.
    if (io_.stopped()) io_.restart();
    io_.poll();
}

// A scripted reply is not used up: repeated requests get the same one until Script replaces it.
void ShellFixture::Handle(backend::testing::FakeServer& server, std::size_t connection, const Json& request) {
    auto it = replies_.find(KeyOf(request));
    if (it != replies_.end()) server.Reply(connection, request, it->second);
}

std::vector<Json> ShellFixture::RequestsFor(const std::string& key) const {
    std::vector<Json> out;
    for (const Json& r : server_->Requests())
        if (KeyOf(r) == key) out.push_back(r);
    return out;
}

void ShellFixture::Enter(const std::string& scene) { harness_.LoadScene(scene); }

void ShellFixture::Step(long long frames) { harness_.StepFrames(frames); }

bool ShellFixture::StepUntil(const std::function<bool()>& done, long long maxFrames) {
    return test_support::StepUntil(harness_, done, maxFrames);
}

// Stricter than WaitAvailable, since the shell's own online flag must be set as well. Both need
// the Backend_Manager instance to exist already.
bool ShellFixture::WaitOnline() {
    return StepUntil([] { return Global::IsOnline && Backend_Manager::Instance->Client().IsAvailable(); });
}

bool ShellFixture::WaitAvailable() {
    return StepUntil([] { return Backend_Manager::Instance->Client().IsAvailable(); });
}

std::string ShellFixture::ActiveScene() const { return engine::SceneManager::ActiveSceneName(); }

// Without a canvas manager this is "", the same as for an empty text, so it can't tell the two
// apart.
std::string ShellFixture::Notification() const {
    return CommonCanvasManager::Instance ? CommonCanvasManager::Instance->NotificationText() : "";
}

std::string ShellFixture::LoadingText() const {
    return CommonCanvasManager::Instance ? CommonCanvasManager::Instance->LoadingText() : "";
}

bool ShellFixture::LoadingShown() const {
    return CommonCanvasManager::Instance && CommonCanvasManager::Instance->IsLoadingShown();
}

bool ShellFixture::OfflineShown() const {
    auto& canvas = CommonCanvasManager::Instance;
    return canvas && canvas->Panel_Offline && canvas->Panel_Offline->activeSelf();
}

Json ShellFixture::Record(int status) {
    return Json{{"PlayerID", "P-1"},      {"PhoneNum", "08031234567"}, {"NickName", "Ade"},
                {"FullName", "Ade Bello"}, {"DeviceID", "dev-1"},       {"ImageID", "img-1"},
                {"SEX", "M"},              {"DOB", "1/2/1990"},         {"KZCoins", 150},
                {"RealCoins", 2500},       {"TotalWinning", 9000},      {"FirstDeposit", true},
                {"FirstLogin", false},     {"Email", "ade@example.com"}, {"PlayerStatus", status}};
}

}  // namespace shell::testing
