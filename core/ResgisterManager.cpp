/*
 * Drives registration as a chain of pages: form, referral, one-time password, avatar and nickname,
 * congratulation, completion. ReadForm copies the inputs into members, and the later requests are
 * built from those members rather than from the widgets. The OTP request and the final
 * registration share SendRegistration and differ in script data and reply handler. After the
 * nickname is accepted, the avatar takes its own path: upload URL, post, the server's upload
 * message, then registration of the image ID. Reply handlers hide the loading display that the
 * request raised and decide which page opens next.
 */
#include "core/ResgisterManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Backend_Manager.h"
#include "core/DateTime.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/LoginManager.h"
#include "core/ReplyTo.h"
#include "core/ShellCalls.h"
#include "platform/backend/Requests.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Utf8.h"
#include "platform/engine/web/WebRequest.h"

engine::Ref<ResgisterManager> ResgisterManager::Instance;

namespace {

constexpr float kOtpSeconds = 150;
// The side passed when the chosen picture is loaded for display; UpLoadImageToBackend makes a
// separate copy scaled to kUploadSide.
constexpr int kAvatarSide = 200;
constexpr int kUploadSide = 100;
constexpr const char* kAvatarTexture = "register_avatar";
constexpr const char* kHighlighted = "Please correct the highlighted fields";
constexpr const char* kRegistering = "Registering...";
constexpr const char* kOtpFailure = "OTP Failure";
constexpr const char* kUploading = "Uploading avatar image";
// The email button's label is also the state of the row: this text means the row is open, and
// IsEmailRowOpen compares against it. Changing the label elsewhere would change which fields the
// form requires.
constexpr const char* kEmailOpen = "DON'T HAVE";
constexpr const char* kEmailClosed = "I HAVE";

using shell::BackendClient;
using shell::Clear;
using shell::SetActive;
using shell::TextOf;
using shell::UpdatePageUrl;

// Gives "" when the button, its first child or the child's text is missing; IsEmailRowOpen then
// reports the row as closed.
std::string ButtonLabel(const engine::Ref<engine::ui::Button>& button) {
    auto* label = button && button->gameObject().GetChild(0) ? button->gameObject().GetChild(0)->GetComponent<engine::ui::Text>()
                                                              : nullptr;
    return label ? label->text : "";
}

void SetButtonLabel(const engine::Ref<engine::ui::Button>& button, const std::string& text) {
    auto* label = button && button->gameObject().GetChild(0) ? button->gameObject().GetChild(0)->GetComponent<engine::ui::Text>()
                                                              : nullptr;
    if (label) label->text = text;
}

// Old listeners are removed first so that the field has a single display handler. The handler
// captures m by reference, which is why it is registered as owned by m.
void BindPhoneDisplay(ResgisterManager& m, const engine::Ref<engine::ui::InputField>& field,
                      const engine::Ref<engine::ui::Text>& display) {
    if (!field) return;
    field->onValueChanged.RemoveAllListeners();
    field->onValueChanged.AddListener(engine::ui::OwnedBy(m), [&m, display](const std::string& v) {
        m.onValueChangeInput(v, display.get());
    });
}

}  // namespace

void ResgisterManager::Awake() { Instance = this; }

void ResgisterManager::Start() {
    if (backend::Client* client = BackendClient())
        uploadComplete_ = client->UploadComplete().Set([self = engine::Ref<ResgisterManager>(this)](const backend::Data& m) {
            if (self) self->OnGetUploadMessage(m);
        });
    if (Global::IsOnline) shell::HideLoading();
    BindPhoneDisplay(*this, Input_PhoneNumber, TXT_ShowPhone_Register);
    BindPhoneDisplay(*this, Input_PhoneNumber_Referral, TXT_ShowPhone_Referral);
    if (Toggle_Yes_Referral) {
        Toggle_Yes_Referral->onValueChanged.RemoveAllListeners();
        Toggle_Yes_Referral->onValueChanged.AddListener(engine::ui::OwnedBy(*this), [this](bool on) { ChangeToggleValue(on); });
        // Applied once by hand, since the listener reacts only to later changes and the referral
        // row must match the toggle from the start.
        ChangeToggleValue(Toggle_Yes_Referral->isOn());
    }
}

void ResgisterManager::Update() {
    UpdateOtpTimer();
    // Recomputed each frame, so edits to the fields need no handlers of their own to update the
    // button.
    if (BTN_Next_Register) BTN_Next_Register->interactable = IsFormComplete();
}

