/*
 * Fills three labels with the player's transfer account and copies its number. Show blanks the
 * labels and posts the look-up, and OnReply fills them once an object comes back. The account
 * number is kept in no field of its own: the label holds it, and Click_Copy reads it back from
 * there.
 */
#include "account/Normal_Transfer.h"

#include <algorithm>
#include <cctype>

#include "core/Global.h"
#include "core/ShellCalls.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Log.h"

namespace ui = engine::ui;

namespace {
constexpr const char* kAccountPath = "/tarmolinTransferAccount/request/account";

void SetText(const engine::Ref<ui::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// A string is returned without its JSON quotes, any other value as JSON text, so the number 1234
// and the string "1234" both give 1234. A missing key gives an empty text.
std::string AsText(const protocol::Json& data, const char* key) {
    auto it = data.find(key);
    if (it == data.end()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}
}  // namespace

void Normal_Transfer::Start() {
    if (BTN_Copy) BTN_Copy->onClick.AddListener(ui::OwnedBy(*this), [this] { Click_Copy(); });
    if (BTN_Close) BTN_Close->onClick.AddListener(ui::OwnedBy(*this), [this] { Click_Close(); });
}

void Normal_Transfer::Show() {
    // Blanked before the request, so an earlier account does not stay on screen while the look-up
    // runs or after it fails.
    for (const auto* label : {&TXT_Name, &TXT_Number, &TXT_Bank}) SetText(*label, "");
    GetRecharge();
}

void Normal_Transfer::GetRecharge() {
    engine::Log::Info("Transfer account look-up for " + Global::UserId);
    const std::string body = protocol::Json{{"phone_number", Global::UserPhone}}.dump();
    account::PostToService(*this, service, kAccountPath, body,
                           [self = engine::Ref<Normal_Transfer>(this)](const std::optional<protocol::Json>& reply) {
                               if (self && reply) self->OnReply(*reply);
                           });
}

void Normal_Transfer::OnReply(const protocol::Json& reply) {
    std::string name = Global::UserName;
    // The cast to unsigned char is needed because toupper is undefined for negative char values,
    // which bytes of non-ASCII names can be.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The name comes from Global, not from the reply, so it is shown even when the reply carries
    // no account.
    SetText(TXT_Name, "TARMOLIN-\xE2\x80\x9C" + name + "\xE2\x80\x9D");
    auto data = reply.find("data");
    const bool found = data != reply.end() && data->is_object();
    SetText(TXT_Number, found ? AsText(*data, "account_number") : "");
    SetText(TXT_Bank, found ? AsText(*data, "bank") : "");
}

void Normal_Transfer::Click_Copy() {
    const std::string number = TXT_Number ? TXT_Number->text : "";
    engine::Clipboard::SetText(number);
    shell::ShowNotification("Saved " + number + " on Clipboard", 1);
}

void Normal_Transfer::Click_Close() { gameObject().SetActive(false); }
