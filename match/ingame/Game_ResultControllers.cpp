/*
 * Runs the end-of-game screens, from the first balance shown to the button that leads on. On a
 * win, Show_Win sets the starting balances, a coroutine waits out the celebration and then raises
 * the targets, and Update moves the labels towards them frame by frame. On a loss there is no
 * counting: Show_Lost sets the buttons and fills one row per winner at once. Both screens read
 * Global for balances, stake, mode and players, and leave through the shared functions in ingame,
 * so Global has to be current before either is shown.
 */
#include "match/ingame/Game_ResultControllers.h"

#include <algorithm>
#include <cmath>

#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"
#include "match/challenge/InviteManager.h"
#include "match/ingame/FrameContext.h"
#include "match/ingame/InGameFrame.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextFormat.h"
#include "platform/engine/ui/Tween.h"

namespace ui = engine::ui;

namespace ingame {

// A balance equal to the stake still counts as enough: 50 coins cover a stake of 50, 49 do not.
bool IsLowBalance() { return Global::GetCoins() < Global::BetPlace; }

// With 0 shown, a target of 100 and a tolerance of 0.01, the first call steps by 5 and gives 5,
// the second steps by 4.75 and gives 9. The steps keep shrinking, so without the final jump a
// value below 100 would linger at 99; the jump comes once the gap is 0.2 or less, a twentieth of
// which is 0.01. A falling target works the same way with negative steps.
std::optional<double> CountUp(double& shown, double target, double tolerance) {
    if (std::trunc(shown) == std::trunc(target)) return std::nullopt;
    const double step = (target - shown) / 20;
    shown += step;
    if (std::abs(step) <= tolerance) shown = target;
    return std::trunc(shown);
}

void LeaveGame(const engine::Component& screen, bool isAgain) {
    if (InGameFrame* frame = InGameFrame::Of(screen)) frame->ExitGame(isAgain);
}

// Works on a copy of the id list, so removing the user leaves Global's list whole.
void Rematch() {
    if (!InviteManager::Instance) return;
    // The user is one of the match's players but never challenges themself.
    std::vector<std::string> others = Global::PlayerIdList;
    std::erase(others, Global::UserId);
    // The player count comes from the full list, user included: in a match of two, one id is
    // challenged but the count passed is 2.
    InviteManager::Instance->CreateCallengeRequest(others, Global::GameName, Global::BetPlace,
                                                   static_cast<std::int32_t>(Global::PlayerIdList.size()));
}

}  // namespace ingame

namespace {

constexpr std::string_view kBalanceFormat = "#,##0";

void Wire(const engine::Ref<ui::Button>& button, const engine::Component& owner, std::function<void()> onClick) {
    if (button) button->onClick.AddListener(ui::OwnedBy(owner), std::move(onClick));
}
void Show(const engine::Ref<ui::Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}
void Enable(const engine::Ref<ui::Button>& button, bool enabled) {
    if (button) button->interactable = enabled;
}
template <class T>
void Show(const engine::Ref<T>& graphic, bool shown) {
    if (graphic) graphic->gameObject().SetActive(shown);
}
// A label not set in the scene is skipped, so callers need no null checks of their own.
void SetText(const engine::Ref<ui::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}
ui::RectTransform* RectOf(const engine::Component& c) { return c.GetComponent<ui::RectTransform>(); }

}  // namespace

// ---- winner --------------------------------------------------------------------------------

void Game_WinnerController::Awake() {
    Wire(BTN_AGAIN, *this, [this] { Click_Again(); });
    Wire(BTN_REMATCH, *this, [this] { Click_Rematch(); });
    Wire(BTN_HOME, *this, [this] { Click_Home(); });
    for (const auto* button : {&BTN_AGAIN, &BTN_REMATCH, &BTN_HOME}) Show(*button, false);
    // The balance rows are hidden through their alpha, not switched off; Show_UserBalances brings
    // them back by setting it to 1.
    for (const auto* row : {&OBJ_COIN, &OBJ_CASH})
        if (*row) (*row)->alpha = 0;
    Show(TXT_NOTBALANCE, false);
}

