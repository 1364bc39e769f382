/*
 * Declares the component that carries a player through registration, with its scene widgets, the
 * values kept between steps and the handlers for clicks and backend replies. The widgets are
 * references set in the scene, while the kept values are plain members that last as long as the
 * component. pages_ holds the addresses of six panel members, not the panels themselves, so it
 * must stay in the object whose members it points to. Panels such as Panel_ErrorNotification and
 * Panel_Resend are not in that set, so the page set does not switch them.
 */
#pragma once

// The registration scene "5_Register": the form, the referral, the one-time password sent to
// the phone, account creation, then the nickname and an optional avatar picture that is
// uploaded to the backend. Registration ends in the login scene.

#include <memory>
#include <optional>
#include <string>

#include "core/AvatarPicture.h"
#include "platform/backend/Client.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/PageSet.h"
#include "platform/engine/ui/Selectable.h"
#include "protocol/Json.h"

class ResgisterManager : public engine::Component {
public:
    // One for the whole program and empty until an instance is put in it, so other code must test
    // it before use.
    static engine::Ref<ResgisterManager> Instance;

    // Set in the scene.
    engine::Ref<engine::GameObject> Panel_Register, Panel_Referral, Panel_OTP, Panel_AVATAR, Panel_Congratulation,
        Panel_Complete, Panel_ErrorNotification, Panel_Version_Update, Panel_Resend, CameraControl;
    engine::Ref<engine::ui::Text> TXT_ErrorTitle, TXT_ErrorContent;
    engine::Ref<engine::ui::InputField> Input_FirstName, Input_LastName, Input_PhoneNumber, Input_Password,
        Input_ConfirmPassword, Input_Email;
    engine::Ref<engine::ui::Text> TXT_ShowPhone_Register, TXT_DOB;
    engine::Ref<engine::ui::Dropdown> Drop_Sex;
    engine::Ref<engine::ui::Button> BTN_Email_Register, BTN_Next_Register;
    engine::Ref<engine::GameObject> Item_Email;  // the e-mail row's container
    engine::Ref<engine::ui::Toggle> Toggle_Yes_Referral;
    engine::Ref<engine::GameObject> Item_PhoneNumber_Referral;
    engine::Ref<engine::ui::InputField> Input_PhoneNumber_Referral;
    engine::Ref<engine::ui::Text> TXT_ShowPhone_Referral;
    engine::Ref<engine::ui::Text> TXT_OTP_PHONE, TXT_TIMER;
    engine::Ref<engine::ui::InputField> Input_OTP;
    engine::Ref<engine::ui::Image> IMG_PIC, IMG_PIC_COM;
    engine::Ref<engine::GameObject> Panel_Buttons;
    engine::Ref<engine::ui::InputField> Input_NickName;
    engine::Ref<engine::ui::Button> BTN_Next_AvatarNick;
    engine::Ref<engine::ui::Text> TXT_Congratulation;
    // The platform's gallery picker.
    std::shared_ptr<PicturePicker> gallery = std::make_shared<NoPicturePicker>();

    // Kept values.
    std::string fullname, phonenum, DOB;
    int sexIndex = 0;
    std::string password, confirmPassword, email, otp, phonenum_referral, NickName;
    // Empty while there is no picture. UpdatePlayerData_NickName takes the same optional, so a
    // nickname can be passed without one.
    std::optional<AvatarPicture> AvatarSprite;
    bool isEnableOTPTimer = false;
    float timeCount_OTP = 150;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Click_Next_Register();
    void Click_BTN_EMAIL();
    void Click_NEXT_Referral();
    void Click_BACK_Referral();
    void Click_Next_OTP();
    void Click_Back_OTP();
    void Click_Resend();
    void Click_From_Gallery();
    void Click_From_Camera();
    void Click_Next_AvatarNick();
    void Click_Next_Congratulation();
    void Click_Next_Complete();
    void GoTo_Intro();
    void Hide_ErrorNotifi();
    void Show_ErrorNotifi(const std::string& _title, const std::string& _content);
    void ChangeToggleValue(bool isOn);
    void onValueChangeInput(const std::string& value, engine::ui::Text* textField);
    void GetPictureFromCamera(const std::string& path);

    void registerOtpRequest();
    void RegistrationRequest();
    void UpdatePlayerData_NickName(const std::string& nickName, const std::optional<AvatarPicture>& sprite);
    void UpLoadImageToBackend(const std::string& url, const AvatarPicture& sprite);
    void OnGetUploadMessage(const backend::Data& message);

    // The seconds that a player must have lived since the birth date's midnight.
    static constexpr long long kMinimumAgeSeconds = 568024668;
    // The checks on text are static, so they can be called without a scene or an instance.
    static bool IsAllowedPhoneNumber(const std::string& phone);
    static bool IsAllowedNickName(const std::string& nick);
    // The label "day/month/year" read as that day's local midnight; none when unreadable.
    static std::optional<long long> BirthTimestamp(const std::string& label);
    // Const, so asking does not alter the kept values; ReadForm and CheckForm are not const and
    // give no such promise.
    bool IsFormComplete() const;
    bool IsEmailRowOpen() const;

private:
    void ReadForm();
    bool CheckForm();
    void LoadPicture(const std::string& path);
    void ShowAccountExists();
    // The handler is given as a pointer to member, and its only parameter must be the reply.
    // OnOtpReply, OnRegistrationReply and OnNickReply fit; OnImageIdReply, which also needs an
    // upload ID, cannot be passed here.
    void SendRegistration(protocol::Json scriptData, void (ResgisterManager::*onReply)(const backend::Reply&));
    void OnOtpReply(const backend::Reply& reply);
    void OnRegistrationReply(const backend::Reply& reply);
    void OnNickReply(const backend::Reply& reply);
    // Takes a picture and not an optional, so a caller holding AvatarSprite has to check that it
    // has a value first.
    void UploadImage(const AvatarPicture& picture);
    // The reply is the second parameter, so the upload ID has to be bound to the handler when the
    // request is sent.
    void OnImageIdReply(const std::string& uploadId, const backend::Reply& reply);
    void UpdateOtpTimer();

    // Held as a member so that the subscription lasts beyond the method that makes it.
    backend::MessageListeners::Subscription uploadComplete_;

    // The steps of the registration, one shown at a time.
    engine::ui::PageSet pages_{&Panel_Register, &Panel_Referral,       &Panel_OTP,
                               &Panel_AVATAR,   &Panel_Congratulation, &Panel_Complete};
};
