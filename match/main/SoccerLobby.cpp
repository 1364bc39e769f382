/*
 * Drives the Soccer lobby from scene load to the start of a search. Awake registers the
 * controller, Start clears the last match's connection data and picks the first page, and Update
 * eases the balances and fetches the player's picture. The player's choices travel through Global
 * and Global_Soccer: the mode buttons set IsMultiMode, the count page sets MaxPlayers and
 * MinPlace, and the type page sets the game type. Later pages read these values, so a choice has
 * to be stored before the page switch that follows it. Match messages are subscribed while the
 * controller is enabled and passed on to the search page.
 */
#include "match/main/SoccerLobby.h"

#include <cmath>

#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/ShellCalls.h"
#include "core/caches/DownloadTextureManager.h"
#include "match/challenge/InviteManager.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/TextFormat.h"
#include "platform/engine/ui/Theme.h"
#include "protocol/Messages.h"

engine::Ref<Soccer_TopViewManager> Soccer_TopViewManager::Instance;
engine::Ref<Soccer_BottomViewManager> Soccer_BottomViewManager::Instance;

// Works for rising and falling values alike, as the step carries the sign. From 0 towards 100 it
// returns 5, then 9.75, and slows as the gap closes. Twentieths alone would only creep up on the
// target, so the snap ends the count: with 0.01 the last jump comes once the gap is 0.2 or less.
double EaseBalance(double shown, double target, double snap) {
    const double step = (target - shown) / 20;
    return std::abs(step) <= snap ? target : shown + step;
}

void Soccer_TopViewManager::Awake() {
    Instance = this;
    Claim();
    engine::Device::SetKeepAwake(true);
    // The game name is set before the rotation call, which takes no argument, so a look at the
    // current game from there finds Soccer.
    Global::GameName = GAME_NAME::SOCCER;
    if (CommonCanvasManager* canvas = CommonCanvasManager::Instance.get()) canvas->Rotate_By_Game();
}

void Soccer_TopViewManager::OnEnable() {
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    // The listener captures this as a raw pointer, so its subscription is kept in relay_ and must
    // end before the controller does; OnDisable clears the list for that. Without a client nothing
    // is subscribed, and the next try is the next OnEnable.
    auto on = [this, client](const char* kind, void (Soccer_TopViewManager::*handler)(const backend::Data&)) {
        relay_.push_back(client->Messages(kind).Add([this, handler](const backend::Data& m) { (this->*handler)(m); }));
    };
    on(protocol::kMatchFoundMessage, &Soccer_TopViewManager::OnMatchFoundMessage);
    on(protocol::kMatchUpdatedMessage, &Soccer_TopViewManager::OnMatchUpdatedMessage);
    on(protocol::kMatchNotFoundMessage, &Soccer_TopViewManager::OnMatchNotFoundMessage);
}

void Soccer_TopViewManager::OnDisable() { relay_.clear(); }

void Soccer_TopViewManager::Start() {
    Global::Set_Physics_Default();
    Global::AccessToken = Global::MatchID = Global::HostURL = "";
    Global::PortNum = 0;
    Global::PlayerIdList = {};
    Global::PlayerNameList = {};
    Global::PlayerPeerIdList = {};
    // Comes before the friend branch below, which sets GameType_Base for the challenge; run after
    // it, a reset could wipe that choice.
    SOCCER::Global_Soccer::Reset();
    if (Backend_Manager::Instance) Backend_Manager::Instance->RealTimeSession().Disconnect();
    // The counters start at the present balances, so the lobby opens on the real figures and only
    // later changes are counted up or down.
    tmpRealCoins = Global::Real_Coins;
    tmpKZCoins = Global::KZ_Coins;
    if (TXT_Balance_Real) TXT_Balance_Real->text = "₦" + engine::ui::FormatNumber(Global::Real_Coins, "#,##0");
    if (TXT_Balance_KZ) TXT_Balance_KZ->text = engine::ui::FormatNumber(Global::KZ_Coins, "#,##0");
    if (IMG_USER && Global::UserSprite.IsSet()) IMG_USER->sprite = Global::UserSprite;
    if (TXT_USERName) TXT_USERName->text = Global::UserName;
    // The default first page; the play-again and friend branches below open the search page
    // instead.
    shell::SetActive(Panel_Rule, true);
    if (Backend_Manager::Instance) Backend_Manager::Instance->UpdatePlayerStatus(std::string(ToString(SCENE_MODE::MAIN)), "");
    if (LoadSceneManager::IsPlayAgain) {
        GoToSearchPanel();
        // The flag is static and outlives the scene, so it is cleared once used; otherwise the
        // next ordinary visit would start a search too.
        LoadSceneManager::IsPlayAgain = false;
    }
    if (Global::IsFriendMode && InviteManager::Instance) {
        Global::MaxPlayers = InviteManager::Instance->MaxPlayers;
        Global::BetPlace = InviteManager::Instance->BetPlace;
        // The challenge names its type, so both devices search the same short code.
        SOCCER::Global_Soccer::GameType_Base = InviteManager::Instance->GameType;
        GoToSearchPanel();
    }
    shell::HideLoading();
}

