/*
 * Lets the player choose a stake and start a search with it. Opening the page proposes an index
 * from the spendable coins, and the step buttons move it by one; both end in process_entry, which
 * brings the index into range and redraws stake, rules and prizes from it. Page changes go through
 * PreGameFlow::Current, which is tested before use because it may be unset.
 */
#include "match/main/StakePage.h"

#include <algorithm>

#include "core/Global.h"
#include "core/ShellCalls.h"
#include "match/main/PreGameFlow.h"
#include "match/rules/PrizeRules.h"

void Main_Place::Start() {
    if (BTN_Back) BTN_Back->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { click_back(); });
}

void Main_Place::OnEnable() {
    index = prize::DefaultStakeIndex(Global::GetCoins());
    process_entry();
}

int Main_Place::Stake() const { return prize::kStakeList[static_cast<std::size_t>(index)]; }

void Main_Place::process_entry() {
    index_min = prize::StakeIndex(Global::MinPlace).value_or(0);
    // The buttons step first and may leave the list, for instance to -1, so the clamp must come
    // before Stake() uses the index. The cup's cap comes last and wins: with a cupMaxIndex of 3,
    // an index of 5 becomes 3.
    index = prize::ClampStakeIndex(index, Global::MinPlace);
    if (match_main::IsCup(traits_, Global::MaxPlayers)) index = std::min(index, traits_.cupMaxIndex);
    if (TXT_Place) TXT_Place->text = prize::Naira(Stake());
    if (TXT_Rule) TXT_Rule->text = traits_.ruleText ? traits_.ruleText(Global::MaxPlayers, Stake()) : "";
    ShowPrizes();
}

void Main_Place::ShowPrizes() {
    const bool cup = match_main::IsCup(traits_, Global::MaxPlayers);
    shell::SetActive(Panel_Blue, !cup);
    shell::SetActive(Panel_Yellow, cup);
    const auto texts = prize::PrizeTexts(traits_.prizeGame, prize::Page::Stake, Global::MaxPlayers, Stake());
    auto fill = [&texts](auto& widgets) {
        // With one text for three widgets, the first shows without its marker and the other two
        // are hidden.
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            if (!widgets[i]) continue;
            const bool shown = i < texts.size();
            widgets[i]->gameObject().SetActive(shown);
            if (shown) widgets[i]->text = texts[i];
            // A place marker says which place an amount pays; a lone prize has none.
            if (auto* marker = widgets[i]->gameObject().GetChild(0)) marker->SetActive(texts.size() > 1);
        }
    };
    if (cup)
        fill(TXT_Prize_Yellow);
    else
        fill(TXT_Prize_Blue);
}

int Main_Place::getPrize() const { return prize::PageAmounts(traits_.prizeGame, prize::Page::Stake, Global::MaxPlayers, Stake()).front(); }

void Main_Place::click_inc() {
    index += 1;
    process_entry();
}

void Main_Place::click_dec() {
    index -= 1;
    process_entry();
}

void Main_Place::click_next() {
    auto& flow = match_main::PreGameFlow::Current;
    if (Global::GetCoins() < Stake()) {
        if (traits_.refusal == match_main::Refusal::InsufficientPage) {
            if (flow) flow->Show_Insufficient();
        } else {
            shell::ShowNotification(kNotEnoughBalance, 2);
        }
        return;
    }
    // Stored only once the balance covers it, and before the search opens. A balance equal to the
    // stake is enough.
    Global::BetPlace = Stake();
    if (flow) flow->Show_Search();
}

void Main_Place::click_back() {
    index = 0;
    auto& flow = match_main::PreGameFlow::Current;
    if (!flow) return;
    if (Global::IsMultiMode)
        flow->Show_Players();
    else
        flow->Show_Mode();
}
