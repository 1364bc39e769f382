/*
 * Builds the persistent managers and the shared canvas in code instead of loading them from a
 * scene. AddShellObjects creates the objects in turn, copies the settings into the fields of the
 * backend and canvas managers, and leaves the widgets to BuildCanvas and the audio sources to
 * BuildSound. The builders store what they create in the manager's public fields, which is how the
 * manager reaches its panels later. Creation order matters on the canvas, because a later panel
 * lies above an earlier one.
 */
#include "core/ShellObjects.h"

#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/CommonSoundManager.h"
#include "core/ConnectManager.h"
#include "core/LoadSceneManager.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/ui/Builders.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/webview/WebView.h"

namespace ui = engine::ui;

namespace {

// The shared canvas lies over every scene; a web view's own canvas lies just over it.
constexpr int kCanvasOrder = 100;

// Returns the object it was given, so a panel can be created, hidden and stored in one expression.
engine::GameObject& Hidden(engine::GameObject& object) {
    object.SetActive(false);
    return object;
}

// The object must carry a ui::Text, since the component is used without a test; the callers here
// pass the result of ui::CreateText.
ui::Text& Label(engine::GameObject& object, ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter) {
    auto* text = object.GetComponent<ui::Text>();
    text->alignment = alignment;
    return *text;
}

// The offsets keep the two parts apart: the indicator, 96 high at 40, spans -8 to 88, and the
// text, 70 high at -50, spans -85 to -15.
engine::GameObject& LoadingPanel(engine::GameObject& canvas, const char* name) {
    auto& panel = Hidden(ui::MakeBlockingPanel(canvas, name, ui::Fill(), ui::Theme::Current().dim));
    ui::CreateImage(panel, "Indicator", ui::Centre(96, 96, 0, 40));
    Label(ui::CreateText(panel, "Text", ui::Centre(900, 70, 0, -50), "", 40)).bold = true;
    return panel;
}

void BuildCanvas(CommonCanvasManager& m, const ShellSettings& settings) {
    const ui::Theme& theme = ui::Theme::Current();
    auto& canvas = m.gameObject();
    m.Panel_Offline = Hidden(ui::MakeBlockingPanel(canvas, "Panel_Offline", ui::Fill(), theme.dim));
    Label(ui::CreateText(*m.Panel_Offline, "Text", ui::Centre(900, 80), "Offline", 44));
    m.Panel_Loading = LoadingPanel(canvas, "Panel_Loading");

    // A third line for the season needs its own spacing: the indicator spans 42 to 138, the text
    // -45 to 25 and the season name -120 to -60.
    m.Panel_CompetitionLoading = Hidden(ui::MakeBlockingPanel(canvas, "Panel_CompetitionLoading", ui::Fill(), theme.dim));
    ui::CreateImage(*m.Panel_CompetitionLoading, "Indicator", ui::Centre(96, 96, 0, 90));
    Label(ui::CreateText(*m.Panel_CompetitionLoading, "Text", ui::Centre(900, 70, 0, -10), "", 40));
    Label(ui::CreateText(*m.Panel_CompetitionLoading, "TXT_SeasonName", ui::Centre(900, 60, 0, -90), "", 32));

    m.Panel_AlphaLoading = Hidden(ui::MakeBlockingPanel(canvas, "Panel_AlphaLoading", ui::Fill(), ui::Color::Clear()));
    ui::CreateImage(*m.Panel_AlphaLoading, "Indicator", ui::Centre(80, 80));

    // Above the loading panels, so a failure reads while "Loading" is still up.
    m.Panel_Notification = Hidden(ui::MakePassThroughPanel(canvas, "Panel_Notification", ui::Fill()));
    // The bar hangs 40 below the middle of the top edge. The inset of 24 on each side leaves the
    // text 1352 by 152 of its 1400 by 200.
    auto& bar = ui::CreateImage(*m.Panel_Notification, "Bar", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {1400, 200}}, theme.bar);
    auto& label = Label(ui::CreateText(bar, "Text", ui::Fill(24), "", 34));
    // Without this, tags in a message, such as the colour tags of shell::UpdateNotice, would show
    // as plain characters.
    label.richText = true;

