#pragma once

// The voucher panel of the money pages: a code is first queried (its value shown for the player
// to confirm), then used. The service credits the player and the server pushes the new
// balances; the panel reloads nothing itself.

#include <string>

#include "account/WebService.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Selectable.h"

class Normal_Voucher : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::ui::InputField> INPUT_CODE;
    engine::Ref<engine::ui::Text> TXT_INFO;
    engine::Ref<engine::ui::Text> TXT_BTN;
    engine::Ref<engine::ui::Button> BTN_Confirm;
    engine::Ref<engine::GameObject> Panel_Success;
    account::ServiceSettings service;

    void Start() override;
    void OnEnable() override;

    void Click_Confirm();
    void GetRecharge(const std::string& code) { Exchange(code, false); }
    void GetConfirm(const std::string& code) { Exchange(code, true); }

private:
    void Exchange(const std::string& code, bool use);
    void OnReply(const protocol::Json& reply, bool use);
};
