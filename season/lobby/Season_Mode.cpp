/*
 * Wires the mode page's buttons to the lobby's page switch once at start, with the user status
 * deciding the first button's picture and target and whether the money buttons show.
 */
#include "season/lobby/Season_Mode.h"

#include "core/Global.h"
#include "core/ShellCalls.h"
#include "season/lobby/Season_Home_Manager.h"

namespace {

// Instance is looked up at the click, not here, so the lobby need not exist yet when the button is
// wired.
void Bind(engine::Ref<engine::ui::Button>& button, const engine::Component& owner, void (Season_Home_Manager::*page)()) {
    if (!button) return;
    button->onClick.AddListener(engine::ui::OwnedBy(owner), [page] {
        if (Season_Home_Manager::Instance) (Season_Home_Manager::Instance.get()->*page)();
    });
}

}  // namespace

void Season_Mode::Start() {
    const bool limited = Global::UserStatus == 6;
    if (BTN_First) {
        // The sprite must match the target bound below: 0 goes with the more page, 1 with the help
        // tour.
        if (auto* image = BTN_First->GetComponent<engine::ui::Image>()) image->sprite = Sprites_FirstBTN[limited ? 0 : 1];
    }
    Bind(BTN_First, *this, limited ? &Season_Home_Manager::Show_More : &Season_Home_Manager::Show_Help);
    Bind(BTN_Games, *this, &Season_Home_Manager::Show_Games);
    Bind(BTN_Ranking, *this, &Season_Home_Manager::Show_Ranking);
    Bind(BTN_Profile, *this, &Season_Home_Manager::Show_Profile);
    Bind(BTN_More, *this, &Season_Home_Manager::Show_More);
    Bind(BTN_BuyCoins, *this, &Season_Home_Manager::Show_BuyCoins);
    if (BTN_Withdraw) BTN_Withdraw->onClick.AddListener(engine::ui::OwnedBy(*this), [] { shell::OpenSitePage("/withdraw"); });
    for (auto* money : {&BTN_BuyCoins, &BTN_Withdraw})
        if (*money) (*money)->gameObject().SetActive(!limited);
}
