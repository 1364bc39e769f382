/*
 * Drives the lobby's register, help, rules, games and ranking pages: fills their texts from
 * Global, steps through their panels and asks Season_Home_Manager to change pages. Registering and
 * confirming a first visit go to the server, and their reply handlers update Global before moving
 * on, because the next page depends on it. The help and rules pages store their toggle in
 * PlayerPrefs, where the lobby and the ranking page read it to decide whether to open them.
 */
#include "season/lobby/Season_Pages.h"

#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/ReplyTo.h"
#include "core/ShellCalls.h"
#include "match/home/Home_Manager.h"
#include "platform/backend/Requests.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/TextFormat.h"
#include "season/SeasonUi.h"
#include "season/boards/Season_Boards.h"
#include "season/lobby/Season_Home_Manager.h"

namespace ui = engine::ui;

namespace {

using season::view::SetShown;

// The listener holds the page by reference, so it must not run once the page is gone.
template <class Page>
void Bind(Page& page, const engine::Ref<ui::Button>& button, void (Page::*action)()) {
    if (button) button->onClick.AddListener(ui::OwnedBy(page), [&page, action] { (page.*action)(); });
}

void Lobby(void (Season_Home_Manager::*page)()) {
    if (Season_Home_Manager::Instance) (Season_Home_Manager::Instance.get()->*page)();
}

// Unlike Bind, this captures no page; the lobby is looked up at the click.
void BindLobby(const engine::Component& owner, const engine::Ref<ui::Button>& button, void (Season_Home_Manager::*page)()) {
    if (button) button->onClick.AddListener(ui::OwnedBy(owner), [page] { Lobby(page); });
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}


// A place past the end counts as 0: with two prizes, place 2 formats 0 instead of reading outside
// the list.
std::string Amount(const std::vector<std::int32_t>& prizes, std::size_t place, const char* pattern) {
    const std::int64_t amount = place < prizes.size() ? prizes[place] : 0;
    return ui::FormatNumber(amount, pattern);
}

// Uses the backend instance without a test, so callers must check it first, as both do here.
backend::LogEventRequest Event(const char* key) {
    backend::LogEventRequest request(Backend_Manager::Instance->Client());
    request.SetEventKey(key);
    return request;
}

}  // namespace

// ---- register ----

void Season_Register::Start() {
    if (TXT_Season) TXT_Season->text = Global::SeasonName;
    Bind(*this, BTN_Enter, &Season_Register::Click_Enter);
    Bind(*this, BTN_Back, &Season_Register::Click_Back);
}

void Season_Register::Click_Enter() {
    shell::ShowLoading("Loading");
    if (!Backend_Manager::Instance) return;
    Event("COMPETITION_PLAYER_REGISTER")
        .SetEventAttribute("seasonID", Global::SeasonID)
        .Send(ReplyTo(*this, &Season_Register::OnRegister));
}

// Without PlayerData the status becomes 0, with a Status of 0 it becomes -1, otherwise 1; an error
// leaves it alone. Only 1 moves on, and it is stored before Show, since Show_Mode sends a status
// of 0 back to the register page.
void Season_Register::OnRegister(const backend::Reply& reply) {
    shell::HideLoading();
    if (reply.HasErrors()) return shell::LogErrors(reply.GetErrors());
    auto player = reply.GetScriptData().GetData("PlayerData");
    if (!player) {
        Global::StatusInSeason = 0;
        return;
    }
    if (player->GetInt("Status") == 0) {
        Global::StatusInSeason = -1;
        return;
    }
    Global::StatusInSeason = 1;
    Lobby(&Season_Home_Manager::Show);
}

void Season_Register::Click_Back() {
    Global::GameMode = GAME_MODE::NONE;
    if (Home_Manager::Instance) Home_Manager::Instance->Show();
}

// ---- help tour ----

Season_Help::Season_Help() { RegisterMessage("Show", [this] { Show(); }); }

