#pragma once
// The Soccer match scene's own controller: a live header (name, picture, connection light,
// balances counting towards new values), page switches by direct call, and the backend's match
// messages handed straight to the Soccer search page. With it, the connection label and the
// count and type page.

#include <vector>

#include "match/main/PlayersPage.h"
#include "match/main/PreGameFlow.h"
#include "match/main/SearchPage.h"
#include "match/contexts/Global_Soccer.h"
#include "platform/backend/Client.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PageSet.h"

class Soccer_TopViewManager : public match_main::PreGameFlow {
public:
    static engine::Ref<Soccer_TopViewManager> Instance;

    // Set in the scene: the header...
    engine::Ref<engine::ui::Image> IMG_USER, IMG_Status;
    engine::Ref<engine::ui::Text> TXT_USERName, TXT_Balance_Real, TXT_Balance_KZ;
    engine::Ref<engine::GameObject> BTN_Refresh;
    // ...and the pages.
    engine::Ref<engine::GameObject> Panel_Top, Panel_Mode, Panel_Play_Mode, Panel_Play_EntryFee, Panel_Play_Searching,
        Panel_Formation, Panel_Friend, Panel_Profile, Panel_Setting, Panel_ManageFunds, Panel_Rule;

    double tmpRealCoins = 0;
    double tmpKZCoins = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void Click_PlayOnline();
    void Click_Practice();
    void GoToMode();
    void GoToSearchPanel();
    void Click_Rule();
    void Click_Format();
    void Click_Friends();
    void Click_Profile();
    void Click_Setting();
    void Click_ManageFunds();
    void Click_Refresh();
    void GoToHome();
    void GoToLogin();
    void SetProperties();
    void Hide_AllPanels();
    // The mode page without the record reload (the count page's way back).
    void Show_ModePage();

    void OnMatchFoundMessage(const backend::Data& message);
    void OnMatchUpdatedMessage(const backend::Data& message);
    void OnMatchNotFoundMessage(const backend::Data& message);

    // The pages' view of this controller.
    void Show_Mode() override { GoToMode(); }
    void Show_Players() override { Click_PlayOnline(); }
    void Show_Entry() override;
    void Show_Search() override { GoToSearchPanel(); }
    void Show_Loading() override {}
    void Show_Insufficient() override {}

private:
    template <class... Also>
    void Open(const engine::Ref<engine::GameObject>& panel, const Also&... alsoShown) {
        pages_.Open(panel, alsoShown...);
        SetHeaderButtons(true);
    }
    void SetHeaderButtons(bool usable);
    void Relay(const char* logLine, void (Main_Search::*handler)(const backend::Data&), const backend::Data& m);

    std::vector<backend::MessageListeners::Subscription> relay_;
    engine::ui::PageSet pages_{&Panel_Top, &Panel_Mode, &Panel_Play_Mode, &Panel_Play_EntryFee, &Panel_Play_Searching,
                               &Panel_Formation, &Panel_Friend, &Panel_Profile, &Panel_Setting, &Panel_ManageFunds,
                               &Panel_Rule};
};

class Soccer_BottomViewManager : public engine::Component {
public:
    static engine::Ref<Soccer_BottomViewManager> Instance;
    engine::Ref<engine::ui::Text> TXT_Status;
    void Awake() override;
};

// The count sub-page, then the type sub-page (kick-off or penalty), in front of the stake page;
// practice asks only the type.
class Soccer_PlayersManager : public Main_Players {
public:
    // Set in the scene.
    engine::Ref<engine::GameObject> Panel_Players, Panel_Type;
    engine::Ref<engine::ui::Button> BTN_Penalty, BTN_KickOff;
    engine::Ref<engine::ui::Text> TXT_Title;

    Soccer_PlayersManager() : Main_Players(match_main::kSoccerTraits) {}
    void Start() override;
    void OnEnable() override;

    void Click_Players(std::int32_t players, std::int32_t min_place);
    void Click_Types(SOCCER::GAME_TYPE type);
    void click_back();

private:
    void ShowType();
};

// The type sub-page's own entries to the same choice.
class Soccer_PlayTypeManager : public engine::Component {
public:
    void Click_KickOff();
    void Click_Penalty();
    void Play_Practice();
};

// "#,##0" balances that move one twentieth of the way to their new value each frame and snap
// once the step is within `snap`.
double EaseBalance(double shown, double target, double snap);
