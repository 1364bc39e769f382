/*
 * Runs the login page: signing in, asking for password recovery and setting a new password. The
 * button handlers check the fields, then a request method shows the loading panel and sends an
 * AuthenticationRequest whose "action" tells the three uses apart; the matching reply method hides
 * the panel and moves the page on. Start first wipes the previous user's data and resets the
 * backend client. A completed sign-in fills Global, saves the phone number and loads the home
 * scene.
 */
#include "core/LoginManager.h"

#include "core/Backend_Manager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/PlayerRecord.h"
#include "core/ReplyTo.h"
#include "core/ShellCalls.h"
#include "platform/backend/Requests.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Utf8.h"

engine::Ref<LoginManager> LoginManager::Instance;

namespace {

constexpr const char* kRuleTitle = "PasswordError";
constexpr const char* kRuleText =
    "- Passwords must be 6 - 12 characters long\n\n- Passwords must contain at least 1 letter and 1 number\n\n- "
    "Password is case sensitive";
constexpr const char* kLoadingData = "Loading Data...";
constexpr const char* kForgotFailed = "Failure forgot request!";

using shell::BackendClient;
using shell::Clear;
using shell::SetActive;
using shell::TextOf;
using shell::UpdatePageUrl;

// Wipes what a former login left, so the next player does not inherit names, balances or effect
// flags. Device and season data stay.
void ClearUser() {
    Global::UserPass = Global::UserId = Global::UserName = Global::UserDOB = Global::UserEmail = "";
    Global::UserPhone = Global::UserFullName = Global::UserSex = Global::UserImgID = "";
    Global::KZ_Coins = Global::Real_Coins = 0;
    Global::FirstLogin = Global::FirstDeposit = false;
    Global::IsPlayedStakeEffect = Global::IsPlayedWinEffect = false;
}

}  // namespace

// Unlike the persistent managers, a login page simply takes Instance over when it wakes.
void LoginManager::Awake() { Instance = this; }

void LoginManager::Start() {
    backend::Client* client = BackendClient();
    // Sent before the Reset below, while the session is still signed in.
    if (client && client->IsAuthenticated()) Backend_Manager::Instance->UpdatePlayerStatus("LOGIN", "");
    if (Input_PhoneNumber) {
        // Clears earlier listeners so that one edit calls changeInputValue once.
        Input_PhoneNumber->onValueChanged.RemoveAllListeners();
        Input_PhoneNumber->onValueChanged.AddListener(engine::ui::OwnedBy(*this),
                                                      [this](const std::string& v) { changeInputValue(v); });
    }
    ClearUser();
    if (client) client->Reset();
    // This is the number OnLoginReply saved at the last completed login on this device.
    if (Input_PhoneNumber) Input_PhoneNumber->SetText(engine::PlayerPrefs::GetString("USER_PHONENUMBER"));
    DEVICE_ID = engine::Device::uniqueIdentifier();
    // When offline the "Connecting" panel stays up; ConnectManager hides it once the backend is
    // available.
    if (Global::IsOnline) shell::HideLoading();
}

void LoginManager::Click_Next() {
    std::string phone = TextOf(Input_PhoneNumber);
    std::string password = TextOf(Input_Password);
    // Only emptiness is checked here. The format is tested after the server's answer, so an
    // account whose password breaks the rule can still reach the update notice.
    if (phone.empty() || password.empty()) return ShowPasswordRule();
    Authentication(phone, password);
}

void LoginManager::Click_Forgot() {
    std::string phone = TextOf(Input_PhoneNumber);
    if (phone.empty()) return shell::ShowNotification("Please enter PhoneNumber!", 2);
    passwordRecoveryRequest(phone);
}

