/*
 * Passes short calls from the screens on to the persistent managers and turns a missing manager
 * into a skipped call, a null client or an empty string. Nothing is stored here: the manager is
 * looked up on each such call, so one that wakes later is found by the next call, but a call
 * skipped before that is not repeated.
 */
#include "core/ShellCalls.h"

#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/webview/Browser.h"

namespace shell {

void ShowNotification(const std::string& message, float seconds) {
    if (CommonCanvasManager::Instance) CommonCanvasManager::Instance->Show_Notification(message, seconds);
}

void ShowLoading(const std::string& message) {
    if (CommonCanvasManager::Instance) CommonCanvasManager::Instance->Show_Loading(message);
}

void ShowLoadingOverlay() {
    if (auto* canvas = CommonCanvasManager::Instance.get()) canvas->Show_Loading_Alpha();
}

void HideLoading() {
    if (CommonCanvasManager::Instance) CommonCanvasManager::Instance->Hide_Loading();
}

void GoToLogin() {
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->GoToLogin();
}

void LoadScene(const std::string& sceneName) {
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadScene(sceneName);
}

void LogErrors(const backend::Data& errors) { engine::Log::Info(errors.ToJson()); }

// The result is three lines, the last in colour tags, so the label that shows it needs rich text
// switched on.
std::string UpdateNotice(const std::string& requiredVersion, const std::string& updatePageUrl) {
    return "Your Version is " + Global::VERSION + "\nPlease Update Version To " + requiredVersion +
           "\n<color=blue>Download update From " + updatePageUrl + "</color>";
}

// An unset field and an empty one both give "", so a caller cannot tell them apart.
std::string TextOf(const engine::Ref<engine::ui::InputField>& field) { return field ? field->text() : ""; }

void Clear(const engine::Ref<engine::ui::InputField>& field) {
    if (field) field->SetText("");
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The client belongs to the manager: test the pointer for null and do not keep it beyond the
// manager's life.
backend::Client* BackendClient() {
    return Backend_Manager::Instance ? &Backend_Manager::Instance->Client() : nullptr;
}

void OpenSitePage(const std::string& path) {
    auto* canvas = CommonCanvasManager::Instance.get();
    if (!canvas) return;
    const std::string url = canvas->siteUrl + path;
    if (engine::Device::IsAndroid() || engine::Device::IsIPhone())
        canvas->CreateWebView(url);
    else
        webview::Browser::Open(url);
}

std::string UpdatePageUrl() { return Backend_Manager::Instance ? Backend_Manager::Instance->updatePageUrl : ""; }

}  // namespace shell
