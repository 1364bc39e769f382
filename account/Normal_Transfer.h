#pragma once

// The transfer panel of the money pages: the player's bank-transfer deposit account, looked up
// by phone number at the transfer-account service, shown with the account's name, and its
// number copied to the clipboard on request.

#include "account/WebService.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class Normal_Transfer : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::ui::Text> TXT_Name;
    engine::Ref<engine::ui::Text> TXT_Number;
    engine::Ref<engine::ui::Text> TXT_Bank;
    engine::Ref<engine::ui::Button> BTN_Copy;
    engine::Ref<engine::ui::Button> BTN_Close;
    account::ServiceSettings service;

    void Start() override;

    void Show();
    void Click_Copy();
    void Click_Close();

private:
    void GetRecharge();
    void OnReply(const protocol::Json& reply);
};
