#pragma once

// The contact-number pages: the help line, the voucher sellers and the resellers. Each lists
// its numbers from the project data, shown as "+ccc aaa bbb dddd", and a row opens a chat
// with that number in the system browser, which hands it to the messaging app. The three
// pages differ only in their list and in how many rows their first group holds.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Selectable.h"

namespace account {

class NumberPage : public engine::Component {
public:
    // Set in the scene. The second container is the reseller page's only (its first group
    // goes to Panel_Content).
    engine::Ref<engine::GameObject> Panel_Content, Panel_Content_2;
    engine::Prefab Prefab_NumberItem;  // child 0 a text; carries a button
    // The messaging service's chat address; the number (without "+") follows it.
    std::string chatUrl = "https://wa.me/";

    NumberPage();
    void Show_Numbers();
    void click_item(const std::string& number) const;

    // "+ccc aaa bbb dddd" for a 13-digit number; a shorter one is shown as it is.
    static std::string getWhatsAppFormat(const std::string& number);

protected:
    virtual const std::vector<std::string>& Numbers() const = 0;
    // Rows in Panel_Content before the rest go to Panel_Content_2.
    virtual std::size_t FirstGroup() const { return SIZE_MAX; }
};

}  // namespace account

class Normal_HelpSupport : public account::NumberPage {
protected:
    const std::vector<std::string>& Numbers() const override;
};

class Normal_BuyVoucher : public account::NumberPage {
public:
    void Click_Back() { gameObject().SetActive(false); }

protected:
    const std::vector<std::string>& Numbers() const override;
};

class Normal_MakeProfit : public account::NumberPage {
public:
    void Click_Close() { gameObject().SetActive(false); }

protected:
    const std::vector<std::string>& Numbers() const override;
    std::size_t FirstGroup() const override { return 2; }
};

// The update page of the home scene: its button opens the update site in the system browser.
class Normal_UpdateVersion : public engine::Component {
public:
    void Click_Update();
};