// Counts down while the OTP page waits. At zero it stops, refills the count to 150 for the next
// round and reveals the resend panel, leaving the label at its last text.
void ResgisterManager::UpdateOtpTimer() {
    if (!isEnableOTPTimer) return;
    timeCount_OTP -= engine::Time::deltaTime();
    if (timeCount_OTP <= 0) {
        timeCount_OTP = kOtpSeconds;
        isEnableOTPTimer = false;
        SetActive(Panel_Resend, true);
        return;
    }
    if (!TXT_TIMER) return;
    char text[16];
    // Rounds to the nearest second and pads to two digits: 149.6 shows as "150s", 8.7 as "09s" and
    // 0.4 as "00s".
    std::snprintf(text, sizeof text, "%02lds", std::lround(timeCount_OTP));
    TXT_TIMER->text = text;
}

bool ResgisterManager::IsEmailRowOpen() const { return ButtonLabel(BTN_Email_Register) == kEmailOpen; }

// Tests only that the fields are filled; CheckForm judges their contents. A date still holding
// "--" counts as unfilled, and the email is required only while its row is open.
bool ResgisterManager::IsFormComplete() const {
    const std::string dob = TXT_DOB ? TXT_DOB->text : "";
    return !TextOf(Input_FirstName).empty() && !TextOf(Input_LastName).empty() && !TextOf(Input_PhoneNumber).empty() &&
           !TextOf(Input_Password).empty() && !TextOf(Input_ConfirmPassword).empty() &&
           dob.find("--") == std::string::npos && (!TextOf(Input_Email).empty() || !IsEmailRowOpen());
}

void ResgisterManager::onValueChangeInput(const std::string& value, engine::ui::Text* textField) {
    // Texts of 12 bytes or more leave the display as it was, so the longest number shown has 11
    // characters, the length IsAllowedPhoneNumber demands.
    if (value.size() >= 12 || !textField) return;
    textField->text = LoginManager::FormatPhoneDisplay(value);
}

// Toggles the row: an open one shrinks from 60 to 30 and a closed one grows back. Closing also
// clears the address, so ReadForm does not pick up text the player can no longer see.
void ResgisterManager::Click_BTN_EMAIL() {
    const bool open = IsEmailRowOpen();
    if (Item_Email)
        if (auto* rect = Item_Email->GetComponent<engine::ui::RectTransform>()) rect->sizeDelta = {400, open ? 30.0f : 60.0f};
    SetButtonLabel(BTN_Email_Register, open ? kEmailClosed : kEmailOpen);
    if (open) Clear(Input_Email);
}

void ResgisterManager::ChangeToggleValue(bool isOn) { SetActive(Item_PhoneNumber_Referral, isOn); }

void ResgisterManager::Hide_ErrorNotifi() { SetActive(Panel_ErrorNotification, false); }

void ResgisterManager::Show_ErrorNotifi(const std::string& _title, const std::string& _content) {
    if (TXT_ErrorTitle) TXT_ErrorTitle->text = _title;
    if (TXT_ErrorContent) TXT_ErrorContent->text = _content;
    SetActive(Panel_ErrorNotification, true);
}

// Looks at the length and the first two characters: 11 characters starting with "080" pass, while
// the same length starting with "06" fails, as does a number written with a longer country prefix.
bool ResgisterManager::IsAllowedPhoneNumber(const std::string& phone) {
    if (phone.size() != 11) return false;
    const std::string prefix = phone.substr(0, 2);
    return prefix == "07" || prefix == "08" || prefix == "09";
}

bool ResgisterManager::IsAllowedNickName(const std::string& nick) {
    // The length is counted in UTF-8 characters, not bytes, so ten accented letters still pass; an
    // eleventh character fails. Only the plain space is searched for.
    return !nick.empty() && nick.find(' ') == std::string::npos && engine::ui::utf8::Length(nick) <= 10;
}

std::optional<long long> ResgisterManager::BirthTimestamp(const std::string& label) {
    int day = 0, month = 0, year = 0;
    char tail = 0;
    // The extra %c catches trailing text: "1/2/2000" converts three items and passes, "1/2/2000x"
    // converts four and is refused, and a label starting with "--" converts none.
    if (std::sscanf(label.c_str(), "%d/%d/%d%c", &day, &month, &year, &tail) != 3) return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    DateTime birth;
    // The date stands for midnight at the start of that day, marked as local time for the
    // conversion.
    birth.civil = {year, month, day, 0, 0, 0};
    birth.kind = DateTimeKind::Local;
    return Global::ConvertToTimestamp(birth);
}

