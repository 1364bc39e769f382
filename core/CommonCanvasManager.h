#pragma once

// The one screen layer that lives for the whole run, above every scene: loading panels, timed
// notifications, the offline and pushed-message panels, the version label, the debug panel and
// the screen orientation, and the in-app web view over its backdrop. What it shows is always
// given by the caller.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Graphic.h"

class CommonCanvasManager : public engine::Component {
public:
    static engine::Ref<CommonCanvasManager> Instance;

    // Set in the scene.
    engine::Ref<engine::GameObject> Panel_Offline;
    engine::Ref<engine::GameObject> Panel_Notification;     // label: first child of its first child
    engine::Ref<engine::GameObject> Panel_Loading;          // children: busy indicator, label
    engine::Ref<engine::GameObject> Panel_CompetitionLoading;  // children: -, label, season name
    engine::Ref<engine::GameObject> Panel_AlphaLoading;     // child: animated indicator
    engine::Ref<engine::GameObject> Panel_Debug;            // child: label holding the lines
    engine::Ref<engine::GameObject> BTN_Debug;
    engine::Ref<engine::GameObject> Panel_Message;
    engine::Ref<engine::ui::Text> TXT_Version;
    engine::Prefab Prefab_WebView;
    engine::Ref<engine::GameObject> Panel_WebView_Back;
    // The product site's base address (a setting of the build).
    std::string siteUrl;

    void Awake() override;
    void Start() override;

    void Show_Notification(const std::string& message, float time);
    void Show_Loading(const std::string& message);
    void Show_Loading_Alpha();
    void Hide_Loading();

    // At most one web view is open: opening one closes any other.
    void CreateWebView(const std::string& URL);
    void GoBack_WebView();
    void GoForward_WebView();
    void Close_WebView();

    void Rotate_By_Game();
    void Rotate_To_LandScape();
    void Rotate_To_Portrait();

    void Click_Debug();
    void Add_Debug(const std::string& debugSTR);
    void Clear_Debug();

    // What the screens and tests read.
    std::string NotificationText() const;
    std::string LoadingText() const;
    bool IsLoadingShown() const;

private:
    engine::Routine Hide_Notification(float time);
    engine::Routine Hide_Panel();

    engine::RoutineHandle hide_notification_process;
    engine::RoutineHandle hide_load_process;
};
