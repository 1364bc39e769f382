// "4_Login": the login panel, the password reset panel and their notices.
#include "app/scenes/SceneBuilders.h"
#include "core/LoginManager.h"

namespace ui = engine::ui;

namespace app::scenes {
namespace {

constexpr ui::Color kPanel = ui::Color::Rgba8(10, 40, 28, 235);

engine::GameObject& Panel(engine::GameObject& parent, const std::string& name, float width, float height,
                          bool shown) {
    auto& panel = ui::CreateImage(parent, name, ui::Centre(width, height), kPanel);
    panel.SetActive(shown);
    return panel;
}

void BuildLoginPanel(engine::GameObject& canvas, LoginManager& m) {
    auto& panel = Panel(canvas, "Panel_Login", 1000, 820, true);
    m.Panel_Login = panel;
    Title(panel, "Login", 320, 60);
    m.Input_PhoneNumber = Field(panel, "Input_PhoneNumber", "Phone number", ui::Centre(760, 90, 0, 190),
                                ui::ContentType::Phone)
                              .GetComponent<ui::InputField>();
    m.TXT_PhoneNumberFormat =
        Label(panel, "TXT_PhoneNumberFormat", "(XXXX) XXX-XXXX", ui::Centre(760, 50, 0, 115), 28).GetComponent<ui::Text>();
    m.Input_Password = Field(panel, "Input_Password", "Password", ui::Centre(760, 90, 0, 20), ui::ContentType::Password)
                           .GetComponent<ui::InputField>();
    Button(panel, "BTN_Next", "LOGIN", ui::Centre(460, 100, 0, -110), [&m] { m.Click_Next(); }, m);
    Button(panel, "BTN_Forgot", "Forgot password?", ui::Centre(460, 80, 0, -230), [&m] { m.Click_Forgot(); }, m);
    Button(panel, "BTN_Back", "BACK", ui::Centre(240, 80, -330, -330), [&m] { m.GoTo_Intro(); }, m);
}

void BuildResetPanel(engine::GameObject& canvas, LoginManager& m) {
    auto& panel = Panel(canvas, "Panel_UpdatePassword", 1000, 820, false);
    m.Panel_UpdatePassword = panel;
    Title(panel, "Reset Password", 320, 56);
    m.Input_OTP = Field(panel, "Input_OTP", "OTP code", ui::Centre(760, 90, 0, 190), ui::ContentType::IntegerNumber)
                      .GetComponent<ui::InputField>();
    m.Input_NewPassword = Field(panel, "Input_NewPassword", "New password", ui::Centre(760, 90, 0, 80),
                                ui::ContentType::Password)
                              .GetComponent<ui::InputField>();
    m.Input_ConfirmPassword = Field(panel, "Input_ConfirmPassword", "Confirm password", ui::Centre(760, 90, 0, -30),
                                    ui::ContentType::Password)
                                  .GetComponent<ui::InputField>();
    Button(panel, "BTN_SetPassword", "SET PASSWORD", ui::Centre(460, 100, 0, -160), [&m] { m.Set_NewPassword(); }, m);
    Button(panel, "BTN_BackToLogin", "BACK", ui::Centre(240, 80, -330, -330), [&m] { m.GoTo_Login(); }, m);
}

// A notice with a message and a button that closes it.
engine::GameObject& Notice(engine::GameObject& canvas, const std::string& name, const std::string& text,
                           LoginManager& m) {
    auto& panel = Panel(canvas, name, 1100, 520, false);
    Label(panel, "TXT_Content", text, ui::Centre(960, 280, 0, 60), 34).GetComponent<ui::Text>()->wrap = true;
    Button(panel, "BTN_Close", "OK", ui::Centre(300, 90, 0, -170), [&panel] { panel.SetActive(false); }, m);
    return panel;
}

void BuildNotices(engine::GameObject& canvas, LoginManager& m) {
    m.Panel_UpdatePasswordNotification = Notice(
        canvas, "Panel_UpdatePasswordNotification",
        "Please choose a new password: tap \"Forgot password?\" to reset it with a one-time password.", m);
    m.Panel_Version_Update = Notice(canvas, "Panel_Version_Update",
                                    "A new version of the app is available. Please update to continue.", m);
    auto& error = Panel(canvas, "Panel_ErrorNotification", 1100, 560, false);
    m.Panel_ErrorNotification = error;
    m.TXT_ErrorTitle = Label(error, "TXT_ErrorTitle", "", ui::Centre(960, 70, 0, 200), 40).GetComponent<ui::Text>();
    m.TXT_ErrorTitle->bold = true;
    m.TXT_ErrorContent = Label(error, "TXT_ErrorContent", "", ui::Centre(960, 300, 0, 10), 30).GetComponent<ui::Text>();
    Button(error, "BTN_Close", "OK", ui::Centre(300, 90, 0, -200), [&m] { m.Hide_ErrorNotifi(); }, m);
}

}  // namespace

void BuildLogin(const AppConfig& config) {
    auto& canvas = ScreenCanvas("Canvas_Login");
    auto& login = canvas.AddComponent<LoginManager>();
    login.recoveryPassword = config.recoveryPassword;
    BuildLoginPanel(canvas, login);
    BuildResetPanel(canvas, login);
    BuildNotices(canvas, login);
}

}  // namespace app::scenes