void Soccer_TopViewManager::Update() {
    if (IMG_Status) IMG_Status->color = Global::IsOnline ? engine::ui::Theme::Current().switchOn : engine::ui::Theme::Current().switchOff;
    // The text shows the floor, so the count ends as soon as the floor equals the balance. A
    // counter that has fallen to 100.9 already reads 100 and rests there, while one that has risen
    // to 99.9 goes on until it snaps to 100.
    if (std::floor(tmpRealCoins) != Global::Real_Coins) {
        tmpRealCoins = EaseBalance(tmpRealCoins, Global::Real_Coins, 0.01);
        if (TXT_Balance_Real) TXT_Balance_Real->text = "₦" + engine::ui::FormatNumber(std::floor(tmpRealCoins), "#,##0");
    }
    if (std::floor(tmpKZCoins) != Global::KZ_Coins) {
        tmpKZCoins = EaseBalance(tmpKZCoins, Global::KZ_Coins, 0.001);
        if (TXT_Balance_KZ) TXT_Balance_KZ->text = engine::ui::FormatNumber(std::floor(tmpKZCoins), "#,##0");
    }
    // The picture is asked for once, then looked up each frame until it is in ImageDic. Keeping it
    // in Global::UserSprite lets Start show it at once on the next visit. The returns here leave
    // Update, so work that must run every frame belongs above this block.
    auto& avatars = DownloadTextureManager::Instance;
    if (!avatars || Global::UserImgID.empty()) return;
    if (!avatars->IsAsked(Global::UserImgID)) return avatars->Insert_ImageID(Global::UserImgID);
    auto picture = avatars->ImageDic.find(Global::UserImgID);
    if (picture == avatars->ImageDic.end()) return;
    if (IMG_USER) IMG_USER->sprite = picture->second;
    Global::UserSprite = picture->second;
}

void Soccer_TopViewManager::SetHeaderButtons(bool usable) {
    if (!Panel_Top) return;
    if (auto* group = Panel_Top->GetComponent<engine::ui::CanvasGroup>()) group->interactable = usable;
}

void Soccer_TopViewManager::Hide_AllPanels() {
    pages_.HideAll();
    SetHeaderButtons(true);
}

void Soccer_TopViewManager::Click_PlayOnline() {
    Global::IsMultiMode = true;
    Open(Panel_Play_Mode, Panel_Top);
}

void Soccer_TopViewManager::Click_Practice() {
    Global::IsMultiMode = false;
    // Practice is played without a stake, so one left from an earlier online choice is cleared.
    Global::BetPlace = 0;
    Open(Panel_Play_Mode, Panel_Top);
}

void Soccer_TopViewManager::GoToMode() {
    SetProperties();
    Show_ModePage();
}

void Soccer_TopViewManager::Show_ModePage() { Open(Panel_Mode, Panel_Top); }

void Soccer_TopViewManager::Show_Entry() { Open(Panel_Play_EntryFee, Panel_Top); }

void Soccer_TopViewManager::GoToSearchPanel() {
    Open(Panel_Play_Searching, Panel_Top);
    // Must follow Open, which makes the header usable again. The header then stays locked until
    // another page is opened or all pages are hidden.
    SetHeaderButtons(false);
}

void Soccer_TopViewManager::Click_Rule() { Open(Panel_Rule, Panel_Top, Panel_Mode); }
void Soccer_TopViewManager::Click_Format() { Open(Panel_Formation); }

void Soccer_TopViewManager::Click_Friends() {
    Global::IsMultiMode = true;
    Open(Panel_Friend);
}

void Soccer_TopViewManager::Click_Profile() { Open(Panel_Profile); }
void Soccer_TopViewManager::Click_Setting() { Open(Panel_Setting); }
void Soccer_TopViewManager::Click_ManageFunds() { Open(Panel_ManageFunds); }
void Soccer_TopViewManager::Click_Refresh() { SetProperties(); }
void Soccer_TopViewManager::GoToHome() { shell::LoadScene(scenes::kHome); }
void Soccer_TopViewManager::GoToLogin() { shell::GoToLogin(); }

void Soccer_TopViewManager::SetProperties() {
    if (!Backend_Manager::Instance) return;
    shell::SetActive(BTN_Refresh, true);
    // The callback holds a Ref instead of this, since the reply may come after the scene has gone.
    // The refresh button shows while the load runs and is hidden on failure too, hence before the
    // test of ok. After a successful load an empty name leads to the profile page, whichever page
    // is open by then.
    Backend_Manager::Instance->LoadData_Player([self = engine::Ref<Soccer_TopViewManager>(this)](bool ok) {
        if (!self) return;
        shell::SetActive(self->BTN_Refresh, false);
        if (!ok) return;
        if (self->TXT_USERName) self->TXT_USERName->text = Global::UserName;
        if (Global::UserName.empty()) self->Click_Profile();
        if (Backend_Manager::Instance)
            Backend_Manager::Instance->UpdatePlayerStatus(std::string(ToString(SCENE_MODE::MAIN)), "");
    });
}