void Season_Help::Start() {
    // Show calls Start too, and a second wiring would run each click handler twice.
    if (std::exchange(wired_, true)) return;
    // Five pages have four steps between them. For i = 3, next opens page 4 and back returns to
    // page 3.
    for (int i = 0; i < 4; ++i) {
        if (BTN_Next[i]) BTN_Next[i]->onClick.AddListener(ui::OwnedBy(*this), [this, i] { Click_Next(i + 1); });
        if (BTN_Prev[i]) BTN_Prev[i]->onClick.AddListener(ui::OwnedBy(*this), [this, i] { Click_Next(i); });
    }
    Bind(*this, BTN_Start, &Season_Help::Click_Start);
    Bind(*this, BTN_Done, &Season_Help::Click_Done);
}

void Season_Help::Show() {
    Start();
    // Sets the toggle to the stored choice without firing its change listeners.
    if (Toggle_DontShow) Toggle_DontShow->SetIsOnWithoutNotify(engine::PlayerPrefs::GetInt(key_help, 0) == 1);
    const auto& daily = Global::PrizesDaily;
    if (TXT_DrawDaily_1)
        TXT_DrawDaily_1->text = "Play up to " + std::to_string(Global::SeasonCastedCount_Daily) +
                                " games daily and you qualify to win  the daily draw.\nThe results will be posted in the "
                                "DRAW RESULTS section of the app daily.\nAlso remember you see how many games you\u2019ve "
                                "played on DAILY COUNTER and you can withdraw your winnings to your bank account for "
                                "every game you win";
    if (TXT_DrawDaily_2)
        TXT_DrawDaily_2->text = std::string("1st : ") + std::string(ui::kNaira) + Amount(daily, 0, "###,###,####") + "\n2nd: " +
                                std::string(ui::kNaira) + Amount(daily, 1, "###,###,####") + "\n3rd: " +
                                std::string(ui::kNaira) + Amount(daily, 2, "###,###,####");
    Click_Next(0);
}

void Season_Help::Click_Next(int index) {
    // All pages are hidden before the range check, so an index outside 0 to 4 leaves none showing.
    for (auto& page : Pages) SetActive(page, false);
    if (index < 0 || index >= static_cast<int>(Pages.size())) return;
    SetActive(Pages[static_cast<std::size_t>(index)], true);
    if (index != 4) return;
    // A first visit ends with the start button, which confirms the visit to the server.
    SetShown(BTN_Start, !Global::FirstLogin);
    SetActive(Panel_Control_Show, Global::FirstLogin);
}

void Season_Help::Click_Start() {
    if (CommonCanvasManager::Instance) CommonCanvasManager::Instance->Show_Loading_Alpha();
    if (!Backend_Manager::Instance) return;
    Event("PLAYER_UPDATE_FIRSTLOGIN").Send(ReplyTo(*this, &Season_Help::OnFirstLogin));
}

void Season_Help::OnFirstLogin(const backend::Reply& reply) {
    shell::HideLoading();
    // An error sets this to false, so the last page offers the start button again. The mode page
    // opens either way.
    Global::FirstLogin = !reply.HasErrors();
    Lobby(&Season_Home_Manager::Show_Mode);
}

void Season_Help::Click_Done() {
    // A stored 1 makes the lobby skip the tour next time; a missing toggle stores 0.
    engine::PlayerPrefs::SetInt(key_help, Toggle_DontShow && Toggle_DontShow->isOn() ? 1 : 0);
    engine::PlayerPrefs::Save();
    Lobby(&Season_Home_Manager::Show_Mode);
}

// ---- rules ----

void Season_Rules::OnEnable() {
    // Only the first activation sets the page up here. Later openings find it already reset by
    // Click_Finish.
    if (!wired_) Setup();
}

void Season_Rules::Only(const engine::Ref<engine::GameObject>& page) {
    // Compares addresses, not the objects referred to, so the argument must be one of the three
    // members itself. A copy would match none and hide all three panels.
    for (auto* each : {&Panel_1, &Panel_2, &Panel_3}) SetActive(*each, each == &page);
}

