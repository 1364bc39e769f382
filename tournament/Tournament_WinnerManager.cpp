/*
 * Runs two balance displays: the winner screen and the cup scene's top bar. Both keep a shown
 * value (tmp) beside a target, and Update passes the pair to CountUp and rewrites the text when a
 * value comes back. Show_Win sets the starting point, and its coroutine later moves the targets
 * and reveals the home button. The top bar takes its targets from Global or from a reloaded player
 * record, depending on the cup's row.
 */
#include "tournament/Tournament_WinnerManager.h"

#include "core/Backend_Manager.h"
#include "core/CommonCanvasManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/ShellCalls.h"
#include "core/caches/DownloadTextureManager.h"
#include "match/ingame/Game_ResultControllers.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/TextFormat.h"
#include "platform/engine/ui/Theme.h"

namespace ui = engine::ui;

namespace {
constexpr const char* kBarFormat = "#,##0";
constexpr const char* kWinnerFormat = "#,###";

void SetText(const engine::Ref<ui::Text>& text, const std::string& value) {
    if (text) text->text = value;
}
}  // namespace

// Stays hidden until Show_UserBalances has set the final balances, so the user can't leave by this
// button earlier.
void Tournament_WinnerManager::Start() { shell::SetActive(BTN_HOME, false); }

void Tournament_WinnerManager::Show_Win(int prize) {
    SetText(TXT_PRIZE, "\xE2\x82\xA6" + std::to_string(prize));
    // Shown value and target start equal, one prize below Global. With 1500 in Global and a prize
    // of 500 both are 1000, so the count waits until the coroutine raises the target.
    tmpRealCoins = RealCoins = Global::Real_Coins - prize;
    tmpKZCoins = KZCoins = Global::KZ_Coins;
    SetText(TXT_COINS, ui::NumberText(tmpKZCoins));
    SetText(TXT_CASHS, ui::MoneyText(tmpRealCoins));
    // Stops an earlier run, so a second Show_Win doesn't leave two coroutines setting the targets
    // and the button.
    StopCoroutine(routine);
    routine = StartCoroutine(Show_UserBalances(prize));
}

engine::Routine Tournament_WinnerManager::Show_UserBalances(int) {
    co_await engine::WaitForSeconds{2};
    // The payout's transaction has reached Global by now.
    RealCoins = Global::Real_Coins;
    // Only the targets change; the tmp values stay behind, and that gap is what Update counts
    // through, such as from 1000 to 1500.
    KZCoins = Global::KZ_Coins;
    Show_Buttons();
}

void Tournament_WinnerManager::Show_Buttons() { shell::SetActive(BTN_HOME, true); }

void Tournament_WinnerManager::Update() {
    if (const auto cash = ingame::CountUp(tmpRealCoins, RealCoins, 0.01)) SetText(TXT_CASHS, ui::MoneyText(*cash, kWinnerFormat));
    if (const auto coins = ingame::CountUp(tmpKZCoins, KZCoins, 0.001)) SetText(TXT_COINS, ui::FormatNumber(*coins, kWinnerFormat));
}

void Tournament_WinnerManager::Click_Home() {
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadMainScene();
}

void TournamentTopViewManager::Start() {
    // Set before the calls below, so anything they run that reads Global::GameName sees this cup.
    Global::GameName = cupRow_.game;
    if (CommonCanvasManager::Instance) {
        if (cupRow_.game == GAME_NAME::DICE) CommonCanvasManager::Instance->Rotate_To_LandScape();
        else CommonCanvasManager::Instance->Rotate_By_Game();
    }
    SetText(TXT_Balance_Real, ui::MoneyText(Global::Real_Coins, kBarFormat));
    SetText(TXT_Balance_KZ, ui::FormatNumber(Global::KZ_Coins, kBarFormat));
    // Equal pairs, so the bar opens on the current balance instead of counting up from zero.
    tmpRealCoins = RealCoins = Global::Real_Coins;
    tmpKZCoins = KZCoins = Global::KZ_Coins;
    if (IMG_USER && Global::UserSprite.IsSet()) IMG_USER->sprite = Global::UserSprite;
    SetText(TXT_USERName, Global::UserName);
    if (Backend_Manager::Instance) Backend_Manager::Instance->UpdatePlayerStatus("MAIN", "");
    if (cupRow_.reloadsRecord) SetProperties();
}

void TournamentTopViewManager::SetProperties() {
    // Leaves before the refresh object is shown, because without a backend no reply would come to
    // hide it again.
    if (!Backend_Manager::Instance) return;
    shell::SetActive(BTN_Refresh, true);
    // The reply can arrive after the scene is gone, so the lambda holds a Ref and tests it instead
    // of capturing a bare this.
    Backend_Manager::Instance->LoadData_Player([self = engine::Ref<TournamentTopViewManager>(this)](bool ok) {
        TournamentTopViewManager* bar = self.get();
        if (!bar) return;
        if (ok) {
            bar->RealCoins = Global::Real_Coins;
            bar->KZCoins = Global::KZ_Coins;
            SetText(bar->TXT_USERName, Global::UserName);
        }
        // Outside the ok branch, so a failed load also ends the refresh display; the old targets
        // then stay in place.
        shell::SetActive(bar->BTN_Refresh, false);
    });
}

void TournamentTopViewManager::Update() {
    Show_Status();
    Show_Balance();
    if (!cupRow_.reloadsRecord) Show_Image();
}

void TournamentTopViewManager::Show_Status() {
    const ui::Theme& theme = ui::Theme::Current();
    if (IMG_Status) IMG_Status->color = Global::IsOnline ? theme.switchOn : theme.switchOff;
}

// In cups that reload the record, the target moves only in Start and after a successful load.
void TournamentTopViewManager::Show_Balance() {
    // Dice and Ludo follow Global itself, so every change of the balance shows at once.
    const double cash = cupRow_.reloadsRecord ? RealCoins : Global::Real_Coins;
    const double coins = cupRow_.reloadsRecord ? KZCoins : Global::KZ_Coins;
    if (const auto shown = ingame::CountUp(tmpRealCoins, cash, 0.01)) SetText(TXT_Balance_Real, ui::MoneyText(*shown, kBarFormat));
    if (const auto shown = ingame::CountUp(tmpKZCoins, coins, 0.001)) SetText(TXT_Balance_KZ, ui::FormatNumber(*shown, kBarFormat));
}

// Moves one stage further as the cache allows: the first call queues the image, later ones return
// until it has arrived, then the sprite is set. Storing it in Global::UserSprite lets the next
// Start show it at once.
void TournamentTopViewManager::Show_Image() {
    DownloadTextureManager* avatars = DownloadTextureManager::Instance.get();
    if (!avatars || Global::UserImgID.empty()) return;
    if (!avatars->IsAsked(Global::UserImgID)) return avatars->Insert_ImageID(Global::UserImgID);
    auto it = avatars->ImageDic.find(Global::UserImgID);
    if (it == avatars->ImageDic.end()) return;
    if (IMG_USER) IMG_USER->sprite = it->second;
    Global::UserSprite = it->second;
}

void TournamentTopViewManager::GoToHome() { shell::LoadScene("6_Home"); }
