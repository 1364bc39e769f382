#pragma once

// The administration of bot accounts: a page of bots (name "bot" and four characters) listed
// by name, new bots, and an avatar for a bot that has none. Only an administrator's phone
// number opens the scene (anyone else's ends the app), and the backend refuses the events to
// everyone else whatever the app does.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AvatarPicture.h"
#include "platform/backend/Client.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Selectable.h"

class UploadBotImage : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::GameObject> Panel_Content;
    engine::Prefab Prefab_Bot;  // child 0 a text, child 1 an image; carries a button
    engine::Ref<engine::ui::InputField> Input_LastBot;
    engine::Ref<engine::ui::Button> BTN_LOAD, BTN_CREATE, BTN_Gallery;
    engine::Ref<engine::ui::Image> IMG_PIC;
    engine::Ref<engine::GameObject> TXT_LoadingIMG;
    std::vector<std::string> administrators;  // phone numbers
    std::shared_ptr<PicturePicker> gallery = std::make_shared<NoPicturePicker>();

    engine::ui::Sprite default_sprite;
    std::vector<std::string> BotIDList, BotPhoneList, BotNameList, BotImageIDList;
    std::string selected_id, selected_phone, selected_name, selected_image;
    std::optional<AvatarPicture> picture;

    void Start() override;

    void Click_Load();
    void Click_Create();
    void Click_From_Gallery(int maxSize);
    void click_item(const std::string& bot_id);
    void LoadBotList(const std::string& lastInfo);

    // "bot" and four more characters.
    static bool IsBotName(const std::string& name);

private:
    void OnList(const backend::Reply& reply);
    void OnCreated(const backend::Reply& reply);
    void OnPicked(const std::string& path);
    void OnGetUploadMessage(const backend::Data& message);
    void OnImageUpdated(const std::string& bot, const backend::Reply& reply);
    void AddRow(const std::string& id, const std::string& phone, const std::string& name, const std::string& image);
    void Queue(const std::string& id, const std::string& image) const;

    backend::MessageListeners::Subscription uploadComplete_;
    bool uploading_ = false;
};
