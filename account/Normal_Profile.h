#pragma once

// The profile page: nickname, phone number, balances and total winnings, a nickname for a
// player who has none, and a new avatar from the gallery or the camera. A new avatar shows at
// once; Global takes it only once the backend has registered the upload. The picture shown is
// the one uploaded, so the avatar downloaded later (its centred square) is the same picture.

#include <memory>
#include <optional>
#include <string>

#include "core/AvatarPicture.h"
#include "platform/backend/Client.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Selectable.h"

class Normal_Profile : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::ui::Text> TXT_NickName, TXT_PhoneNum, TXT_CashBalance, TXT_CoinBalance, TXT_TotalWinCoins;
    engine::Ref<engine::ui::InputField> Input_NickName;
    engine::Ref<engine::ui::Button> BTN_EDIT, BTN_SAVE, BTN_CANCEL;
    engine::Ref<engine::GameObject> Panel_Buttons, Panel_Camera;
    engine::Ref<engine::ui::Image> IMG_PIC;
    // The platform's gallery picker.
    std::shared_ptr<PicturePicker> gallery = std::make_shared<NoPicturePicker>();

    // The picture on the page, as uploaded (none until one is picked).
    std::optional<AvatarPicture> picture;

    void Start() override;
    void OnEnable() override { Set_Values(); }

    void Set_Values();
    void Click_Edit();
    void Click_SaveNick();
    void Click_CancelNick();
    void Click_From_Gallery(int maxSize);
    void Click_From_Camera();
    void SetAndSaveImage(const std::string& path);
    void UpdatePlayerData_NickName(const std::string& nickName);
    void OnGetUploadMessage(const backend::Data& message);

private:
    void ShowRecord();
    void DownLoadImage(const std::string& url);
    // Sizes and shows the picture; false when the file is no usable picture.
    bool ShowPicture(const std::string& path);
    void Upload(bool withLoadingText);
    void UpLoadImageToBackend(const std::string& url);
    void ShowInput(bool shown);

    backend::MessageListeners::Subscription uploadComplete_;
};
