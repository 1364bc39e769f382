#include "core/NotificationList.h"

#include <any>

#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"

namespace ui = engine::ui;

namespace {

void LayOut(engine::GameObject& object) {
    if (auto* rect = object.GetComponent<ui::RectTransform>()) ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

}  // namespace

// ---- NotificationItem ----

void NotificationItem::Update() {
    timer += engine::Time::unscaledDeltaTime();
    const float opacity = Step(timer);
    if (canvasGroup) canvasGroup->alpha = opacity;
}

// Advances the phase for time t in it and gives the opacity to show.
float NotificationItem::Step(float t) {
    if (isAppear) {
        if (t < kAppearTime) return t / kAppearTime;
        timer = 0;
        isAppear = false;
        isKeep = true;
        return 1;
    }
    if (isKeep) {
        if (t < kKeepTime) return 1;
        timer = 0;
        isKeep = false;
        isDisappear = true;
        return 1;
    }
    if (isDisappear) {
        if (t < kDisappearTime) return (kDisappearTime - t) / kDisappearTime;
        timer = 0;
        isDisappear = false;
        engine::Destroy(gameObject());
        return 0;
    }
    return 0;
}

void NotificationItem::Set_Content(const std::string& content) {
    if (TXT_Content) TXT_Content->text = content;
    if (horizontalLayout) horizontalLayout->SetEnabled(true);
    LayOut(gameObject());
    // The phases are timed from here, so an item lives its full 8 seconds after this call.
    timer = 0;
    isAppear = true;
    isKeep = isDisappear = false;
}

// ---- NotificationManager ----

NotificationManager::NotificationManager() {
    RegisterMessage("Add_Item", engine::MessageHandler([this](const std::any& content) {
        if (const auto* text = std::any_cast<std::string>(&content)) Add_Item(*text);
    }));
}

NotificationManager* NotificationManager::Find() {
    engine::GameObject* object = engine::GameObject::Find(kObjectName);
    return object ? object->GetComponent<NotificationManager>() : nullptr;
}

ui::VerticalLayoutGroup* NotificationManager::Layout() const {
    return Panel_Content ? Panel_Content->GetComponent<ui::VerticalLayoutGroup>() : nullptr;
}

// The list re-arranges its items (closing the gaps of removed ones) only in the second half of
// each second, so lines do not jump about while they are being read.
void NotificationManager::Update() {
    timer += engine::Time::unscaledDeltaTime();
    if (auto* layout = Layout()) layout->SetEnabled(timer >= 0.5f);
    if (timer >= 1) timer = 0;
}

void NotificationManager::Add_Item(const std::string& content) {
    if (!Panel_Content || !Prefab_Item.build) return;
    auto* layout = Layout();
    if (layout) layout->SetEnabled(false);
    engine::GameObject& item = engine::Instantiate(Prefab_Item, Panel_Content.get());
    if (auto* component = item.GetComponent<NotificationItem>()) component->Set_Content(content);
    if (layout) layout->SetEnabled(true);
    LayOut(*Panel_Content);
}

// ---- MessageUIManager ----

// The body's height is known only after a first layout, so the layout around it runs again.
void MessageUIManager::OnEnable() {
    if (TXT_Message) LayOut(TXT_Message->gameObject());
    if (Panel_MessageBody) LayOut(*Panel_MessageBody);
    StartCoroutine(RefreshLater());
}

engine::Routine MessageUIManager::RefreshLater() {
    co_await engine::WaitForSecondsRealtime{kRefreshDelay};
    Refresh();
}

void MessageUIManager::Click_Close() { gameObject().SetActive(false); }

void MessageUIManager::Refresh() {
    if (Panel_MessageBody) LayOut(*Panel_MessageBody);
}
