#pragma once

// The login scene "4_Login": login by phone number and password, password recovery (the
// server sends a one-time password) and reset, all through the authentication request with
// the action in its script data.

#include <string>

#include "platform/backend/Client.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"

class LoginManager : public engine::Component {
public:
    static engine::Ref<LoginManager> Instance;

    // Set in the scene.
    engine::Ref<engine::GameObject> Panel_Login;
    engine::Ref<engine::ui::InputField> Input_PhoneNumber;
    engine::Ref<engine::ui::InputField> Input_Password;
    engine::Ref<engine::ui::Text> TXT_PhoneNumberFormat;
    engine::Ref<engine::GameObject> Panel_UpdatePassword;
    engine::Ref<engine::ui::InputField> Input_OTP;
    engine::Ref<engine::ui::InputField> Input_NewPassword;
    engine::Ref<engine::ui::InputField> Input_ConfirmPassword;
    engine::Ref<engine::GameObject> Panel_UpdatePasswordNotification;
    engine::Ref<engine::GameObject> Panel_Version_Update;
    engine::Ref<engine::GameObject> Panel_ErrorNotification;
    engine::Ref<engine::ui::Text> TXT_ErrorTitle;
    engine::Ref<engine::ui::Text> TXT_ErrorContent;
    // The password that recovery and reset requests carry (a setting; the server ignores it).
    std::string recoveryPassword = "#KDRMQ";

    std::string DEVICE_ID;

    void Awake() override;
    void Start() override;

    void Click_Next();
    void Click_Forgot();
    void Set_NewPassword();
    void GoTo_Login();
    void GoTo_Intro();
    void Hide_ErrorNotifi();
    void Show_ErrorNotifi(const std::string& _title, const std::string& _content);

    void Authentication(const std::string& PhoneNumberSTR, const std::string& PasswordSTR);
    void passwordRecoveryRequest(const std::string& phone_number);
    void resetPasswordRequest(const std::string& phone_number, const std::string& newPass, const std::string& otp);

    static bool isRightPasswordFormat(const std::string& password);
    // The phone field's display: "(0803) XXX-XXXX" for the typed "0803".
    static std::string FormatPhoneDisplay(const std::string& value);
    void changeInputValue(const std::string& value);

private:
    void OnLoginReply(const std::string& typedPassword, const backend::Reply& reply);
    void OnRecoveryReply(const backend::Reply& reply);
    void OnResetReply(const backend::Reply& reply);
    void ShowPasswordRule();
};
