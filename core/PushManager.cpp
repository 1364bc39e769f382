/*
 * Runs the push client from creation to delivery. Awake creates it, Start checks its dependencies,
 * and InitializePush attaches the listeners once they are available. Update polls the client,
 * which is what drives the callbacks; a token then goes to Global and a message to the shared
 * panel.
 */
#include "core/PushManager.h"

#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/NotificationList.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Singleton.h"

engine::Ref<PushManager> PushManager::Instance;

namespace {

const engine::Logger kLog("PushManager");

// Callers must check CommonCanvasManager::Instance first. The texts go in before the panel is
// activated, because MessageUIManager::OnEnable measures them for its layout.
void ShowMessage(const std::string& title, const std::string& body) {
    engine::GameObject* panel = CommonCanvasManager::Instance->Panel_Message.get();
    if (!panel) return;
    if (auto* m = panel->GetComponent<MessageUIManager>()) {
        if (m->TXT_Title) m->TXT_Title->text = title;
        if (m->TXT_Message) m->TXT_Message->text = "\n\n" + body;
    }
    panel->SetActive(true);
}

}  // namespace

void PushManager::Awake() {
    // An instance that fails to claim the slot keeps client_ null, which makes its Start and
    // Update do nothing.
    if (!engine::ClaimSingleton(Instance, *this)) return;
    Global::UserDeviceID = engine::Device::uniqueIdentifier();
    client_ = std::make_unique<push::Client>(Global::UserDeviceID);
}

void PushManager::Start() { StartPush(); }

void PushManager::Update() {
    if (client_) client_->Poll();
}

void PushManager::StartPush() {
    if (!client_) return;
    // The callback is held by the client this component owns, so it cannot outlive `this`.
    client_->CheckAndFixDependenciesAsync([this](push::DependencyStatus status) {
        if (status != push::DependencyStatus::Available) return;
        kLog.Info("Initial.....");
        InitializePush();
    });
}

void PushManager::InitializePush() {
    client_->SetTokenRegistrationOnInitEnabled(true);
    // The subscriptions are kept as members, next to the client whose events they listen to.
    tokenReceived_ = client_->TokenReceived().Add([this](const std::string& token) { OnTokenReceived(token); });
    messageReceived_ = client_->MessageReceived().Add([this](const push::Message& m) { OnMessageReceived(m); });
    client_->Subscribe(kNewsTopic);
}

void PushManager::OnTokenReceived(const std::string& token) {
    kLog.Info("Received Registration Token");  // never the token itself
    Global::PUSH_TOKEN = token;
}

void PushManager::OnMessageReceived(const push::Message& message) {
    kLog.Info("Received a new message from: " + message.from);
    // A message without a notification part has no title or body to show, so it is only logged.
    if (!message.notification || !CommonCanvasManager::Instance) return;
    ShowMessage(message.notification->title, message.notification->body);
}

void PushManager::LoadMessageFromPush() {
    if (!client_ || !CommonCanvasManager::Instance) return;
    const push::LaunchIntent intent = client_->GetLaunchIntent();
    CommonCanvasManager::Instance->Show_Notification("Opened from a notification", 1);
    ShowMessage(intent.GetStringExtra("title"), intent.GetStringExtra("body"));
}
