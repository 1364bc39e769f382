/*
 * Chooses which overlay or loading panel of a game scene is visible and gives it its data. The
 * result, round and profile methods clear the layer, activate one panel and then call the
 * component on it. Panels are optional throughout: a missing one is skipped. The loading
 * controller works the same way, with a fallback from the championship panel to the normal one.
 */
#include "match/ingame/Game_OverLayerController.h"

#include "match/ingame/Game_PlayerProfileController.h"
#include "match/ingame/Game_ResultControllers.h"
#include "match/ingame/SeasonRoutes.h"

engine::Ref<Game_OverLayerController> Game_OverLayerController::_Instance;

namespace {
void Show(const engine::Ref<engine::GameObject>& panel, bool shown) {
    if (panel) panel->SetActive(shown);
}
template <class T>
T* On(const engine::Ref<engine::GameObject>& panel) {
    return panel ? panel->GetComponent<T>() : nullptr;
}
}  // namespace

void Game_OverLayerController::Awake() { _Instance = this; }

void Game_OverLayerController::Show_Win(int prize) {
    Hide_All();
    Show(Panel_Win, true);
    if (auto* winner = On<Game_WinnerController>(Panel_Win)) winner->Show_Win(prize);
}

void Game_OverLayerController::Show_Lost(const std::vector<std::string>& winners, const std::vector<int>& prizes) {
    Hide_All();
    Show(Panel_Lose, true);
    if (auto* loser = On<Game_LoserController>(Panel_Lose)) loser->Show_Lost(winners, prizes);
}

void Game_OverLayerController::Show_UpdateRound(bool isWin) {
    Hide_All();
    // Checked after Hide_All, so a scene without this panel ends up with the old overlay closed
    // and nothing in its place.
    if (!Panel_UpdateRound) return;
    Panel_UpdateRound->SetActive(true);
    if (engine::GameObject* won = Panel_UpdateRound->GetChild(1)) won->SetActive(isWin);
    if (engine::GameObject* lost = Panel_UpdateRound->GetChild(2)) lost->SetActive(!isWin);
}

void Game_OverLayerController::Show_Profile(const engine::ui::Sprite& sprite, const std::string& playerid,
                                            const std::string& nickname) {
    Hide_All();
    Show(Panel_Profile, true);
    // Set_Properties takes the nickname before the id, the reverse of this method's order. Both
    // are strings, so the compiler would not notice a swap.
    if (auto* profile = On<Game_PlayerProfileController>(Panel_Profile)) profile->Set_Properties(sprite, nickname, playerid);
}

void Game_OverLayerController::Hide_Profile() {
    Show(Panel_Profile, false);
    // Switches off the whole layer, not just the panel, which is why it has to be shown again
    // before the next overlay.
    gameObject().SetActive(false);
}

// Does not clear the other panels, so one that is already open stays active beneath or beside this
// one.
void Game_OverLayerController::Show_Offline() { Show(Panel_Offline, true); }

void Game_OverLayerController::Hide_Offline() {
    Show(Panel_Offline, false);
    gameObject().SetActive(false);
}

void Game_OverLayerController::Hide_All() {
    for (const auto* panel : {&Panel_Win, &Panel_Lose, &Panel_Profile, &Panel_Offline, &Panel_UpdateRound}) Show(*panel, false);
}

void Game_LoadingController::Show_Normal_Load() {
    Hide_All();
    Show(Panel_Top, true);
    Show(Panel_Normal, true);
    if (Panel_Normal) Panel_Normal->SendMessage("Show_Loading");
}

void Game_LoadingController::Show_Competition_Load() {
    auto* season = Panel_Competition ? Panel_Competition->GetComponentInChildren<Game_SeasonLoading>(true) : nullptr;
    // Decided before anything is hidden, so the fallback runs its own full sequence.
    if (!season) return Show_Normal_Load();
    Hide_All();
    Show(Panel_Top, true);
    Show(Panel_Competition, true);
    season->Show_Loading();
}

// Leaves Panel_Top as it is; the two show methods turn it on again themselves.
void Game_LoadingController::Hide_All() {
    Show(Panel_Normal, false);
    Show(Panel_Competition, false);
}
