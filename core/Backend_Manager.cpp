/*
 * Runs the app's connection to the backend and sends the player home to login when the account or
 * session is no longer valid. Awake configures and starts the client, Start subscribes to the
 * session-terminated message, and Update polls the client each frame. Requests are sent with
 * callbacks that store the player record, show notifications or change the scene.
 */
#include "core/Backend_Manager.h"

#include "core/Global.h"
#include "core/PlayerRecord.h"
#include "core/ReplyTo.h"
#include "core/ShellCalls.h"
#include "platform/backend/Requests.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"

engine::Ref<Backend_Manager> Backend_Manager::Instance;

namespace {
constexpr const char* kBlocked = "Your account is blocked";

void Blocked() {
    shell::ShowNotification(kBlocked, 2);
    shell::GoToLogin();
}
}  // namespace

// The client exists from construction on, but it has no host or port until Awake configures it.
Backend_Manager::Backend_Manager() : client_(std::make_unique<backend::Client>()) {}
Backend_Manager::~Backend_Manager() = default;

void Backend_Manager::Awake() {
    // An instance that fails to claim the singleton leaves its client unconfigured and not
    // started.
    if (!engine::ClaimSingleton(Instance, *this)) return;
    // The push manager sets it once it exists; until then the engine's device ID stands in.
    if (Global::UserDeviceID.empty()) Global::UserDeviceID = engine::Device::uniqueIdentifier();
    backend::Settings settings;
    settings.host = serverHost;
    settings.port = serverPort;
    settings.caFile = caFile;
    settings.log = [](const std::string& line) { engine::Log::Info(line); };
    client_->Configure(std::move(settings));
    client_->Start();
}

void Backend_Manager::Start() {
    // The subscription is a member declared after the client, so it is destroyed before the client
    // it came from.
    sessionTerminated_ = client_->SessionTerminated().Add([this](const backend::Data&) { OnSessionTerminated(); });
}

void Backend_Manager::Update() { client_->Poll(); }

// Created on the first call; later calls return the same session.
backend::RealtimeSession& Backend_Manager::RealTimeSession() {
    if (!realTimeSession_) realTimeSession_ = std::make_unique<backend::RealtimeSession>(client_->Io());
    return *realTimeSession_;
}

void Backend_Manager::OnSessionTerminated() {
    engine::Log::Info("Disconnect Player");
    shell::ShowNotification("You were logged out because you logged in on another device", 2);
    shell::GoToLogin();
}

void Backend_Manager::LoadData_Player(std::function<void(bool)> action) {
    backend::LogEventRequest(*client_).SetEventKey("LOAD_DATA_PLAYER").Send([action](const backend::Reply& reply) {
        // Hidden before the reply is examined, so the loading panel also goes away on errors and
        // for blocked accounts.
        shell::HideLoading();
        if (reply.HasErrors()) {
            shell::LogErrors(reply.GetErrors());
            if (action) action(false);
            return;
        }
        auto record = PlayerRecord::Read(PlayerRecord::Of(reply.GetScriptData()), PlayerRecord::Kind::Load);
        // Status 0 means blocked: the record is not stored and the action is not called, because
        // the player is sent to login instead.
        if (record.PlayerStatus == 0) return Blocked();
        record.StoreLoaded();
        if (action) action(true);
    });
}

void Backend_Manager::UpdatePlayerStatus(const std::string& scene_name, const std::string& game_id) {
    backend::LogEventRequest(*client_)
        .SetEventKey("PLAYER_STATUS_UPDATE")
        .SetEventAttribute("DeviceID", Global::UserDeviceID)
        .SetEventAttribute("LastGameName", ToString(Global::GameName))
        .SetEventAttribute("LastSceneName", scene_name)
        .SetEventAttribute("LastGameID", game_id)
        .SetEventAttribute("Version", Global::VERSION)
        .Send(ReplyTo(*this, &Backend_Manager::OnPlayerStatusReply, scene_name));
}

void Backend_Manager::OnPlayerStatusReply(const std::string& scene_name, const backend::Reply& reply) {
    if (!reply.HasErrors()) {
        auto record = PlayerRecord::Of(reply.GetScriptData());
        if (record.GetInt("PlayerStatus") == 0) Blocked();
        return;
    }
    backend::Data errors = reply.GetErrors();
    shell::LogErrors(errors);
    auto action = errors.GetString("action");
    // Errors without an action are only logged. A report sent from the login scene stops here as
    // well, since the player is already where the code below would lead.
    if (!action || scene_name == "LOGIN") return;
    if (*action == "Version") {
        if (auto value = errors.GetString("value"))
            shell::ShowNotification(shell::UpdateNotice(*value, updatePageUrl), 3);
        else
            shell::ShowNotification("Please Update Version", 2);
    } else if (*action == "Block") {
        shell::ShowNotification(kBlocked, 2);
    }
    // Reached for every action the backend names, including ones not matched above, which lead to
    // login without a notification.
    shell::GoToLogin();
}

void Backend_Manager::PushRegister() {
    // On other platforms the system name stays empty and the request is still sent.
    std::string os = engine::Device::IsAndroid() ? "android" : engine::Device::IsIPhone() ? "ios" : "";
    backend::PushRegistrationRequest(*client_).SetDeviceOS(os).SetPushId(Global::PUSH_TOKEN).Send(
        [](const backend::Reply& reply) {
            engine::Log::Info(reply.HasErrors() ? "Push registration failed: " + reply.GetErrors().ToJson()
                                                : std::string("Push registration done"));
        });
}
