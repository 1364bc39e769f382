/*
 * Moves the player between the pre-game pages and passes matchmaking messages to the search page.
 * Each page method opens its panel through Open, which also records currentPage, and Back_Page
 * chooses the way back from that record alone. The choices made on the way travel in Global:
 * IsMultiMode, MaxPlayers and BetPlace. Panels with their own logic are driven by named messages,
 * sent after the panel has been opened.
 */
#include "match/main/Normal_Main_Controller.h"

#include "core/Backend_Manager.h"
#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/ShellCalls.h"
#include "match/challenge/InviteManager.h"
#include "match/contexts/MatchContextFields.h"
#include "platform/engine/Log.h"
#include "protocol/Messages.h"

engine::Ref<Normal_Main_Controller> Normal_Main_Controller::Instance;

Normal_Main_Controller::Normal_Main_Controller() {
    // Main_Manager reaches this controller by the name "Show", so the string must stay the same on
    // both sides.
    RegisterMessage("Show", [this] { Show(); });
    RegisterMessage("Show_Profile", [this] { Show_Profile(); });
    RegisterMessage("Show_Setting", [this] { Show_Setting(); });
}

void Normal_Main_Controller::Awake() {
    Instance = this;
    Claim();
}

void Normal_Main_Controller::OnEnable() {
    backend::Client* client = shell::BackendClient();
    // With no client at this moment nothing is subscribed, and only another OnEnable tries again.
    if (!client) return;
    auto on = [this, client](const char* kind, void (Normal_Main_Controller::*handler)(const backend::Data&)) {
        // relay_ holds the subscriptions, and OnDisable ends them by clearing it; a result not
        // stored there would not last as long as the canvas is active.
        relay_.push_back(client->Messages(kind).Add([this, handler](const backend::Data& m) { (this->*handler)(m); }));
    };
    on(protocol::kMatchFoundMessage, &Normal_Main_Controller::OnMatchFoundMessage);
    on(protocol::kMatchUpdatedMessage, &Normal_Main_Controller::OnMatchUpdatedMessage);
    on(protocol::kMatchNotFoundMessage, &Normal_Main_Controller::OnMatchNotFoundMessage);
}

void Normal_Main_Controller::OnDisable() { relay_.clear(); }

void Normal_Main_Controller::Show() {
    Global::Set_Physics_Default();
    Format_GlobalVariable();
    if (Backend_Manager::Instance) Backend_Manager::Instance->RealTimeSession().Disconnect();
    Show_Mode();
    // The panel hides itself at once when the player chose not to see it again.
    shell::SetActive(Panel_Rule, true);
    // The mode page is opened first even when a search follows. The flag is cleared after use, so
    // the next entry stops at the menu.
    if (LoadSceneManager::IsPlayAgain) {
        engine::Log::Info("Play again: straight to the search");
        Show_Search();
        LoadSceneManager::IsPlayAgain = false;
    }
    if (Global::IsFriendMode && InviteManager::Instance) {
        // The invitation's count and stake must reach Global before the search page is told to
        // show.
        Global::MaxPlayers = InviteManager::Instance->MaxPlayers;
        Global::BetPlace = InviteManager::Instance->BetPlace;
        Show_Search();
    }
}

void Normal_Main_Controller::Format_GlobalVariable() {
    Global::AccessToken = Global::MatchID = Global::HostURL = "";
    Global::PortNum = 0;
    // DicePractice appends to these lists and SnookerPractice leaves them alone, so both depend on
    // their being emptied here.
    Global::PlayerIdList = {};
    Global::PlayerNameList = {};
    Global::PlayerPeerIdList = {};
    ResetMatchContext(Global::GameName);
}

void Normal_Main_Controller::Hide_AllPanels() { pages_.HideAll(); }

void Normal_Main_Controller::Show_Mode() {
    Open(PAGES::MODE, Panel_Mode, Panel_Top);
    SetProperties();
}

void Normal_Main_Controller::Show_Players() {
    Global::IsMultiMode = true;
    Open(PAGES::PLAYERS, Panel_Play_Players, Panel_Top);
}

void Normal_Main_Controller::Show_Practice() {
    // Practice shares the player-count page with online play; this flag is what tells the two
    // apart.
    Global::IsMultiMode = false;
    Global::BetPlace = 0;
    Open(PAGES::PLAYERS, Panel_Play_Players, Panel_Top);
}

