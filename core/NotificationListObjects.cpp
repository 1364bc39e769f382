/*
 * Builds the notification canvas, its line template and the message panel's contents in code, and
 * wires the parts into their components. AddPushObjects is the entry that runs the steps together,
 * and a repeated call is harmless because each step first looks for what it would create. The line
 * template is handed over as a prefab, so NotificationManager::Add_Item instantiates it for each
 * new text.
 */
#include "core/NotificationListObjects.h"

#include "core/CommonCanvasManager.h"
#include "core/NotificationList.h"
#include "core/PushManager.h"
#include "platform/engine/ui/Builders.h"

namespace ui = engine::ui;

namespace {

constexpr ui::Color kItemBack{0.1f, 0.1f, 0.14f, 0.85f};

// Lines start invisible and with their layout off; NotificationItem::Set_Content turns the layout
// on once the text is in, then starts the fade.
void BuildItem(engine::GameObject& item) {
    ui::Place(item, ui::Centre(600, 60));
    item.AddComponent<ui::Image>().color = kItemBack;
    auto& component = item.AddComponent<NotificationItem>();
    auto& group = item.AddComponent<ui::CanvasGroup>();
    // While no phase is running, NotificationItem::Step also returns 0, so a line without content
    // stays hidden.
    group.alpha = 0;
    auto& layout = item.AddComponent<ui::HorizontalLayoutGroup>();
    layout.padding = {24, 24, 10, 10};
    layout.childControlWidth = layout.childControlHeight = true;
    layout.SetEnabled(false);
    // Sizes the line to its text plus the padding; with wrapping off, a longer text widens the
    // line instead of adding rows.
    auto& fitter = item.AddComponent<ui::ContentSizeFitter>();
    fitter.horizontalFit = fitter.verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    auto& text = *ui::CreateText(item, "TXT_Content", ui::Centre(560, 40), "", 30).GetComponent<ui::Text>();
    text.wrap = false;
    text.alignment = ui::TextAnchor::MiddleCenter;
    component.TXT_Content = &text;
    component.canvasGroup = &group;
    component.horizontalLayout = &layout;
}

}  // namespace

engine::Prefab NotificationItemPrefab() { return {"NotificationItem", BuildItem}; }

void AddNotificationList() {
    if (engine::GameObject::Find(NotificationManager::kObjectName, true)) return;
    auto& canvas = ui::CreateCanvas(NotificationManager::kObjectName, ui::kLandscape, 90);
    auto& list = canvas.AddComponent<NotificationManager>();
    auto& content = ui::MakePassThroughPanel(canvas, "Panel_Content", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -120}, {1400, 800}});
    auto& layout = content.AddComponent<ui::VerticalLayoutGroup>();
    layout.spacing = 12;
    layout.childAlignment = ui::TextAnchor::UpperCenter;
    // Without forced expansion the lines keep their own size and stack 12 apart from the top.
    layout.childForceExpandWidth = layout.childForceExpandHeight = false;
    list.Panel_Content = content;
    list.Prefab_Item = NotificationItemPrefab();
}

void AddMessagePanel() {
    if (!CommonCanvasManager::Instance || !CommonCanvasManager::Instance->Panel_Message) return;
    engine::GameObject& panel = *CommonCanvasManager::Instance->Panel_Message;
    // The MessageUIManager component doubles as the mark that the panel is already filled.
    if (panel.GetComponent<MessageUIManager>()) return;
    auto& m = panel.AddComponent<MessageUIManager>();
    auto& title = *ui::CreateText(panel, "TXT_Title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -30}, {1100, 70}}, "", 44)
                       .GetComponent<ui::Text>();
    title.alignment = ui::TextAnchor::MiddleCenter;
    title.bold = true;
    // Stretches with the panel but is 220 shorter and starts 100 below the top, just under the
    // title (30 + 70). That leaves 120 at the bottom, where the button takes up 30 to 100.
    auto& body = ui::MakePassThroughPanel(panel, "Panel_MessageBody", {{0, 0}, {1, 1}, {0.5f, 1}, {0, -100}, {-80, -220}});
    auto& layout = body.AddComponent<ui::VerticalLayoutGroup>();
    layout.childControlWidth = true;
    layout.childForceExpandHeight = false;
    auto& text = ui::CreateText(body, "TXT_Message", ui::Centre(1100, 100), "", 34);
    auto& fitter = text.AddComponent<ui::ContentSizeFitter>();
    fitter.verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    m.TXT_Title = &title;
    m.TXT_Message = text.GetComponent<ui::Text>();
    m.Panel_MessageBody = body;
    auto& close = ui::CreateButton(panel, "BTN_Close", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {240, 70}}, "Close");
    close.GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(m), [&m] { m.Click_Close(); });
}

// The shared canvas must exist before this call, or AddMessagePanel does nothing until a later
// call.
void AddPushObjects() {
    if (!PushManager::Instance) engine::GameObject::Create("PushManager").AddComponent<PushManager>();
    AddMessagePanel();
    AddNotificationList();
}