// Shown and target values start out equal, so Update leaves the labels alone during the
// celebration. With 150 in Global after a prize of 50, the cash label starts at 100. The prize is
// taken off the cash only; the KZ balance starts at its current value.
void Game_WinnerController::Show_Win(int prize) {
    // Global already holds the balance after the payout: start from the one before it.
    RealCoins = tmpRealCoins = Global::Real_Coins - prize;
    KZCoins = tmpKZCoins = Global::KZ_Coins;
    SetText(TXT_COINS, ui::NumberText(KZCoins));
    SetText(TXT_CASHS, ui::MoneyText(RealCoins));
    SetText(TXT_PRIZE, ui::MoneyText(static_cast<double>(prize)));
    if (IMG_Title) RectOf(*IMG_Title)->SetLocalPosition({0, 0});
    if (IMG_Flower) {
        IMG_Flower->gameObject().SetActive(true);
        ui::RectTransform& flower = *RectOf(*IMG_Flower);
        ui::tween::Scale(flower, flower.localScale() * 3, 2);
    }
    // A second call while the first is still waiting restarts the celebration instead of letting
    // two routines run side by side.
    if (routine) StopCoroutine(routine);
    routine = StartCoroutine(Show_UserBalances());
}

engine::Routine Game_WinnerController::Show_UserBalances() {
    co_await engine::WaitForSeconds{kCelebrationSeconds};
    if (IMG_Title) ui::tween::MoveLocal(*RectOf(*IMG_Title), {RectOf(*IMG_Title)->localPosition().x, 100}, 1);
    if (TXT_PRIZE) ui::tween::MoveLocal(*RectOf(*TXT_PRIZE), {RectOf(*TXT_PRIZE)->localPosition().x, 40}, 1);
    if (IMG_Flower) ui::tween::Scale(*RectOf(*IMG_Flower), RectOf(*IMG_Flower)->localScale() * 0.5f, 1);
    for (const auto* row : {&OBJ_COIN, &OBJ_CASH})
        if (*row) (*row)->alpha = 1;
    // Only the targets change here, which is what starts the counting: with 100 shown and a target
    // of 150, Update's next step is 2.5 and the label reads 102. Outside multi mode the targets
    // stay as Show_Win set them and nothing counts.
    if (Global::IsMultiMode) {
        RealCoins = Global::Real_Coins;
        KZCoins = Global::KZ_Coins;
        SetText(TXT_TransactionID, Global::LAST_TRAN_ID);
    }
    ShowButtons();
}

// A low balance disables both again and rematch. Otherwise rematch is enabled only when MaxPlayers
// is 2, so in a larger multi mode match the button is visible but cannot be pressed.
void Game_WinnerController::ShowButtons() {
    Show(TXT_PRIZE, false);
    Show(BTN_AGAIN, true);
    Show(BTN_HOME, true);
    Show(BTN_REMATCH, Global::IsMultiMode);
    if (ingame::IsLowBalance()) {
        Enable(BTN_AGAIN, false);
        Enable(BTN_REMATCH, false);
        Show(TXT_NOTBALANCE, true);
    } else {
        Enable(BTN_AGAIN, true);
        Show(TXT_NOTBALANCE, false);
        Enable(BTN_REMATCH, Global::MaxPlayers == 2);
    }
    Show(IMG_Flower, false);
    OnColorUpdated_Stars(ui::Color{1, 1, 1, 0.5f});
}

// Labels are rewritten only while the whole parts differ; after that the last text stays.
void Game_WinnerController::Update() {
    if (const auto cash = ingame::CountUp(tmpRealCoins, RealCoins, 0.01))
        SetText(TXT_CASHS, ui::MoneyText(*cash, kBalanceFormat));
    if (const auto coins = ingame::CountUp(tmpKZCoins, KZCoins, 0.001))
        SetText(TXT_COINS, ui::FormatNumber(*coins, kBalanceFormat));
}

// In multi mode the match has to be ended through the game's exit hook; in practice the frame
// prepares the next game and loads the scene again.
void Game_WinnerController::Click_Again() {
    if (Global::IsMultiMode) return LeaveGame(true);
    if (InGameFrame* frame = InGameFrame::Of(*this)) frame->PlayPracticeAgain();
}

void Game_WinnerController::Click_Rematch() { ingame::Rematch(); }
void Game_WinnerController::Click_Home() { LeaveGame(false); }
// The ingame:: prefix is needed, because inside the class the plain name finds this one-argument
// member.
void Game_WinnerController::LeaveGame(bool isAgain) { ingame::LeaveGame(*this, isAgain); }

void Game_WinnerController::OnColorUpdated_Flower(ui::Color color) {
    if (IMG_Flower) IMG_Flower->color = color;
}

void Game_WinnerController::OnColorUpdated_Stars(ui::Color color) {
    if (IMG_Stars) IMG_Stars->color = color;
}

// ---- loser ---------------------------------------------------------------------------------

