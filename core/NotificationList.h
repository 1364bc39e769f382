#pragma once

// The two displays for text the servers push to the player: the notification list (short
// lines that fade in, stay, fade out and remove themselves, each on its own clock) and the
// message panel of the shared canvas (a pushed title and body, shown until closed).
//
// Their clocks count real time: a game scene's time scale must not stretch a notification.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/LayoutGroup.h"

// One line of the list. Made with opacity 0 and its horizontal layout off (by its prefab).
class NotificationItem : public engine::Component {
public:
    static constexpr float kAppearTime = 1;
    static constexpr float kKeepTime = 5;
    static constexpr float kDisappearTime = 2;

    // Set in the prefab.
    engine::Ref<engine::ui::Text> TXT_Content;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::HorizontalLayoutGroup> horizontalLayout;

    float timer = 0;
    bool isAppear = false;
    bool isKeep = false;
    bool isDisappear = false;

    void Update() override;
    void Set_Content(const std::string& content);

private:
    float Step(float t);
};

// On the object "Canvas_Notification" of the scenes that show notifications.
class NotificationManager : public engine::Component {
public:
    static constexpr const char* kObjectName = "Canvas_Notification";

    // Set in the scene.
    engine::Ref<engine::GameObject> Panel_Content;  // carries the vertical layout
    engine::Prefab Prefab_Item;

    float timer = 0;

    // Also reachable by name: SendMessage("Add_Item", std::string(content)).
    NotificationManager();

    // The list of the current scene, or null when the scene has none (then a notification
    // is dropped).
    static NotificationManager* Find();

    void Update() override;
    void Add_Item(const std::string& content);

private:
    engine::ui::VerticalLayoutGroup* Layout() const;
};

// On the shared canvas's Panel_Message.
class MessageUIManager : public engine::Component {
public:
    static constexpr float kRefreshDelay = 0.2f;

    // Set in the scene.
    engine::Ref<engine::ui::Text> TXT_Title;
    engine::Ref<engine::ui::Text> TXT_Message;        // sized by its content
    engine::Ref<engine::GameObject> Panel_MessageBody;  // the vertical layout around TXT_Message

    void OnEnable() override;
    void Click_Close();
    void Refresh();

private:
    engine::Routine RefreshLater();
};