void Normal_Main_Controller::Show_Entry() {
    Open(PAGES::ENTRY, Panel_Play_EntryFee, Panel_Top);
    if (!CommonSoundManager::Instance) return;
    CommonSoundManager::Instance->Play_Music();
    CommonSoundManager::Instance->Stop_Effect();
}

void Normal_Main_Controller::Show_Search() {
    Open(PAGES::SEARCHING, Panel_Play_Searching, Panel_Top);
    if (Panel_Play_Searching) Panel_Play_Searching->SendMessage("Show");
    if (CommonSoundManager::Instance) CommonSoundManager::Instance->Stop_Music();
}

void Normal_Main_Controller::Show_Loading() {
    Open(PAGES::LOADING, Panel_Play_Loading, Panel_Top);
    if (Panel_Play_Loading) Panel_Play_Loading->SendMessage("Show_Loading");
}

void Normal_Main_Controller::Show_Friends() {
    Global::IsMultiMode = true;
    Open(PAGES::FRIEND, Panel_Friend);
}

void Normal_Main_Controller::Show_Profile() { Open(PAGES::PROFILE, Panel_Profile); }
void Normal_Main_Controller::Show_Setting() { Open(PAGES::SETTING, Panel_Setting); }

void Normal_Main_Controller::Show_More() {
    Open(PAGES::MORE, Panel_More);
    if (Panel_More) Panel_More->SendMessage("Show_More");
}

void Normal_Main_Controller::Show_BuyCoins() {
    // Coins and More share one panel. The separate page value lets Back go from coins to More, and
    // from More to the mode menu.
    Open(PAGES::BUYCOINS, Panel_More);
    if (Panel_More) Panel_More->SendMessage("Show_BuyCoins");
}

// Leaves currentPage as it was, so Back acts for the page underneath: from the stake page it still
// leads to the player counts.
void Normal_Main_Controller::Show_Insufficient() { pages_.Open(Panel_Insuffient); }

void Normal_Main_Controller::Show_Rule() { shell::SetActive(Panel_Rule, true); }

void Normal_Main_Controller::Back_Page() {
    switch (currentPage) {
        case PAGES::NONE: return;
        case PAGES::MODE: return GoToHome();
        case PAGES::PLAYERS: return Show_Mode();
        case PAGES::ENTRY: return Show_Players();
        case PAGES::SEARCHING:
            // Backing out of a search withdraws it, so no match forms without the player.
            if (Panel_Play_Searching) Panel_Play_Searching->SendMessage("Cancel_Search");
            // Runs after the cancel, because opening the stake page hides the search panel, and a
            // hidden panel would not take the message.
            return Show_Entry();
        case PAGES::LOADING: return Show_Entry();
        case PAGES::BUYCOINS: return Show_More();
        case PAGES::FRIEND:
        case PAGES::RULE:
        case PAGES::PROFILE:
        case PAGES::MORE:
        case PAGES::SETTING: return Show_Mode();
    }
}

void Normal_Main_Controller::GoToHome() { shell::LoadScene(scenes::kHome); }
void Normal_Main_Controller::GoToLogin() { shell::GoToLogin(); }

void Normal_Main_Controller::SetProperties() {
    if (!Backend_Manager::Instance) return;
    // The answer may arrive after the scene has changed, so the callback holds a Ref and tests it.
    // The loading screen is hidden on failure too, and a loaded player without a name is sent to
    // the profile page.
    Backend_Manager::Instance->LoadData_Player([self = engine::Ref<Normal_Main_Controller>(this)](bool ok) {
        shell::HideLoading();
        if (self && ok && Global::UserName.empty()) self->Show_Profile();
    });
}

void Normal_Main_Controller::Relay(const char* logLine, const char* method, const backend::Data& message) {
    engine::Log::Info(logLine);
    // Only a shown search page takes it: a message that finds the player elsewhere is dropped.
    if (Panel_Play_Searching) Panel_Play_Searching->SendMessage(method, message);
}

void Normal_Main_Controller::OnMatchFoundMessage(const backend::Data& m) { Relay("OnMatchFoundMessage", "OnMatchFoundMessage", m); }
// The two strings differ: the first is only logged, while the second is the message name the
// search page must have registered.
void Normal_Main_Controller::OnMatchUpdatedMessage(const backend::Data& m) { Relay("OnMatchUpdateMessage", "OnMatchUpdatedMessage", m); }
void Normal_Main_Controller::OnMatchNotFoundMessage(const backend::Data& m) { Relay("OnMatchNotFoundMessage", "OnMatchNotFoundMessage", m); }
