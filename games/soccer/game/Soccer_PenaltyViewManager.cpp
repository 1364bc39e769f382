/*
 * Shows the shoot-out from the user's own point of view. Format_Components first maps the owner's
 * and the other side's widgets to "my" and "opponent" ones, and the later methods work on those.
 * Set_Turn then shows the attacker's or the keeper's controls and redraws the kick rows from the
 * match's shoot-out state, while the two keeper methods close those controls once a place is
 * settled.
 */
#include "games/soccer/game/Soccer_PenaltyViewManager.h"

#include "games/soccer/game/Soccer_GameManager.h"

namespace SOCCER {
namespace {

namespace ui = engine::ui;

// A kick not taken gets zero alpha, so its mark stays active but invisible.
ui::Color MarkColour(KickResult result) {
    switch (result) {
        case KickResult::Scored: return {0, 1, 0, 1};
        case KickResult::Missed: return {1, 0, 0, 1};
        case KickResult::NotTaken: break;
    }
    return {1, 1, 1, 0};
}

void ShowRow(const std::vector<engine::GameObject*>& row, const ShootOut& shootOut, Side side, int goals) {
    if (row.empty()) return;
    if (auto* text = row[0]->GetComponentInChildren<ui::Text>()) text->text = std::to_string(goals);
    const std::vector<KickResult> kicks = shootOut.ShownKicks(side);
    for (std::size_t mark = 1; mark < row.size(); ++mark) {
        // Marks count from 1 and kicks from 0: with two kicks, marks 1 and 2 show kicks[0] and
        // kicks[1], and mark 3 is hidden. The early continue also keeps the index inside the list.
        const bool shown = mark <= kicks.size();
        row[mark]->SetActive(shown);
        if (!shown) continue;
        if (auto* image = row[mark]->GetComponent<ui::Image>()) image->color = MarkColour(kicks[mark - 1]);
    }
}

}  // namespace

void Soccer_PenaltyViewManager::Format_Components() {
    gameObject().SetActive(true);
    const Soccer_GameManager* match = Soccer_GameManager::_instance.get();
    // Without a match the user is taken as the owner, so the A widgets become "my" ones.
    const bool owner = !match || match->IsOwner;
    ResultItemList_My = owner ? ResultItemList_A : ResultItemList_B;
    ResultItemList_Opponent = owner ? ResultItemList_B : ResultItemList_A;
    BTN_Confirm_My = owner ? BTN_Confirm_A : BTN_Confirm_B;
    BTN_Confirm_Opponent = owner ? BTN_Confirm_B : BTN_Confirm_A;
}

void Soccer_PenaltyViewManager::Set_Turn() {
    const Soccer_GameManager* match = Soccer_GameManager::_instance.get();
    if (!match) return;
    const bool attacking = match->IsMyTurn();
    if (TXT_Attacker) TXT_Attacker->SetActive(attacking);
    if (Panel_GoalKeeper) Panel_GoalKeeper->SetActive(!attacking);
    // Only the keeper has something to confirm, so the user's button follows the keeper panel and
    // the opponent's stays hidden.
    if (BTN_Confirm_My) BTN_Confirm_My->gameObject().SetActive(!attacking);
    if (BTN_Confirm_Opponent) BTN_Confirm_Opponent->gameObject().SetActive(false);
    show_Result();
}

// Closes the keeper's controls before handing over to the match, so the place can't be confirmed
// again from this panel.
void Soccer_PenaltyViewManager::Set_GoalKeeper_Pos() {
    if (Panel_GoalKeeper) Panel_GoalKeeper->SetActive(false);
    if (BTN_Confirm_My) BTN_Confirm_My->gameObject().SetActive(false);
    if (Soccer_GameManager::_instance) Soccer_GameManager::_instance->Set_GoalKeeperPos();
}

// Clears both roles' controls and, unlike Set_GoalKeeper_Pos, tells the match nothing.
void Soccer_PenaltyViewManager::Get_GoalKepper_Pos() {
    if (TXT_Attacker) TXT_Attacker->SetActive(false);
    if (Panel_GoalKeeper) Panel_GoalKeeper->SetActive(false);
    if (BTN_Confirm_My) BTN_Confirm_My->gameObject().SetActive(false);
}

void Soccer_PenaltyViewManager::show_Result() {
    const Soccer_GameManager* match = Soccer_GameManager::_instance.get();
    if (!match) return;
    ShowRow(ResultItemList_My, match->match.shootOut, match->MySide(), match->MyGoals());
    ShowRow(ResultItemList_Opponent, match->match.shootOut, match->OpponentSide(), match->OpponentGoals());
}

}  // namespace SOCCER
