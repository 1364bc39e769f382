/*
 * Drives the panels shared by the app's screens: notifications, three loading panels, a web view
 * and a debug text. Showing and hiding are tied together by two stored coroutines, one for
 * notifications and one for loading, so a new request cancels a pending hide. Labels are found by
 * child position, so the order of children in each panel must match the indexes used here. Absent
 * panels and labels are skipped.
 */
#include "core/CommonCanvasManager.h"

#include "core/Global.h"
#include "platform/engine/Device.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/ui/Screen.h"
#include "platform/webview/WebView.h"

engine::Ref<CommonCanvasManager> CommonCanvasManager::Instance;

namespace {

// Passes a missing panel on as null, so that lookups can be chained and checked once at the end.
engine::GameObject* Child(const engine::Ref<engine::GameObject>& panel, std::size_t index) {
    return panel ? panel->GetChild(index) : nullptr;
}

engine::ui::Text* Label(engine::GameObject* object) {
    return object ? object->GetComponent<engine::ui::Text>() : nullptr;
}

void SetLabel(engine::GameObject* object, const std::string& text) {
    if (auto* label = Label(object)) label->text = text;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The text sits two levels down: the first child of the panel's first child.
engine::GameObject* NotificationLabel(const engine::Ref<engine::GameObject>& panel) {
    engine::GameObject* first = Child(panel, 0);
    return first ? first->GetChild(0) : nullptr;
}

}  // namespace

void CommonCanvasManager::Awake() { engine::ClaimSingleton(Instance, *this); }

void CommonCanvasManager::Start() {
    if (TXT_Version) TXT_Version->text = "Ver " + Global::VERSION;
}

void CommonCanvasManager::Show_Notification(const std::string& message, float time) {
    // Without this, a message shown for 2 seconds at time 0 would also close one shown at 1.5
    // seconds, at time 2 instead of 3.5.
    if (hide_notification_process) StopCoroutine(hide_notification_process);
    SetActive(Panel_Notification, true);
    SetLabel(NotificationLabel(Panel_Notification), message);
    hide_notification_process = StartCoroutine(Hide_Notification(time));
}

engine::Routine CommonCanvasManager::Hide_Notification(float time) {
    // Waits in real time, so the game's time scale does not stretch or shorten the message.
    co_await engine::WaitForSecondsRealtime{time};
    SetActive(Panel_Notification, false);
}

void CommonCanvasManager::Show_Loading(const std::string& message) {
    // A loading panel asked for within the 0.3 seconds after Hide_Loading must not be closed by
    // that earlier hide.
    if (hide_load_process) StopCoroutine(hide_load_process);
    // Championship mode uses its own panel, with the message in child 1 and the season name in
    // child 2.
    if (Global::GameMode == GAME_MODE::CHAMPIONSHIP) {
        SetActive(Panel_CompetitionLoading, true);
        SetLabel(Child(Panel_CompetitionLoading, 1), message);
        SetLabel(Child(Panel_CompetitionLoading, 2), Global::SeasonName);
        return;
    }
    SetActive(Panel_Loading, true);
    if (auto* indicator = Child(Panel_Loading, 0)) indicator->SetActive(true);
    SetLabel(Child(Panel_Loading, 1), message);
}

void CommonCanvasManager::Show_Loading_Alpha() {
    if (hide_load_process) StopCoroutine(hide_load_process);
    SetActive(Panel_AlphaLoading, true);
    if (auto* indicator = Child(Panel_AlphaLoading, 0)) indicator->SetActive(true);
}

void CommonCanvasManager::Hide_Loading() {
    if (hide_load_process) StopCoroutine(hide_load_process);
    // The hide is delayed, so a Show_Loading that follows at once keeps the panel up without a
    // flicker.
    hide_load_process = StartCoroutine(Hide_Panel());
}

engine::Routine CommonCanvasManager::Hide_Panel() {
    co_await engine::WaitForSecondsRealtime{0.3f};
    // All three panels are closed, so the caller need not know which one was opened.
    SetActive(Panel_Loading, false);
    SetActive(Panel_CompetitionLoading, false);
    SetActive(Panel_AlphaLoading, false);
}

namespace {
webview::WebView* OpenWebView() {
    auto* object = engine::GameObject::FindWithTag(webview::kWebViewTag);
    return object ? object->GetComponent<webview::WebView>() : nullptr;
}
}  // namespace

void CommonCanvasManager::CreateWebView(const std::string& URL) {
    SetActive(Panel_WebView_Back, true);
    // Views still open are destroyed first, leaving the new one as the one that the tag lookup is
    // meant to find.
    auto open = engine::GameObject::FindGameObjectsWithTag(webview::kWebViewTag);
    for (auto it = open.rbegin(); it != open.rend(); ++it) engine::Destroy(**it);
    auto& object = engine::Instantiate(Prefab_WebView);
    // The tag is how OpenWebView finds this object for back, forward and close.
    object.tag = webview::kWebViewTag;
    auto* view = object.GetComponent<webview::WebView>();
    if (!view) return;
    view->LoadURL(URL);
    const float w = engine::ui::Screen::width(), h = engine::ui::Screen::height();
    // A centred frame of three quarters of the screen each way: on 1280x720 it starts at 160, 90
    // and measures 960x540.
    view->SetFrame(w * 0.5f - w * 0.125f * 3, h * 0.5f - h * 0.125f * 3, w * 0.125f * 6, h * 0.125f * 6);
    view->Show(0.4f);
}

void CommonCanvasManager::GoBack_WebView() {
    auto* view = OpenWebView();
    if (!view) return;
    if (view->CanGoBack())
        view->GoBack();
    else
        Close_WebView();
}

void CommonCanvasManager::GoForward_WebView() {
    if (auto* view = OpenWebView(); view && view->CanGoForward()) view->GoForward();
}

void CommonCanvasManager::Close_WebView() {
    auto* view = OpenWebView();
    // With no view open, nothing changes, and the back panel keeps its state.
    if (!view) return;
    view->CleanCache();
    view->Hide(0.4f);
    engine::Destroy(view->gameObject());
    SetActive(Panel_WebView_Back, false);
}

void CommonCanvasManager::Rotate_By_Game() { Rotate_To_LandScape(); }

void CommonCanvasManager::Rotate_To_LandScape() {
    // The device and the UI screen each hold an orientation, so both are set together here and in
    // Rotate_To_Portrait.
    engine::Device::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    engine::ui::Screen::SetOrientation(engine::ui::Orientation::Landscape);
}

void CommonCanvasManager::Rotate_To_Portrait() {
    engine::Device::SetOrientation(engine::ScreenOrientation::Portrait);
    engine::ui::Screen::SetOrientation(engine::ui::Orientation::Portrait);
}

void CommonCanvasManager::Click_Debug() {
    if (!Panel_Debug) return;
    auto& scale = Panel_Debug->transform.localScale;
    // Folds the panel by its horizontal scale and leaves it active; text added while it is folded
    // is there when it opens again.
    scale = scale.x > 0 ? engine::Vector3{0, 1, 1} : engine::Vector3{1, 1, 1};
}

void CommonCanvasManager::Add_Debug(const std::string& debugSTR) {
    // Lines are collected only while the debug button is visible in the hierarchy, and they pile
    // up until Clear_Debug.
    if (!BTN_Debug || !BTN_Debug->activeInHierarchy()) return;
    if (auto* label = Label(Child(Panel_Debug, 0))) label->text = label->text + "\n" + debugSTR;
}

void CommonCanvasManager::Clear_Debug() { SetLabel(Child(Panel_Debug, 0), ""); }

std::string CommonCanvasManager::NotificationText() const {
    auto* label = Label(NotificationLabel(Panel_Notification));
    // The label keeps its old text after the panel is hidden, so the panel's own state decides
    // whether there is a notification to report.
    return Panel_Notification && Panel_Notification->activeSelf() && label ? label->text : "";
}

std::string CommonCanvasManager::LoadingText() const {
    // The competition panel is asked first; the alpha panel shows no message, so on its own it
    // gives an empty result.
    if (Panel_CompetitionLoading && Panel_CompetitionLoading->activeSelf())
        if (auto* label = Label(Child(Panel_CompetitionLoading, 1))) return label->text;
    if (Panel_Loading && Panel_Loading->activeSelf())
        if (auto* label = Label(Child(Panel_Loading, 1))) return label->text;
    return "";
}

bool CommonCanvasManager::IsLoadingShown() const {
    auto shown = [](const engine::Ref<engine::GameObject>& p) { return p && p->activeSelf(); };
    // Stays true for the 0.3 seconds between Hide_Loading and the moment the panels really close.
    return shown(Panel_Loading) || shown(Panel_CompetitionLoading) || shown(Panel_AlphaLoading);
}
