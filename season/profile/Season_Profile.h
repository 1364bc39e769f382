#pragma once

// The championship's profile page: nickname, avatar, both balances and the player's daily and
// weekly points. A player without a nickname can only choose one; a named player can replace
// the avatar from the gallery. A new avatar shows at once; Global takes it only once the
// backend has registered the upload.

#include <memory>
#include <optional>
#include <string>

#include "core/AvatarPicture.h"
#include "platform/backend/Client.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Selectable.h"

class Season_Profile : public engine::Component {
public:
    engine::Ref<engine::ui::Image> IMG_USER;
    engine::Ref<engine::ui::Text> TXT_NickName, TXT_WP_Daily, TXT_WP_Total, TXT_Coin, TXT_Cash;
    engine::Ref<engine::ui::Button> BTN_IMG, BTN_Nick;
    engine::Ref<engine::ui::InputField> Input_NickName;
    // The platform's gallery picker.
    std::shared_ptr<PicturePicker> gallery = std::make_shared<NoPicturePicker>();
    // The picture on the page, as uploaded (none until one is picked).
    std::optional<AvatarPicture> picture;

    Season_Profile();
    void Start() override;

    void Show();
    void Click_Nick();
    void Click_From_Gallery();
    void UpdatePlayerData_NickName(const std::string& nick);
    void OnGetUploadMessage(const backend::Data& message);

private:
    backend::MessageListeners::Subscription uploadComplete_;
};
