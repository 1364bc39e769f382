// "5_Register": the form with its date picker, the referral, the one-time password, the avatar
// and nickname, the congratulation and the completion panels, and their notices.
#include <array>
#include <cstdio>

#include "app/scenes/AccountPages.h"
#include "app/scenes/SceneBuilders.h"
#include "core/ResgisterManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/ui/Column.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/TextFormat.h"

namespace ui = engine::ui;

namespace app::scenes {
namespace {

// The year loop includes both ends, so the list offers this year and the 100 before it, 101 years
// in all.
constexpr int kYearsShown = 100;


ui::InputField* InputOf(engine::GameObject& object) { return object.GetComponent<ui::InputField>(); }

// Builds a themed dropdown from an image, a caption and the list of options. It returns the
// component rather than the object, so callers can read the value or store it directly.
ui::Dropdown& Choice(engine::GameObject& parent, const std::string& name, const ui::Box& box,
                     const std::vector<std::string>& options) {
    const ui::Theme& theme = ui::Theme::Current();
    auto& object = ui::CreateImage(parent, name, box, theme.choice);
    auto& dropdown = object.AddComponent<ui::Dropdown>();
    auto& caption = ui::CreateText(object, "Label", ui::Fill(8), {}, theme.choiceLabel.size);
    caption.GetComponent<ui::Text>()->color = theme.choiceText;
    caption.GetComponent<ui::Text>()->alignment = ui::TextAnchor::MiddleLeft;
    // The caption is connected before the options are added, so the dropdown already has a text to
    // write to when it receives them.
    dropdown.captionText = caption.GetComponent<ui::Text>();
    dropdown.AddOptions(options);
    return dropdown;
}

// The date picker: day, month and year lists writing "day/month/year" into the date label,
// with "--" in place of any part not chosen yet.
void BuildDatePicker(engine::GameObject& form, const ui::Box& box, ResgisterManager& m) {
    // Index 0 of each list is the placeholder, so a dropdown's value can be used as an index
    // without an offset: days[5] is "05" and months[0] is "--".
    std::vector<std::string> days{"--"}, months{"--"}, years{"----"};
    for (int d = 1; d <= 31; ++d) days.push_back((d < 10 ? "0" : "") + std::to_string(d));
    for (int mo = 1; mo <= 12; ++mo) months.push_back((mo < 10 ? "0" : "") + std::to_string(mo));
    // The year is taken from the UTC clock with an offset of 0, so the newest choice follows the
    // current date and never needs editing.
    const std::int64_t thisYear = ui::ToCivil(engine::Clock::Current().NowUtcSeconds(), 0).year;
    for (int y = 0; y <= kYearsShown; ++y) years.push_back(std::to_string(thisYear - y));
    auto& row = ui::MakePassThroughPanel(form, "Item_DOB", box);
    // The caption and three lists need 220 + 110 + 110 + 150 = 590, plus three gaps of 20, which
    // makes 650 and fits in the form's width of 760.
    const auto cells = ui::RowCells(56, {220, 110, 110, 150}, 20);
    Label(row, "TXT_DOB_Caption", "Date of birth", cells[0], 26);
    auto* day = &Choice(row, "Drop_Day", cells[1], days);
    auto* month = &Choice(row, "Drop_Month", cells[2], months);
    auto* year = &Choice(row, "Drop_Year", cells[3], years);
    // This text only carries the chosen date to the manager. It is 1 by 1 in size and disabled,
    // since the three lists already show the choice. Its starting value has the same shape as one
    // written with nothing chosen.
    m.TXT_DOB = Label(row, "TXT_DOB", "--/--/----", ui::Centre(1, 1, 500, 0), 1).GetComponent<ui::Text>();
    m.TXT_DOB->SetEnabled(false);
    engine::Ref<ui::Text> label = m.TXT_DOB;
    // The option lists are captured by copy because the local ones are gone when a choice is made.
    // The label is held as a reference that can be tested, so a change after the text is destroyed
    // does nothing.
    auto write = [day, month, year, label, days, months, years](int) {
        if (!label) return;
        // Rebuilds the whole date from all three lists, so the order of choosing does not matter.
        // Day index 5 with nothing else chosen gives "05/--/----".
        label->text = days[day->value()] + "/" + months[month->value()] + "/" + years[year->value()];
    };
    // The same handler is added to each list, and it ignores the index it is passed. Tying it to
    // the manager as owner links the listener to the object that uses the date.
    for (ui::Dropdown* list : {day, month, year}) list->onValueChanged.AddListener(ui::OwnedBy(m), write);
}

// Builds the main form and stores the inputs in the manager, which reads them when NEXT is
// pressed. This is the one panel here created with true as its last argument; the later steps pass
// false.
void BuildForm(engine::GameObject& canvas, ResgisterManager& m) {
    auto& panel = Panel(canvas, "Panel_Register", 1500, 1000, true);
    m.Panel_Register = panel;
    Title(panel, "Register", 440, 52);
    // A column 760 wide that hands out rows from the top down. Each call to Next takes the
    // following row, so the order of the calls is the order on screen, and inserting a field moves
    // everything below it.
    ui::Column form(375, 760, 20);
    // Two cells of 370 and a gap of 20 fill the width of 760 exactly.
    const auto names = form.Next(70, {370, 370});
    m.Input_FirstName = InputOf(Field(panel, "Input_FirstName", "First name", names[0], ui::ContentType::Standard));
    m.Input_LastName = InputOf(Field(panel, "Input_LastName", "Last name", names[1], ui::ContentType::Standard));
    m.Input_PhoneNumber = InputOf(Field(panel, "Input_PhoneNumber", "Phone number", form.Next(70), ui::ContentType::Phone));
    m.TXT_ShowPhone_Register =
        Label(panel, "TXT_ShowPhone_Register", "(XXXX) XXX-XXXX", form.Next(40), 24).GetComponent<ui::Text>();
    // The first option is a prompt, not an answer: value 0 means nothing chosen, 1 is Male and 2
    // is Female. Reordering the options changes what the stored value means.
    m.Drop_Sex = Choice(panel, "Drop_Sex", form.Next(60), {"Sex", "Male", "Female"});
    BuildDatePicker(panel, form.Next(60), m);
    const auto passwords = form.Next(70, {370, 370});
    m.Input_Password = InputOf(Field(panel, "Input_Password", "Password", passwords[0], ui::ContentType::Password));
    m.Input_ConfirmPassword =
        InputOf(Field(panel, "Input_ConfirmPassword", "Confirm password", passwords[1], ui::ContentType::Password));
    const auto email = form.Next(60, {400, 300});
    // The e-mail input has its own container so that it can be hidden as a unit. The button beside
    // it is a child of the panel instead, and so stays visible to bring the field back.
    auto& emailRow = ui::MakePassThroughPanel(panel, "Item_Email", email[0]);
    m.Item_Email = emailRow;
    m.Input_Email = InputOf(Field(emailRow, "Input_Email", "E-mail", ui::Fill(), ui::ContentType::Standard));
    m.BTN_Email_Register =
        Button(panel, "BTN_Email_Register", "DON'T HAVE", email[1], [&m] { m.Click_BTN_EMAIL(); }, m).GetComponent<ui::Button>();
    form.Space(30);
    m.BTN_Next_Register =
        Button(panel, "BTN_Next", "NEXT", form.Next(90, 360), [&m] { m.Click_Next_Register(); }, m).GetComponent<ui::Button>();
    // Placed by fixed coordinates in the panel's lower left, outside the column, so it does not
    // move when form rows are added.
    Button(panel, "BTN_Back", "BACK", ui::Centre(220, 80, -560, -420), [&m] { m.GoTo_Intro(); }, m);
}

// Builds the optional step that asks for a referrer. The toggle has no listener here; the manager
// gets a reference to it and to the row it concerns.
void BuildReferral(engine::GameObject& canvas, ResgisterManager& m) {
    auto& panel = Panel(canvas, "Panel_Referral", 1000, 760, false);
    m.Panel_Referral = panel;
    Title(panel, "Were you referred by a player?", 260, 44);
    auto& toggle = ui::CreateToggle(panel, "Toggle_Yes_Referral", ui::Centre(60, 60, -200, 140));
    m.Toggle_Yes_Referral = toggle.GetComponent<ui::Toggle>();
    Label(panel, "TXT_Yes", "Yes", ui::Centre(200, 60, -60, 140), 30);
    // The number input and its formatted preview share this row, so hiding the row removes both.
    // Their positions, y 30 and -35, are relative to the row and not to the panel.
    auto& row = ui::MakePassThroughPanel(panel, "Item_PhoneNumber_Referral", ui::Centre(760, 140, 0, 10));
    m.Item_PhoneNumber_Referral = row;
    m.Input_PhoneNumber_Referral = InputOf(
        Field(row, "Input_PhoneNumber_Referral", "Referrer's phone number", ui::Centre(760, 70, 0, 30), ui::ContentType::Phone));
    m.TXT_ShowPhone_Referral =
        Label(row, "TXT_ShowPhone_Referral", "(XXXX) XXX-XXXX", ui::Centre(760, 40, 0, -35), 24).GetComponent<ui::Text>();
    Button(panel, "BTN_Next", "NEXT", ui::Centre(360, 90, 0, -160), [&m] { m.Click_NEXT_Referral(); }, m);
    Button(panel, "BTN_Back", "BACK", ui::Centre(220, 80, -330, -300), [&m] { m.Click_BACK_Referral(); }, m);
}

// Builds the step for the one-time password. The phone number starts empty and the timer text
// shows a starting value, both to be written by the manager when the step opens.
void BuildOtp(engine::GameObject& canvas, ResgisterManager& m) {
    auto& panel = Panel(canvas, "Panel_OTP", 1000, 760, false);
    m.Panel_OTP = panel;
    Title(panel, "Enter the code we sent to", 280, 44);
    m.TXT_OTP_PHONE = Label(panel, "TXT_OTP_PHONE", "", ui::Centre(760, 50, 0, 200), 34).GetComponent<ui::Text>();
    m.Input_OTP = InputOf(Field(panel, "Input_OTP", "OTP code", ui::Centre(500, 80, 0, 90), ui::ContentType::IntegerNumber));
    m.TXT_TIMER = Label(panel, "TXT_TIMER", "150s", ui::Centre(300, 50, 0, 10), 30).GetComponent<ui::Text>();
    auto& resend = ui::MakePassThroughPanel(panel, "Panel_Resend", ui::Centre(400, 80, 0, -70));
    // Resending starts out hidden. The button fills this panel, so showing or hiding the panel is
    // enough to offer or withdraw it.
    resend.SetActive(false);
    m.Panel_Resend = resend;
    Button(resend, "BTN_Resend", "RESEND", ui::Fill(), [&m] { m.Click_Resend(); }, m);
    Button(panel, "BTN_Next", "NEXT", ui::Centre(360, 90, 0, -180), [&m] { m.Click_Next_OTP(); }, m);
    Button(panel, "BTN_Back", "BACK", ui::Centre(220, 80, -330, -300), [&m] { m.Click_Back_OTP(); }, m);
}

void BuildAvatar(engine::GameObject& canvas, ResgisterManager& m) {
    auto& panel = Panel(canvas, "Panel_AVATAR", 1000, 860, false);
    m.Panel_AVATAR = panel;
    Title(panel, "Choose your nickname and picture", 360, 44);
    m.IMG_PIC = ui::CreateImage(panel, "IMG_PIC", ui::Centre(200, 200, 0, 170)).GetComponent<ui::Image>();
    // Camera and gallery sit in one container, so the manager can hide both with a single call.
    auto& buttons = ui::MakePassThroughPanel(panel, "Panel_Buttons", ui::Centre(760, 80, 0, 10));
    m.Panel_Buttons = buttons;
    Button(buttons, "BTN_Camera", "CAMERA", ui::Centre(320, 80, -200, 0), [&m] { m.Click_From_Camera(); }, m);
    Button(buttons, "BTN_Gallery", "GALLERY", ui::Centre(320, 80, 200, 0), [&m] { m.Click_From_Gallery(); }, m);
    m.Input_NickName = InputOf(Field(panel, "Input_NickName", "Nickname", ui::Centre(600, 80, 0, -110), ui::ContentType::Standard));
    // NEXT is kept as a reference, as on the form, so the manager can reach it later; the camera
    // and gallery buttons are wired and not kept.
    m.BTN_Next_AvatarNick = Button(panel, "BTN_Next", "NEXT", ui::Centre(360, 90, 0, -240), [&m] { m.Click_Next_AvatarNick(); }, m)
                                .GetComponent<ui::Button>();
}

// Builds the last two panels. The congratulation text is empty until the manager fills it, and its
// NEXT and the final LOGIN go to separate methods, so each step can be handled on its own.
void BuildEnd(engine::GameObject& canvas, ResgisterManager& m) {
    auto& congratulation = Panel(canvas, "Panel_Congratulation", 1000, 600, false);
    m.Panel_Congratulation = congratulation;
    m.TXT_Congratulation = Label(congratulation, "TXT_Congratulation", "", ui::Centre(900, 100, 0, 100), 48).GetComponent<ui::Text>();
    Button(congratulation, "BTN_Next", "NEXT", ui::Centre(360, 90, 0, -160), [&m] { m.Click_Next_Congratulation(); }, m);
    auto& complete = Panel(canvas, "Panel_Complete", 1000, 700, false);
    m.Panel_Complete = complete;
    // A different image from IMG_PIC on the avatar step, so the chosen picture has to be assigned
    // here as well to appear at the end.
    m.IMG_PIC_COM = ui::CreateImage(complete, "IMG_PIC_COM", ui::Centre(200, 200, 0, 150)).GetComponent<ui::Image>();
    Label(complete, "TXT_Complete", "Your account is ready. Log in to play.", ui::Centre(900, 60, 0, -10), 34);
    Button(complete, "BTN_Next", "LOGIN", ui::Centre(360, 90, 0, -200), [&m] { m.Click_Next_Complete(); }, m);
}

// Adds the capture page, the update notice and the error panel after the steps, so they come last
// among the canvas's children.
void BuildNotices(engine::GameObject& canvas, ResgisterManager& m, const AppConfig& config) {
    m.CameraControl = BuildCapturePage(canvas, "CameraControl", config, canvas, m);
    m.Panel_Version_Update =
        Notice(canvas, "Panel_Version_Update", "A new version of the app is available. Please update to continue.", m);
    ErrorPanel(canvas, m);
}

}  // namespace

// The manager is created before any panel because each builder writes references into it and
// captures it in button actions. The steps are built in the order in which the player meets them.
void BuildRegister(const AppConfig& config) {
    auto& canvas = ScreenCanvas("Canvas_Register");
    auto& manager = canvas.AddComponent<ResgisterManager>();
    BuildForm(canvas, manager);
    BuildReferral(canvas, manager);
    BuildOtp(canvas, manager);
    BuildAvatar(canvas, manager);
    BuildEnd(canvas, manager);
    BuildNotices(canvas, manager, config);
    // The manager's own gallery is replaced only when the configuration supplies one, so an unset
    // value leaves the default in place.
    if (config.gallery) manager.gallery = config.gallery;
}

}  // namespace app::scenes
