#pragma once
// The page controller of a match scene's normal-mode screens (Whot, Ludo, Dice and 8-ball):
// the mode menu, the player-count, stake, search and versus pages and the side pages. It
// resets the previous match on entry, goes straight back to the search after a play-again
// exit or a started challenge, and relays the backend's matchmaking messages to the search
// page while its canvas is active.

#include <cstdint>
#include <vector>

#include "match/main/PreGameFlow.h"
#include "platform/backend/Client.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/PageSet.h"

class Normal_Main_Controller : public match_main::PreGameFlow {
public:
    static engine::Ref<Normal_Main_Controller> Instance;

    enum class PAGES : std::int32_t {
        NONE = 0, MODE = 1, PLAYERS = 2, ENTRY = 3, SEARCHING = 4, LOADING = 5, FRIEND = 6,
        RULE = 7, PROFILE = 8, MORE = 9, BUYCOINS = 10, SETTING = 11
    };

    // Set in the scene.
    engine::Ref<engine::GameObject> Panel_Top, Panel_Mode, Panel_Play_Players, Panel_Play_EntryFee,
        Panel_Play_Searching, Panel_Play_Loading, Panel_Friend, Panel_Profile, Panel_Setting, Panel_More,
        Panel_Insuffient, Panel_Rule;

    PAGES currentPage = PAGES::NONE;

    Normal_Main_Controller();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Show();
    void Show_Mode() override;
    void Show_Players() override;
    void Show_Practice();
    void Show_Entry() override;
    void Show_Search() override;
    void Show_Loading() override;
    void Show_Friends();
    void Show_Profile();
    void Show_Setting();
    void Show_More();
    void Show_BuyCoins();
    void Show_Insufficient() override;
    void Show_Rule();
    void Back_Page();
    void GoToHome();
    void GoToLogin();
    void SetProperties();
    void Format_GlobalVariable();
    void Hide_AllPanels();

    void OnMatchFoundMessage(const backend::Data& message);
    void OnMatchUpdatedMessage(const backend::Data& message);
    void OnMatchNotFoundMessage(const backend::Data& message);

private:
    template <class... Also>
    void Open(PAGES page, const engine::Ref<engine::GameObject>& panel, const Also&... alsoShown) {
        pages_.Open(panel, alsoShown...);
        currentPage = page;
    }
    void Relay(const char* logLine, const char* method, const backend::Data& message);

    std::vector<backend::MessageListeners::Subscription> relay_;
    engine::ui::PageSet pages_{&Panel_Top, &Panel_Mode, &Panel_Play_Players, &Panel_Play_EntryFee, &Panel_Play_Searching,
                               &Panel_Play_Loading, &Panel_Friend, &Panel_Profile, &Panel_Setting, &Panel_More,
                               &Panel_Insuffient, &Panel_Rule};
};