void Soccer_TopViewManager::Relay(const char* logLine, void (Main_Search::*handler)(const backend::Data&), const backend::Data& m) {
    engine::Log::Info(logLine);
    // A message that finds the search page closed (never opened, or backed out of) is dropped.
    auto& search = Soccer_SearchManager::Instance;
    if (search && search->isActiveAndEnabled()) (search.get()->*handler)(m);
}

void Soccer_TopViewManager::OnMatchFoundMessage(const backend::Data& m) { Relay("OnMatchFoundMessage", &Main_Search::OnMatchFoundMessage, m); }
void Soccer_TopViewManager::OnMatchUpdatedMessage(const backend::Data& m) { Relay("OnMatchUpdateMessage", &Main_Search::OnMatchUpdatedMessage, m); }
void Soccer_TopViewManager::OnMatchNotFoundMessage(const backend::Data& m) { Relay("OnMatchNotFoundMessage", &Main_Search::OnMatchNotFoundMessage, m); }

void Soccer_BottomViewManager::Awake() {
    Instance = this;
    // Written once on waking; the live connection state is the colour of the status light, set in
    // Soccer_TopViewManager::Update.
    if (TXT_Status) TXT_Status->text = Global::IsOnline ? "Online!" : "Offline!";
}

void Soccer_PlayersManager::Start() {
    for (std::size_t i = 0; i < BTN_Counts.size() && i < gameRow().counts.size(); ++i) {
        // Copied by value into the listener, which runs long after this loop. The loop ends with
        // the shorter list, so a surplus button gets no listener and a surplus count no button.
        const match_main::CountButton count = gameRow().counts[i];
        if (BTN_Counts[i])
            BTN_Counts[i]->onClick.AddListener(engine::ui::OwnedBy(*this),
                                               [this, count] { Click_Players(count.players, count.minStake); });
    }
    using SOCCER::GAME_TYPE;
    if (BTN_Penalty) BTN_Penalty->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { Click_Types(GAME_TYPE::PENALTY); });
    if (BTN_KickOff) BTN_KickOff->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { Click_Types(GAME_TYPE::KICKOFF); });
    if (BTN_Back) BTN_Back->onClick.AddListener(engine::ui::OwnedBy(*this), [this] { click_back(); });
}

void Soccer_PlayersManager::OnEnable() {
    Main_Players::OnEnable();
    // Practice skips the count page, so the title follows whatever MaxPlayers holds by then.
    if (!Global::IsMultiMode) return ShowType();
    shell::SetActive(Panel_Players, true);
    shell::SetActive(Panel_Type, false);
}

void Soccer_PlayersManager::ShowType() {
    shell::SetActive(Panel_Players, false);
    shell::SetActive(Panel_Type, true);
    if (TXT_Title) TXT_Title->text = Global::MaxPlayers == 2 ? "1 ON 1" : "CUP";
}

void Soccer_PlayersManager::Click_Players(std::int32_t players, std::int32_t min_place) {
    // Set before ShowType, whose title depends on it: 2 gives "1 ON 1", 4 gives "CUP". MinPlace is
    // read later, as the lower bound of the stake page.
    Global::MaxPlayers = players;
    Global::MinPlace = min_place;
    ShowType();
}

void Soccer_PlayersManager::Click_Types(SOCCER::GAME_TYPE type) {
    SOCCER::Global_Soccer::GameType_Base = SOCCER::Global_Soccer::GameType = type;
    // Practice has no stake to choose, so it starts from here; online play goes on to the stake
    // page.
    if (!Global::IsMultiMode) return Play_Practice();
    if (Soccer_TopViewManager::Instance) Soccer_TopViewManager::Instance->Show_Entry();
}

void Soccer_PlayersManager::click_back() {
    // Online, the way back has two steps: from type to count, then from count to the mode page.
    // Practice never showed the count page, so it leaves at once.
    if (Global::IsMultiMode && Panel_Type && Panel_Type->activeSelf()) {
        shell::SetActive(Panel_Players, true);
        shell::SetActive(Panel_Type, false);
        return;
    }
    if (Soccer_TopViewManager::Instance) Soccer_TopViewManager::Instance->Show_ModePage();
}

namespace {
// Finds the count and type page among the parents of the type sub-page; null when there is none,
// and the callers then do nothing.
Soccer_PlayersManager* CountPage(const engine::Component& from) {
    return from.gameObject().GetComponentInParent<Soccer_PlayersManager>();
}
}  // namespace

void Soccer_PlayTypeManager::Click_KickOff() {
    if (auto* page = CountPage(*this)) page->Click_Types(SOCCER::GAME_TYPE::KICKOFF);
}
void Soccer_PlayTypeManager::Click_Penalty() {
    if (auto* page = CountPage(*this)) page->Click_Types(SOCCER::GAME_TYPE::PENALTY);
}
void Soccer_PlayTypeManager::Play_Practice() {
    if (auto* page = CountPage(*this)) page->Play_Practice();
}