void LoginManager::Set_NewPassword() {
    std::string newPass = TextOf(Input_NewPassword);
    // The checks run in order and the first failure ends the call, so the request goes out only
    // with a code and two equal, well-formed passwords.
    if (TextOf(Input_OTP).empty()) return shell::ShowNotification("Please enter OTP code!", 3);
    if (newPass != TextOf(Input_ConfirmPassword)) {
        ShowPasswordRule();
        // A mismatch clears the confirmation alone; a bad format clears both fields, since both
        // then hold the same text.
        return Clear(Input_ConfirmPassword);
    }
    if (!isRightPasswordFormat(newPass)) {
        ShowPasswordRule();
        Clear(Input_NewPassword);
        return Clear(Input_ConfirmPassword);
    }
    resetPasswordRequest(TextOf(Input_PhoneNumber), newPass, TextOf(Input_OTP));
}

void LoginManager::GoTo_Login() {
    SetActive(Panel_Login, true);
    SetActive(Panel_UpdatePassword, false);
}

void LoginManager::GoTo_Intro() {
    LoadSceneManager::IsMoveIntro = true;
    shell::LoadScene(scenes::kIntro);
}

void LoginManager::Hide_ErrorNotifi() { SetActive(Panel_ErrorNotification, false); }

void LoginManager::Show_ErrorNotifi(const std::string& _title, const std::string& _content) {
    if (TXT_ErrorTitle) TXT_ErrorTitle->text = _title;
    if (TXT_ErrorContent) TXT_ErrorContent->text = _content;
    SetActive(Panel_ErrorNotification, true);
}

void LoginManager::ShowPasswordRule() { Show_ErrorNotifi(kRuleTitle, kRuleText); }

// PasswordSTR travels with the reply handler, so OnLoginReply judges the password that was sent
// even if the field has changed since.
void LoginManager::Authentication(const std::string& PhoneNumberSTR, const std::string& PasswordSTR) {
    backend::Client* client = BackendClient();
    if (!client) return;
    shell::ShowLoading(kLoadingData);
    backend::AuthenticationRequest(*client)
        .SetUserName(PhoneNumberSTR)
        .SetPassword(PasswordSTR)
        .SetScriptData({{"action", "authenticationRequest"},
                        {"device_id", DEVICE_ID},
                        {"version", Global::VERSION},
                        {"push_token", Global::PUSH_TOKEN}})
        .Send(ReplyTo(*this, &LoginManager::OnLoginReply, PasswordSTR));
}

void LoginManager::OnLoginReply(const std::string& typedPassword, const backend::Reply& reply) {
    // Comes before the branches, so no outcome leaves the loading panel from the request on
    // screen.
    shell::HideLoading();
    if (reply.HasErrors()) {
        backend::Data errors = reply.GetErrors();
        shell::LogErrors(errors);
        // An action, when present, decides the notice, and one not listed here is only logged.
        // DETAILS is read only when there is no action.
        if (auto action = errors.GetString("action")) {
            if (*action == "Version") {
                shell::ShowNotification(shell::UpdateNotice(errors.GetString("Version").value_or(""), UpdatePageUrl()), 3);
                SetActive(Panel_Version_Update, true);
            } else if (*action == "PHONE") {
                shell::ShowNotification("Incorrect Phone Number \n please try again", 2);
            } else if (*action == "BLOCK") {
                shell::ShowNotification("Your account is blocked", 2);
            } else if (*action == "INPLAY") {
                shell::ShowNotification("Account in play, please try another account", 2);
            }
        } else if (errors.GetString("DETAILS") == "UNRECOGNISED") {
            shell::ShowNotification("Incorrect Phone Number or Password code \n please try again", 3);
        } else {
            shell::ShowNotification("Please try after 1 hour because there have been too many failed login attempts", 3);
        }
        return;
    }
    engine::Log::Info("Player Authenticated...");
    // The server accepted the password, but it breaks the local rule, as "abc12" does with 5
    // characters. Returning here leaves Global, the saved number and the scene unchanged.
    if (!isRightPasswordFormat(typedPassword)) return SetActive(Panel_UpdatePasswordNotification, true);
    auto record = PlayerRecord::Read(PlayerRecord::Of(reply.GetScriptData()), PlayerRecord::Kind::Login);
    Global::UserPass = typedPassword;
    record.StoreLogin();
    // Taken from the player's record, not from the input field; Start reads it back under the same
    // key.
    engine::PlayerPrefs::SetString("USER_PHONENUMBER", record.PhoneNum);
    shell::LoadScene(scenes::kHome);
}