// Must run before CheckForm, which reads these members. A missing dropdown gives index 0, which
// CheckForm treats as no choice made.
void ResgisterManager::ReadForm() {
    fullname = TextOf(Input_FirstName) + " " + TextOf(Input_LastName);
    phonenum = TextOf(Input_PhoneNumber);
    DOB = TXT_DOB ? TXT_DOB->text : "";
    sexIndex = Drop_Sex ? Drop_Sex->value() : 0;
    password = TextOf(Input_Password);
    confirmPassword = TextOf(Input_ConfirmPassword);
    email = TextOf(Input_Email);
}

// Stops at the first failure, so the player sees one message at a time. Emptying a rejected phone
// or password field also disables the Next button through IsFormComplete until it is filled again.
bool ResgisterManager::CheckForm() {
    auto clearDate = [this] {
        if (TXT_DOB) TXT_DOB->text = "";
    };
    if (!IsAllowedPhoneNumber(phonenum)) {
        Show_ErrorNotifi("PhoneNumber Error",
                         "- PhoneNumber must be 11 characters\n\n- PhoneNumber must start with 07 or 08 or 09");
        Clear(Input_PhoneNumber);
        return false;
    }
    auto birth = BirthTimestamp(DOB);
    // Rejects an empty label, a day still at "--" and whatever BirthTimestamp could not read. It
    // has to come before the age test, which dereferences birth.
    if (DOB.empty() || DOB.substr(0, DOB.find('/')) == "--" || !birth) {
        shell::ShowNotification(kHighlighted, 2);
        clearDate();
        return false;
    }
    // Both values are in seconds; an age exactly equal to the minimum is accepted.
    if (engine::Clock::Current().NowUtcSeconds() - *birth < kMinimumAgeSeconds) {
        Show_ErrorNotifi("Date of Birth Error", "- You must be 18 or above to register");
        clearDate();
        return false;
    }
    // Entry 0 of the dropdown means nothing chosen; RegistrationRequest sends 1 as "M" and other
    // entries as "F".
    if (sexIndex == 0) {
        shell::ShowNotification(kHighlighted, 2);
        return false;
    }
    if (password.empty() || confirmPassword.empty() || password != confirmPassword) {
        shell::ShowNotification("Incorrect Password \n please try again", 2);
        Clear(Input_ConfirmPassword);
        return false;
    }
    if (!LoginManager::isRightPasswordFormat(password)) {
        Show_ErrorNotifi("PasswordError",
                         "- Passwords must be 6 - 12 characters long\n\n- Passwords must contain at least 1 letter and 1 "
                         "number\n\n- Password is case sensitive");
        Clear(Input_Password);
        Clear(Input_ConfirmPassword);
        return false;
    }
    return true;
}

void ResgisterManager::Click_Next_Register() {
    ReadForm();
    if (CheckForm()) pages_.Open(Panel_Referral);
}

void ResgisterManager::Click_NEXT_Referral() {
    const bool referred = Toggle_Yes_Referral && Toggle_Yes_Referral->isOn();
    if (referred && TextOf(Input_PhoneNumber_Referral).empty()) return shell::ShowNotification(kHighlighted, 2);
    // With the toggle off, a number typed earlier is dropped here, so the registration carries an
    // empty referral.
    phonenum_referral = referred ? TextOf(Input_PhoneNumber_Referral) : "";
    registerOtpRequest();
}

void ResgisterManager::Click_BACK_Referral() { pages_.Open(Panel_Register); }

// Asks for a one-time password through the registration request itself; the action in the script
// data sets it apart from the final step, and OnOtpReply handles the answer.
void ResgisterManager::registerOtpRequest() {
    SendRegistration({{"action", "otpRequest"},
                      {"PHONE_NUM", phonenum},
                      {"version", Global::VERSION},
                      {"device_id", Global::UserDeviceID}},
                     &ResgisterManager::OnOtpReply);
}

// Common to both registration steps, so they carry the same user name, display name and password.
// The client is checked before the loading display goes up, because without a request no reply
// would come to take it down.
void ResgisterManager::SendRegistration(protocol::Json scriptData, void (ResgisterManager::*onReply)(const backend::Reply&)) {
    backend::Client* client = BackendClient();
    if (!client) return;
    shell::ShowLoading(kRegistering);
    backend::RegistrationRequest(*client)
        .SetUserName(phonenum)
        .SetDisplayName(fullname)
        .SetPassword(password)
        .SetScriptData(std::move(scriptData))
        .Send(ReplyTo(*this, onReply));
}

void ResgisterManager::ShowAccountExists() {
    Show_ErrorNotifi("Account already exists",
                     "A user already exists with this phone number.\nPlease check the number again or login to continue");
    pages_.Open(Panel_Register);
}

