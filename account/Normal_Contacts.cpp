/*
 * Lists phone numbers as rows and opens a chat for the one tapped. Show_Numbers empties both
 * containers, then builds a row for each entry of the subclass's Numbers(). Each row's listener
 * holds its own copy of the number and hands it to click_item.
 */
#include "account/Normal_Contacts.h"

#include "core/Global.h"
#include "core/ShellCalls.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/webview/Browser.h"

namespace account {
namespace {
void Empty(const engine::Ref<engine::GameObject>& container) {
    if (!container) return;
    for (engine::GameObject* row : container->Children()) {
        // Hidden first, so an old row is out of sight even if its destruction takes effect later.
        row->SetActive(false);
        engine::Destroy(*row);
    }
}
}  // namespace

// The message lets another page, such as Normal_More, have the list filled without knowing this
// type.
NumberPage::NumberPage() { RegisterMessage("Show_Numbers", [this] { Show_Numbers(); }); }

std::string NumberPage::getWhatsAppFormat(const std::string& number) {
    // The four groups need 3 + 3 + 3 + 4 = 13 characters: 1234567890123 becomes "+123 456 789
    // 0123".
    if (number.size() < 13) return number;
    return "+" + number.substr(0, 3) + " " + number.substr(3, 3) + " " + number.substr(6, 3) + " " + number.substr(9, 4);
}

void NumberPage::Show_Numbers() {
    Empty(Panel_Content);
    Empty(Panel_Content_2);
    if (!Prefab_NumberItem.build) return;
    const std::vector<std::string>& numbers = Numbers();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // With a first group of 2, rows 0 and 1 go to Panel_Content and the rest to
        // Panel_Content_2; the default SIZE_MAX keeps them all in the first.
        const auto& container = i < FirstGroup() ? Panel_Content : Panel_Content_2;
        if (!container) continue;
        engine::GameObject& row = engine::Instantiate(Prefab_NumberItem, container.get());
        if (auto* label = row.GetChild(0) ? row.GetChild(0)->GetComponent<engine::ui::Text>() : nullptr)
            label->text = getWhatsAppFormat(numbers[i]);
        if (auto* button = row.GetComponent<engine::ui::Button>())
            button->onClick.AddListener(engine::ui::OwnedBy(*this), [this, number = numbers[i]] { click_item(number); });
    }
}

void NumberPage::click_item(const std::string& number) const {
    // Only digits reach the address, so a number from the project data cannot change it.
    std::string digits;
    for (char c : number)
        if (c >= '0' && c <= '9') digits += c;
    if (!digits.empty()) webview::Browser::Open(chatUrl + digits + "?text=hi");
}

}  // namespace account

const std::vector<std::string>& Normal_HelpSupport::Numbers() const { return Global::NumbersHelp; }
const std::vector<std::string>& Normal_BuyVoucher::Numbers() const { return Global::NumbersBuyVoucher; }
const std::vector<std::string>& Normal_MakeProfit::Numbers() const { return Global::NumbersReseller; }

void Normal_UpdateVersion::Click_Update() { webview::Browser::Open(shell::UpdatePageUrl()); }
