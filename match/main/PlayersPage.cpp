/*
 * Binds the count buttons to the game's row and turns a tap into the player count and minimum
 * stake that it leaves in Global. Start attaches the listeners, while OnEnable renews what can
 * change between visits: which buttons the mode and coins allow.
 */
#include "match/main/PlayersPage.h"

#include "core/Global.h"
#include "match/main/PreGameFlow.h"

bool CountEnabled(const match_main::CountButton& count, bool online, double spendable) {
    return online ? spendable >= count.minStake : !count.notInPractice;
}

void Main_Players::Start() {
    for (std::size_t i = 0; i < BTN_Counts.size() && i < traits_.counts.size(); ++i) {
        // The listener captures a copy of the row entry, so it does not depend on this loop's
        // local.
        const match_main::CountButton count = traits_.counts[i];
        if (BTN_Counts[i])
            BTN_Counts[i]->onClick.AddListener(engine::ui::OwnedBy(*this),
                                               [this, count] { Click_Players(count.players, count.minStake); });
    }
    if (BTN_Back) BTN_Back->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { Click_Back(); });
}

void Main_Players::OnEnable() {
    // Practice starts here with the count already in Global::MaxPlayers, and the buttons are not
    // refreshed.
    if (traits_.practiceOnOpen && !Global::IsMultiMode) return Play_Practice();
    for (std::size_t i = 0; i < BTN_Counts.size() && i < traits_.counts.size(); ++i)
        if (BTN_Counts[i]) BTN_Counts[i]->interactable = CountEnabled(traits_.counts[i], Global::IsMultiMode, Global::GetCoins());
}

void Main_Players::Click_Players(std::int32_t players, std::int32_t min_place) {
    // Set before the practice branch, because Play_Practice reads the count back from Global.
    Global::MaxPlayers = players;
    Global::MinPlace = min_place;
    if (!Global::IsMultiMode) return Play_Practice();
    if (match_main::PreGameFlow::Current) match_main::PreGameFlow::Current->Show_Entry();
}

void Main_Players::Click_Back() {
    if (match_main::PreGameFlow::Current) match_main::PreGameFlow::Current->Show_Mode();
}

void Main_Players::Play_Practice() { traits_.playPractice(Global::MaxPlayers); }
