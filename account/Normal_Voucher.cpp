/*
 * Runs a voucher through two posts to the service, a query and then a use, with the button's
 * caption as the only record of the step reached. Click_Confirm reads the caption to pick the
 * request, Exchange sends it, and OnReply writes the caption that decides the next click. The use
 * flag travels with the request, so a reply is handled by what was asked.
 */
#include "account/Normal_Voucher.h"

#include "core/Global.h"
#include "core/ShellCalls.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/TextFormat.h"

namespace ui = engine::ui;

namespace {
constexpr const char* kQueryPath = "/ng/api/voucher/query";
constexpr const char* kUsePath = "/ng/api/voucher/use";
}  // namespace

void Normal_Voucher::Start() {
    if (BTN_Confirm) BTN_Confirm->onClick.AddListener(ui::OwnedBy(*this), [this] { Click_Confirm(); });
}

void Normal_Voucher::OnEnable() {
    // Each enabling returns the panel to the query step; a "Confirm" caption left from before
    // would make the first click use a code that was not queried.
    shell::SetActive(Panel_Success, false);
    shell::Clear(INPUT_CODE);
    if (TXT_INFO) TXT_INFO->text = "Input 16 digit\nvoucher code";
    if (TXT_BTN) TXT_BTN->text = "Recharge";
}

void Normal_Voucher::Click_Confirm() {
    const std::string code = shell::TextOf(INPUT_CODE);
    // "Recharge" and "Try Again" both lead to a query. The text must match the one OnReply sets
    // exactly, so change or translate the two together.
    if (TXT_BTN && TXT_BTN->text == "Confirm")
        GetConfirm(code);
    else
        GetRecharge(code);
}

void Normal_Voucher::Exchange(const std::string& code, bool use) {
    // The code is a bearer value: the log names the player only.
    engine::Log::Info(std::string("Voucher ") + (use ? "use" : "query") + " for " + Global::UserId);
    const std::string body = protocol::Json{{"pin", code}, {"by", Global::UserId}}.dump();
    account::PostToService(*this, service, use ? kUsePath : kQueryPath, body,
                           [self = engine::Ref<Normal_Voucher>(this), use](const std::optional<protocol::Json>& reply) {
                               if (self && reply) self->OnReply(*reply, use);
                           });
}

void Normal_Voucher::OnReply(const protocol::Json& reply, bool use) {
    auto message = reply.find("message");
    if (message == reply.end() || !message->is_string()) return;
    auto data = reply.find("data");
    // A reply with a message but no "data" is a refusal: the message is shown, and the new caption
    // sends the next click back to a query.
    if (data == reply.end()) {
        shell::Clear(INPUT_CODE);
        if (TXT_INFO) TXT_INFO->text = message->get<std::string>();
        if (TXT_BTN) TXT_BTN->text = "Try Again";
        return;
    }
    // Data that is not an object yields its own end, so the check below covers it together with a
    // missing value.
    auto value = data->is_object() ? data->find("value") : data->end();
    if (value == data->end() || !value->is_number_integer()) return;
    if (TXT_INFO) TXT_INFO->text = "Confirm " + std::string(ui::kNaira) + ui::NumberText(value->get<std::int64_t>()) + "\nvoucher recharge";
    if (TXT_BTN) TXT_BTN->text = "Confirm";
    if (use) shell::SetActive(Panel_Success, true);
}