// The phone number goes twice, as the user name and beside the action in the script data;
// OnRecoveryReply takes the answer.
void LoginManager::passwordRecoveryRequest(const std::string& phone_number) {
    backend::Client* client = BackendClient();
    if (!client) return;
    shell::ShowLoading(kLoadingData);
    backend::AuthenticationRequest(*client)
        .SetUserName(phone_number)
        .SetPassword(recoveryPassword)
        .SetScriptData({{"action", "passwordRecoveryRequest"}, {"phone_num", phone_number}})
        .Send(ReplyTo(*this, &LoginManager::OnRecoveryReply));
}

// Recovery and reset both succeed only through an errors record whose action is "complete";
// any other reply is the same failure notice.
static bool RecoveryStepCompleted(const backend::Reply& reply) {
    shell::HideLoading();
    if (!reply.HasErrors()) return false;
    backend::Data errors = reply.GetErrors();
    shell::LogErrors(errors);
    // A missing action compares unequal and so counts as a failure.
    if (errors.GetString("action") == "complete") return true;
    shell::ShowNotification(kForgotFailed, 2);
    return false;
}

void LoginManager::OnRecoveryReply(const backend::Reply& reply) {
    if (!RecoveryStepCompleted(reply)) return;
    // The phone field is left alone, because Set_NewPassword reads it again for the reset request.
    SetActive(Panel_Login, false);
    SetActive(Panel_UpdatePassword, true);
    Clear(Input_OTP);
    Clear(Input_NewPassword);
    Clear(Input_ConfirmPassword);
}

void LoginManager::resetPasswordRequest(const std::string& phone_number, const std::string& newPass,
                                        const std::string& otp) {
    backend::Client* client = BackendClient();
    if (!client) return;
    shell::ShowLoading(kLoadingData);
    backend::AuthenticationRequest(*client)
        .SetUserName(phone_number)
        .SetPassword(recoveryPassword)
        .SetScriptData({{"action", "resetPasswordRequest"}, {"phone_num", phone_number}, {"password", newPass}, {"otp", otp}})
        .Send(ReplyTo(*this, &LoginManager::OnResetReply));
}

void LoginManager::OnResetReply(const backend::Reply& reply) {
    if (!RecoveryStepCompleted(reply)) return;
    shell::ShowNotification("Succesful Reset Password!", 3);
    GoTo_Login();
}

// Length counts characters, not bytes, while only ASCII digits and letters satisfy the two flags.
// "abc123" passes with 6 characters; "abcdef" fails for want of a digit.
bool LoginManager::isRightPasswordFormat(const std::string& password) {
    std::size_t length = engine::ui::utf8::Length(password);
    if (length < 6 || length > 12) return false;
    bool digit = false, letter = false;
    for (char c : password) {
        digit = digit || (c >= '0' && c <= '9');
        letter = letter || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return digit && letter;
}

std::string LoginManager::FormatPhoneDisplay(const std::string& value) {
    std::string padded = value;
    // Padding to 11 keeps the layout steady and substr(7) in range: "0801234" becomes
    // "0801234XXXX", shown as "(0801) 234-XXXX".
    if (padded.size() < 11) padded.append(11 - padded.size(), 'X');
    return "(" + padded.substr(0, 4) + ") " + padded.substr(4, 3) + "-" + padded.substr(7);
}

void LoginManager::changeInputValue(const std::string& value) {
    // From 12 bytes on, the display keeps its last text.
    if (value.size() >= 12 || !TXT_PhoneNumberFormat) return;
    TXT_PhoneNumberFormat->text = FormatPhoneDisplay(value);
}