// Serves both as first set-up and as reset: the buttons are bound once, while panels, texts and
// toggle are redone on each call.
void Season_Rules::Setup() {
    Only(Panel_1);
    SetActive(Panel_Finish, false);
    SetShown(BTN_3, true);
    if (!std::exchange(wired_, true)) {
        Bind(*this, BTN_1, &Season_Rules::Click_1);
        Bind(*this, BTN_2, &Season_Rules::Click_2);
        Bind(*this, BTN_3, &Season_Rules::Click_3);
        Bind(*this, BTN_Finish, &Season_Rules::Click_Finish);
    }
    if (TXT_MaxLimit)
        TXT_MaxLimit->text = "Users must play games to get points towards the Draw. You can get points for a maximum of " +
                             std::to_string(Global::SeasonCastedCount_Daily) + " games daily and " +
                             std::to_string(Global::SeasonCastedCount_Weekly) + " games weekly";
    const auto& weekly = Global::PrizesWeekly;
    const std::string naira(ui::kNaira);
    if (TXT_FinalPrize)
        TXT_FinalPrize->text = "1st: " + naira + Amount(weekly, 0, "###,###,###,###") + "\n2nd: " + naira +
                               Amount(weekly, 1, "###,###,###,###") + "\n3rd: " + naira + Amount(weekly, 2, "###,###,###,###");
    if (Toggle_Again) Toggle_Again->SetIsOnWithoutNotify(engine::PlayerPrefs::GetInt(key_rule, 0) != 0);
    // Without BTN_1 there is no step to the second panel, so finish is offered on the first one.
    if (Global::UserStatus == 6) {
        SetShown(BTN_1, false);
        SetActive(Panel_Finish, true);
    }
}

void Season_Rules::Click_1() { Only(Panel_2); }

// On the last panel the finish controls take the place of BTN_3; Setup reverses this.
void Season_Rules::Click_2() {
    Only(Panel_3);
    SetShown(BTN_3, false);
    SetActive(Panel_Finish, true);
}

void Season_Rules::Click_3() { Only(Panel_1); }

void Season_Rules::Click_Finish() {
    engine::PlayerPrefs::SetInt(key_rule, Toggle_Again && Toggle_Again->isOn() ? 1 : 0);
    engine::PlayerPrefs::Save();
    // Must follow the save, because Setup reads the toggle back from PlayerPrefs. It also returns
    // the page to its first panel for the next opening.
    Setup();
    gameObject().SetActive(false);
}

// ---- games ----

void Season_Games::Start() {
    const struct {
        engine::Ref<ui::Button>* button;
        GAME_NAME game;
    } games[] = {{&BTN_Snooker, GAME_NAME::SNOOKER}, {&BTN_Dice, GAME_NAME::DICE}, {&BTN_Whot, GAME_NAME::WHOT},
                 {&BTN_Ludo, GAME_NAME::LUDO}};
    for (const auto& g : games)
        if (*g.button)
            (*g.button)->onClick.AddListener(ui::OwnedBy(*this), [game = g.game] {
                // Set before the load, so the main scene finds the chosen game.
                Global::GameName = game;
                if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadMainScene();
            });
    BindLobby(*this, BTN_BuyCoins, &Season_Home_Manager::Show_BuyCoins);
    SetShown(BTN_BuyCoins, Global::UserStatus != 6);
}

// ---- ranking ----

Season_Ranking::Season_Ranking() { RegisterMessage("Show", [this] { Show(); }); }

void Season_Ranking::Start() {
    BindLobby(*this, BTN_Daily, &Season_Home_Manager::Show_DailyRanking);
    BindLobby(*this, BTN_Weekly, &Season_Home_Manager::Show_WeeklyRanking);
    BindLobby(*this, BTN_Rule, &Season_Home_Manager::Show_Rules);
    BindLobby(*this, BTN_Rule_1, &Season_Home_Manager::Show_Rules);
    Bind(*this, BTN_Final, &Season_Ranking::Show_Final);
}

void Season_Ranking::Show() {
    // Closes a total left open on an earlier visit.
    SetActive(Panel_Final, false);
    // The rules come up on each visit until their toggle has stored a 1.
    if (engine::PlayerPrefs::GetInt("SEASON_RULE", 0) == 0) Lobby(&Season_Home_Manager::Show_Rules);
}

void Season_Ranking::Show_Final() {
    if (!Panel_Final) return;
    Panel_Final->SetActive(true);
    // Called on each opening, after the panel is active; a panel without the component simply
    // stays open.
    if (auto* board = Panel_Final->GetComponent<Season_Final>()) board->Show();
}