void ResgisterManager::OnOtpReply(const backend::Reply& reply) {
    shell::HideLoading();
    // The server answers this step through the error data, success included: the action "complete"
    // means the password was sent. A reply without errors therefore changes no page.
    if (!reply.HasErrors()) return;
    backend::Data errors = reply.GetErrors();
    const std::string action = errors.GetString("action").value_or("");
    if (action == "Phone") {
        ShowAccountExists();
    } else if (action == "Version") {
        shell::ShowNotification(shell::UpdateNotice(errors.GetString("Version").value_or(""), UpdatePageUrl()), 3);
        SetActive(Panel_Version_Update, true);
    } else if (action == "complete") {
        pages_.Open(Panel_OTP);
        // Counting goes on from the value timeCount_OTP holds: 150 after an expiry or after Back,
        // or the remainder when a failed registration had paused it.
        isEnableOTPTimer = true;
        if (TXT_OTP_PHONE) TXT_OTP_PHONE->text = LoginManager::FormatPhoneDisplay(phonenum);
    } else {
        shell::ShowNotification(kOtpFailure, 2);
    }
}

// Sends the same request again from the stored members; the countdown starts once OnOtpReply sees
// "complete".
void ResgisterManager::Click_Resend() {
    SetActive(Panel_Resend, false);
    registerOtpRequest();
}

// Stops the countdown and refills it, so returning to the OTP page begins a full 150 seconds.
void ResgisterManager::Click_Back_OTP() {
    isEnableOTPTimer = false;
    timeCount_OTP = kOtpSeconds;
    pages_.Open(Panel_Referral);
}

void ResgisterManager::Click_Next_OTP() {
    otp = TextOf(Input_OTP);
    RegistrationRequest();
}

// Sends the code just typed with the details saved earlier. Phone number, full name and password
// also travel in the request's own fields, set by SendRegistration.
void ResgisterManager::RegistrationRequest() {
    SendRegistration({{"action", "registerRequest"},
                      {"otp", otp},
                      {"PHONE_NUM", phonenum},
                      {"FULL_NAME", fullname},
                      {"DOB", DOB},
                      {"SEX", sexIndex == 1 ? "M" : "F"},
                      {"REFERRAL", phonenum_referral},
                      {"EMAIL", email},
                      {"DEVICE", Global::UserDeviceID}},
                     &ResgisterManager::OnRegistrationReply);
}

void ResgisterManager::OnRegistrationReply(const backend::Reply& reply) {
    shell::HideLoading();
    if (reply.HasErrors()) {
        backend::Data errors = reply.GetErrors();
        shell::LogErrors(errors);
        // An action in the errors means the code was refused: the player stays on the OTP page and
        // the countdown keeps running. Errors without an action are treated as an existing account
        // and lead back to the form.
        if (errors.GetString("action")) return shell::ShowNotification(kOtpFailure, 2);
        // Back on the form the count waits: it runs only while the OTP panel does.
        isEnableOTPTimer = false;
        return ShowAccountExists();
    }
    engine::Log::Info("Player registered...");
    isEnableOTPTimer = false;
    pages_.Open(Panel_AVATAR);
    shell::ShowNotification("Your registration was a success", 2);
}

void ResgisterManager::Click_From_Gallery() {
    SetActive(Panel_Buttons, false);
    if (!gallery) return;
    // The picker answers through a callback, so it holds a Ref in case this object is gone by
    // then. An empty path leaves the current picture in place.
    gallery->PickImage("image/*", 1024, [self = engine::Ref<ResgisterManager>(this)](const std::string& path) {
        if (self && !path.empty()) self->LoadPicture(path);
    });
}

void ResgisterManager::Click_From_Camera() { SetActive(CameraControl, true); }

void ResgisterManager::GetPictureFromCamera(const std::string& path) {
    SetActive(CameraControl, false);
    LoadPicture(path);
    SetActive(Panel_Buttons, false);
}

// On a failed read the previous picture, if there was one, stays both in AvatarSprite and on
// screen.
void ResgisterManager::LoadPicture(const std::string& path) {
    auto picture = LoadAvatarPicture(path, kAvatarSide, kAvatarTexture);
    if (!picture) return engine::Log::Warning("The avatar picture could not be read: " + path);
    AvatarSprite = std::move(picture);
    if (IMG_PIC) IMG_PIC->sprite = AvatarSprite->sprite;
}

