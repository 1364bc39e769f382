#pragma once

#include "app/Scenes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Builders.h"

class Normal_Home_Manager;

namespace app::scenes {

void BuildSplashLogo(const AppConfig& config);
void BuildSplashStart(const AppConfig& config);
void BuildIntro(const AppConfig& config);
void BuildLogin(const AppConfig& config);
void BuildRegister(const AppConfig& config);
void BuildHome(const AppConfig& config);
// The normal home's pages and bars on the home scene's normal canvas.
void BuildNormalHome(engine::GameObject& canvas, Normal_Home_Manager& manager, const AppConfig& config);

// The friend page (Normal_Main_Friend and its rows) on a match scene's canvas, shown.
engine::GameObject& BuildFriendPage(engine::GameObject& parent);
void BuildWhotMain(const AppConfig& config);
void BuildLudoMain(const AppConfig& config);
void BuildDiceMain(const AppConfig& config);
void BuildLudoGame(const AppConfig& config);
void BuildSnookerMain(const AppConfig& config);
void BuildSoccerMain(const AppConfig& config);
void BuildDiceGame(const AppConfig& config);
void BuildSnookerGame(const AppConfig& config);
void BuildDiceRollerDemo(const AppConfig& config);
void BuildWhotGame(const AppConfig& config);
// The cup scenes "<GAME>_Tournament".
void BuildSnookerTournament(const AppConfig& config);
void BuildSoccerTournament(const AppConfig& config);
void BuildDiceTournament(const AppConfig& config);
void BuildLudoTournament(const AppConfig& config);
// The bot administration "UploadBotImage".
void BuildBotAdmin(const AppConfig& config);
void BuildSoccerGame(const AppConfig& config);

// Shared pieces of the pre-login screens' look.
engine::GameObject& ScreenCanvas(const std::string& name);
engine::GameObject& Title(engine::GameObject& parent, const std::string& text, float y,
                          float size = engine::ui::Theme::Current().title.size);
engine::GameObject& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                          const engine::ui::Box& box, float size = engine::ui::Theme::Current().screenLabel.size);
engine::GameObject& Button(engine::GameObject& parent, const std::string& name, const std::string& text,
                           const engine::ui::Box& box, std::function<void()> onClick, const engine::Object& owner);
engine::GameObject& Field(engine::GameObject& parent, const std::string& name, const std::string& placeholder,
                          const engine::ui::Box& box, engine::ui::ContentType type);
// A centred dialog panel of the pre-login screens.
engine::GameObject& Panel(engine::GameObject& parent, const std::string& name, float width, float height, bool shown);
// A hidden notice with a message and an OK button that closes it.
engine::GameObject& Notice(engine::GameObject& canvas, const std::string& name, const std::string& text,
                           const engine::Object& owner);

// The titled error panel of the login and registration forms.
template <class Manager>
void ErrorPanel(engine::GameObject& canvas, Manager& m) {
    namespace ui = engine::ui;
    auto& error = Panel(canvas, "Panel_ErrorNotification", 1100, 560, false);
    m.Panel_ErrorNotification = error;
    m.TXT_ErrorTitle = Label(error, "TXT_ErrorTitle", "", ui::Centre(960, 70, 0, 200), 40).template GetComponent<ui::Text>();
    m.TXT_ErrorTitle->bold = true;
    m.TXT_ErrorContent = Label(error, "TXT_ErrorContent", "", ui::Centre(960, 300, 0, 10), 30).template GetComponent<ui::Text>();
    Button(error, "BTN_Close", "OK", ui::Centre(300, 90, 0, -200), [&m] { m.Hide_ErrorNotifi(); }, m);
}

}  // namespace app::scenes