    m.Panel_Message = Hidden(ui::CreateImage(canvas, "Panel_Message", ui::Centre(1200, 800), theme.bar));
    m.Panel_Debug = ui::CreateImage(canvas, "Panel_Debug", ui::Centre(1600, 900), theme.dim);
    // Folded to zero width instead of being made inactive, so the panel is out of sight while its
    // object stays active.
    m.Panel_Debug->transform.localScale = {0, 1, 1};
    Label(ui::CreateText(*m.Panel_Debug, "Text", ui::Fill(20), "", 22), ui::TextAnchor::UpperLeft);
    m.BTN_Debug = ui::CreateButton(canvas, "BTN_Debug", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {120, 50}}, "Debug");
    m.BTN_Debug->SetActive(settings.debugButton);
    // The lambda holds the manager by reference, so the listener is registered as owned by the
    // manager and must not outlive it.
    m.BTN_Debug->GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(m), [&m] { m.Click_Debug(); });
    // Under the web view's own canvas; its buttons sit in the strip below the view's frame.
    m.Panel_WebView_Back = Hidden(ui::MakeBlockingPanel(canvas, "Panel_WebView_Back", ui::Fill(), theme.dim));
    // The buttons are 300 wide and 400 apart, which leaves gaps of 100: the first spans -550 to
    // -250, the second -150 to 150.
    const struct {
        const char* name;
        const char* label;
        float x;
        void (CommonCanvasManager::*action)();
    } webButtons[] = {{"BTN_WebBack", "BACK", -400, &CommonCanvasManager::GoBack_WebView},
                      {"BTN_WebForward", "FORWARD", 0, &CommonCanvasManager::GoForward_WebView},
                      {"BTN_WebClose", "CLOSE", 400, &CommonCanvasManager::Close_WebView}};
    for (const auto& b : webButtons) {
        auto& button = ui::CreateButton(*m.Panel_WebView_Back, b.name, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {b.x, 20}, {300, 90}}, b.label);
        // The action is copied into the lambda because the table is a local that is gone by the
        // time a button is clicked.
        button.GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(m), [&m, action = b.action] { (m.*action)(); });
    }
    m.Prefab_WebView = webview::WebViewPrefab(kCanvasOrder + 1);
    m.siteUrl = settings.siteUrl;
    m.TXT_Version = ui::CreateText(canvas, "TXT_Version", {{1, 0}, {1, 0}, {1, 0}, {-16, 10}, {260, 40}}, "", 24)
                        .GetComponent<ui::Text>();
    m.TXT_Version->alignment = ui::TextAnchor::LowerRight;
}

// Music and effects each get their own child object and source, so starting an effect does not
// replace the clip on the music source.
void BuildSound(CommonSoundManager& m) {
    auto& object = m.gameObject();
    m.audio_BackGround = object.CreateChild("audio_BackGround").AddComponent<engine::audio::AudioSource>();
    m.audio_Effect = object.CreateChild("audio_Effect").AddComponent<engine::audio::AudioSource>();
    m.clips_BackGround = {engine::audio::AudioClips::Get("music_menu", 16)};
}

}  // namespace

void AddShellObjects(const ShellSettings& settings) {
    // The managers below are created without a test because a later copy removes itself. The event
    // system is tested for here instead, so a second call does not add another.
    if (!ui::EventSystem::current) {
        auto& events = engine::GameObject::Create("EventSystem");
        events.AddComponent<ui::EventSystem>();
        engine::DontDestroyOnLoad(events);
    }
    engine::GameObject::Create("LoadSceneManager").AddComponent<LoadSceneManager>();
    auto& backend = engine::GameObject::Create("Backend_Manager").AddComponent<Backend_Manager>();
    // These are set only once AddComponent has returned, so code that runs inside that call still
    // sees the manager's own defaults.
    backend.serverHost = settings.serverHost;
    backend.serverPort = settings.serverPort;
    backend.updatePageUrl = settings.updatePageUrl;
    engine::GameObject::Create("ConnectManager").AddComponent<ConnectManager>();
    auto& canvas = ui::CreateCanvas("CommonCanvas", ui::kLandscape, kCanvasOrder);
    BuildCanvas(canvas.AddComponent<CommonCanvasManager>(), settings);
    BuildSound(engine::GameObject::Create("CommonSoundManager").AddComponent<CommonSoundManager>());
}