void ResgisterManager::Click_Next_AvatarNick() {
    const std::string nick = TextOf(Input_NickName);
    if (!IsAllowedNickName(nick)) return shell::ShowNotification("Nickname must be less than 10 character without space", 2);
    NickName = nick;
    // Blocks a second click while the request is under way; OnNickReply enables the button again
    // if the nickname is refused.
    if (BTN_Next_AvatarNick) BTN_Next_AvatarNick->interactable = false;
    UpdatePlayerData_NickName(NickName, AvatarSprite);
}

// Sends only the nickname. The picture waits in AvatarSprite until OnNickReply knows the name was
// accepted, so a refused name causes no upload.
void ResgisterManager::UpdatePlayerData_NickName(const std::string& nickName, const std::optional<AvatarPicture>&) {
    backend::Client* client = BackendClient();
    if (!client) return;
    shell::ShowLoading("Registerring nick name");
    backend::LogEventRequest(*client)
        .SetEventKey("REGISTER_PLAYER_NICK")
        .SetEventAttribute("NickName", nickName)
        .Send(ReplyTo(*this, &ResgisterManager::OnNickReply));
}

void ResgisterManager::OnNickReply(const backend::Reply& reply) {
    shell::HideLoading();
    if (reply.HasErrors()) {
        shell::LogErrors(reply.GetErrors());
        shell::ShowNotification("Nickname in use, please try another", 2);
        if (BTN_Next_AvatarNick) BTN_Next_AvatarNick->interactable = true;
        return;
    }
    // The picture is optional. The congratulation page opens without waiting for the upload, which
    // continues through its own callbacks.
    if (AvatarSprite) UploadImage(*AvatarSprite);
    if (TXT_Congratulation) TXT_Congratulation->text = "Congratulations, " + NickName + "!";
    pages_.Open(Panel_Congratulation);
}

// First asks the backend for an upload address, then posts to it. The callback carries its own
// copy of the picture, so choosing another one meanwhile does not change what is sent.
void ResgisterManager::UploadImage(const AvatarPicture& picture) {
    backend::Client* client = BackendClient();
    if (!client) return;
    shell::ShowLoading(kUploading);
    backend::UploadUrlRequest(*client).Send([self = engine::Ref<ResgisterManager>(this), picture](const backend::Reply& reply) {
        if (!self) return;
        if (reply.HasErrors()) return shell::HideLoading();
        self->UpLoadImageToBackend(reply.GetFields().GetString("url").value_or(""), picture);
    });
}

void ResgisterManager::UpLoadImageToBackend(const std::string& url, const AvatarPicture& sprite) {
    // Only a failed post hides the loading display here. After a successful one it stays up until
    // the server's upload message arrives and OnImageIdReply closes it.
    PostAvatar(url, engine::image::ResizeBilinear(sprite.pixels, kUploadSide, kUploadSide), *this, [](bool ok) {
        if (!ok) shell::HideLoading();
    });
}

// Runs when the server reports a finished upload and links the uploaded image to the player by its
// ID. The ID is also bound into the reply callback, because OnImageIdReply needs it to update
// Global.
void ResgisterManager::OnGetUploadMessage(const backend::Data& message) {
    backend::Client* client = BackendClient();
    if (!client) return;
    shell::ShowLoading(kUploading);
    const std::string uploadId = message.GetString("uploadId").value_or("");
    backend::LogEventRequest(*client)
        .SetEventKey("REGISTER_PLAYER_IMG_ID")
        .SetEventAttribute("ImageID", uploadId)
        .Send(ReplyTo(*this, &ResgisterManager::OnImageIdReply, uploadId));
}

void ResgisterManager::OnImageIdReply(const std::string& uploadId, const backend::Reply& reply) {
    shell::HideLoading();
    if (reply.HasErrors()) return shell::LogErrors(reply.GetErrors());
    // Global takes the new picture and ID only after the server accepted the ID, so a failed
    // request leaves the previous avatar in use.
    if (AvatarSprite) Global::UserSprite = AvatarSprite->sprite;
    Global::UserImgID = uploadId;
}

void ResgisterManager::Click_Next_Congratulation() {
    // The completion page has its own image, filled just before the page opens; without a chosen
    // picture it keeps the sprite it already has.
    if (IMG_PIC_COM && AvatarSprite) IMG_PIC_COM->sprite = AvatarSprite->sprite;
    pages_.Open(Panel_Complete);
}

void ResgisterManager::Click_Next_Complete() { shell::GoToLogin(); }

void ResgisterManager::GoTo_Intro() {
    // Set before the load so that the flag is already in place when the intro scene starts.
    LoadSceneManager::IsMoveIntro = true;
    shell::LoadScene(scenes::kIntro);
}
