// "4_Login": the login panel, the password reset panel and their notices.
#include "app/scenes/SceneBuilders.h"
#include "core/LoginManager.h"
#include "platform/engine/ui/Column.h"

namespace ui = engine::ui;

namespace app::scenes {
namespace {


// Builds the login screen on one canvas around a single LoginManager. Each panel builder creates
// its fields and buttons, stores the inputs on the manager and binds the buttons to the manager's
// methods, so typed text is read from the fields at the time of the click. The manager has to
// exist before the panels, because the button handlers capture a reference to it. Notices and the
// error panel are added after both forms.
void BuildLoginPanel(engine::GameObject& canvas, LoginManager& m) {
    auto& panel = Panel(canvas, "Panel_Login", 1000, 820, true);
    m.Panel_Login = panel;
    Title(panel, "Login", 320, 60);
    // The column hands out boxes in the order of the Next calls, so moving a line moves its
    // control on the screen.
    ui::Column form(235, 760, 20);
    m.Input_PhoneNumber =
        Field(panel, "Input_PhoneNumber", "Phone number", form.Next(90), ui::ContentType::Phone).GetComponent<ui::InputField>();
    m.TXT_PhoneNumberFormat =
        Label(panel, "TXT_PhoneNumberFormat", "(XXXX) XXX-XXXX", form.Next(50), 28).GetComponent<ui::Text>();
    m.Input_Password =
        Field(panel, "Input_Password", "Password", form.Next(90), ui::ContentType::Password).GetComponent<ui::InputField>();
    Button(panel, "BTN_Next", "LOGIN", form.Next(100, 460), [&m] { m.Click_Next(); }, m);
    Button(panel, "BTN_Forgot", "Forgot password?", form.Next(80, 460), [&m] { m.Click_Forgot(); }, m);
    // Placed by hand outside the column. In the 1000 by 820 panel it ends 50 from the left edge
    // and 40 from the bottom.
    Button(panel, "BTN_Back", "BACK", ui::Centre(240, 80, -330, -330), [&m] { m.GoTo_Intro(); }, m);
}

void BuildResetPanel(engine::GameObject& canvas, LoginManager& m) {
    auto& panel = Panel(canvas, "Panel_UpdatePassword", 1000, 820, false);
    m.Panel_UpdatePassword = panel;
    Title(panel, "Reset Password", 320, 56);
    ui::Column form(235, 760, 20);
    m.Input_OTP =
        Field(panel, "Input_OTP", "OTP code", form.Next(90), ui::ContentType::IntegerNumber).GetComponent<ui::InputField>();
    // The new password and its confirmation are stored as separate fields and are not compared
    // here; Set_NewPassword reaches both through the manager.
    m.Input_NewPassword = Field(panel, "Input_NewPassword", "New password", form.Next(90), ui::ContentType::Password)
                              .GetComponent<ui::InputField>();
    m.Input_ConfirmPassword =
        Field(panel, "Input_ConfirmPassword", "Confirm password", form.Next(90), ui::ContentType::Password)
            .GetComponent<ui::InputField>();
    Button(panel, "BTN_SetPassword", "SET PASSWORD", form.Next(100, 460), [&m] { m.Set_NewPassword(); }, m);
    Button(panel, "BTN_BackToLogin", "BACK", ui::Centre(240, 80, -330, -330), [&m] { m.GoTo_Login(); }, m);
}


// Runs after the two forms, so the notices and the error panel come later among the canvas's
// children and are drawn over them.
void BuildNotices(engine::GameObject& canvas, LoginManager& m) {
    m.Panel_UpdatePasswordNotification = Notice(
        canvas, "Panel_UpdatePasswordNotification",
        "Please choose a new password: tap \"Forgot password?\" to reset it with a one-time password.", m);
    m.Panel_Version_Update = Notice(canvas, "Panel_Version_Update",
                                    "A new version of the app is available. Please update to continue.", m);
    ErrorPanel(canvas, m);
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