void Game_LoserController::Awake() {
    Wire(BTN_AGAIN, *this, [this] { Click_Again(); });
    Wire(BTN_HOME, *this, [this] { Click_Home(); });
    Wire(BTN_REMATCH, *this, [this] { Click_Rematch(); });
    Wire(BTN_FOLLOW, *this, [this] { Click_Follow(); });
    Show(TXT_NOTBALANCE, false);
}

// Rows are all switched off before filling, so none from an earlier call stays visible. With three
// winners, two prizes and four rows, only the first two rows are filled.
void Game_LoserController::Show_Lost(const std::vector<std::string>& winners, const std::vector<int>& prizes) {
    ShowButtons();
    for (const auto& row : WINNER_ITEMS)
        if (row) row->SetActive(false);
    // The game passes one prize per winner; a row or prize missing leaves that place out.
    const std::size_t count = std::min({winners.size(), prizes.size(), WINNER_ITEMS.size()});
    for (std::size_t i = 0; i < count; ++i) FillRow(i, winners[i], prizes[i]);
}

void Game_LoserController::ShowButtons() {
    Show(BTN_AGAIN, true);
    Show(BTN_HOME, true);
    Show(BTN_REMATCH, Global::IsMultiMode);
    Show(TXT_NOTBALANCE, false);
    // When HoldsCup gives no value, the follow button keeps the state it already has.
    if (BTN_FOLLOW)
        if (const auto cup = ingame::HoldsCup(Global::GameName)) Show(BTN_FOLLOW, *cup);
    Enable(BTN_REMATCH, Global::MaxPlayers == 2);
    // This check has to follow the Enable above, so that a low balance also overrides the rematch
    // button of a two-player match.
    if (ingame::IsLowBalance()) {
        Enable(BTN_AGAIN, false);
        Enable(BTN_REMATCH, false);
        Show(TXT_NOTBALANCE, true);
    }
}

// Fills one row, tolerating missing children. In multi mode the name and picture come from the
// download caches; if the winner's info is not loaded, both stay as the row had them, and the
// prize is still written.
void Game_LoserController::FillRow(std::size_t index, const std::string& winner, int prize) {
    engine::GameObject* row = WINNER_ITEMS[index].get();
    if (!row) return;
    row->SetActive(true);
    auto textAt = [row](std::size_t child) {
        engine::GameObject* o = row->GetChild(child);
        return o ? o->GetComponent<ui::Text>() : nullptr;
    };
    ui::Text* name = textAt(1);
    if (Global::IsMultiMode) {
        auto* names = DownloadPlayerInfoManager::Instance.get();
        if (names && names->IsLoaded(winner)) {
            const auto& [nickname, imageId] = names->PlayerInfoDic.at(winner);
            engine::Log::Info(winner + "/" + nickname + "/" + imageId);
            auto* avatars = DownloadTextureManager::Instance.get();
            engine::GameObject* frame = row->GetChild(0);
            engine::GameObject* picture = frame ? frame->GetChild(0) : nullptr;
            auto* image = picture ? picture->GetComponent<ui::Image>() : nullptr;
            // The sprite is replaced only if the texture is already cached; nothing here starts a
            // download or waits for one.
            if (image && !imageId.empty() && avatars && avatars->Has(imageId)) image->sprite = avatars->ImageDic.at(imageId);
            if (name) name->text = nickname;
        }
    } else {
        // In practice, names are matched to ids by position: with ids a, b, c, winner b gives
        // index 1 and so the second name. An id not found gives the list's size, which the bounds
        // check rejects as long as there are no more names than ids.
        const auto& ids = Global::PlayerIdList;
        const auto at = static_cast<std::size_t>(std::find(ids.begin(), ids.end(), winner) - ids.begin());
        if (name && at < Global::PlayerNameList.size()) name->text = Global::PlayerNameList[at];
    }
    if (ui::Text* amount = textAt(2)) amount->text = ui::MoneyText(static_cast<double>(prize));
}

void Game_LoserController::Click_Again() {
    if (!Global::IsMultiMode) {
        if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadGameScene();
        return;
    }
    // The balance is checked again at the click, as Global may have changed since the buttons were
    // set up; if it is too low, the button is disabled and the player stays on the screen.
    if (ingame::IsLowBalance()) return Enable(BTN_AGAIN, false);
    LeaveGame(true);
}

void Game_LoserController::Click_Rematch() { ingame::Rematch(); }
void Game_LoserController::Click_Home() { LeaveGame(false); }
void Game_LoserController::LeaveGame(bool isAgain) { ingame::LeaveGame(*this, isAgain); }

// The cup is marked as followed before the tournament scene is loaded.
void Game_LoserController::Click_Follow() {
    ingame::FollowCup(Global::GameName);
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadTournamentScene();
}
