#pragma once

// The profile page: nickname, phone number, balances and total winnings, a nickname for a
// player who has none, and a new avatar from the gallery or the camera. A new avatar shows at
// once; Global takes it only once the backend has registered the upload. The picture shown is
// the one uploaded, so the avatar downloaded later (its centred square) is the same picture.

#include <functional>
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
    void ShowInput(bool shown);

    backend::MessageListeners::Subscription uploadComplete_;
};

namespace account {
// The profile pages' requests, for as long as `page` lives.
// Registers the nickname under the loading panel `loadingText`; a refusal shows "Nickname in use,
// please try another" and leaves Global::UserName as it was. done(ok) runs after the reply.
void RegisterNickName(engine::Component& page, const std::string& loadingText, const std::string& nickName,
                      std::function<void(bool)> done);
// Asks for an upload address ("Uploading" meanwhile when withLoadingText) and posts the picture
// `picture` gives at that moment there ("Uploading Image").
void UploadAvatar(engine::Component& page, std::function<const AvatarPicture*()> picture, bool withLoadingText);
// Makes `page` the receiver of the backend's upload-complete message.
backend::MessageListeners::Subscription ReceiveUploads(engine::Component& page, std::function<void(const backend::Data&)> receive);
// Registers the upload an upload-complete message names as the player's avatar under the
// loading panel `loadingText`; on success Global takes the picture `shown` holds and the upload ID.
void RegisterAvatarUpload(engine::Component& page, const std::string& loadingText, const backend::Data& message,
                          const engine::Ref<engine::ui::Image>& shown, std::function<void(bool)> done);
}  // namespace account
