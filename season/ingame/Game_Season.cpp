/*
 * Runs the end of a championship match, from the versus panel through the result to the draws and
 * back to the main scene. Game_SeasonPanels switches the panels and hands the outcome to
 * Game_SeasonResult, whose countdown in Update picks the winner or better-luck panel. Continue
 * there compares the player's counters with the season's caps to choose between a draw panel and
 * the main scene. Stake, prizes, ranks and counters are read from Global when a panel is shown or
 * a button is clicked, so they must be current by then.
 */
#include "season/ingame/Game_Season.h"

#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/Player_Item.h"
#include "match/challenge/InviteManager.h"
#include "match/rules/PrizeRules.h"
#include "match/season/SeasonData.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/TextFormat.h"
#include "season/SeasonUi.h"

namespace ui = engine::ui;

namespace season {

// Computed afresh on each call, so the versus and result panels agree as long as both Global
// values stay unchanged during the match.
int ChampionshipPrize() { return prize::NetPrize(Global::MaxPlayers, Global::BetPlace); }

// With won false, prize 900 and lostPoints 2, this gives prize1 "0", prize2 "900", only status2
// set and points "+2".
ResultLines ResultOf(bool won, int prize, int lostPoints) {
    const std::string amount = std::to_string(prize);
    ResultLines lines;
    lines.prize1 = won ? amount : "0";
    lines.prize2 = won ? "0" : amount;
    lines.status1 = won;
    lines.status2 = !won;
    lines.points = "+" + std::to_string(won ? 1 : lostPoints);
    lines.prize = std::string(ui::kNaira) + amount;
    return lines;
}

std::string DrawNote(bool daily, std::int32_t firstPrize) {
    return "You are now eligible to be one of the\n" + ui::FormatNumber(static_cast<std::int64_t>(firstPrize), "###,###,###") +
           (daily ? " coin winners at Midnight" : " wuzo winners at Weekend");
}

}  // namespace season

namespace {

using season::view::Bind;
using season::view::Put;
using season::view::SetShown;



void SetOn(const engine::Ref<ui::Button>& button, bool on) {
    if (button) button->interactable = on;
}


// The first other player of the list: entry 0, or entry 1 when entry 0 is the user.
std::string Opponent() {
    const auto& ids = Global::PlayerIdList;
    if (ids.empty()) return "";
    if (ids[0] != Global::UserId) return ids[0];
    // For {user, b, c} this returns b. A list with just the user gives "", which callers pass on
    // unchanged.
    return ids.size() > 1 ? ids[1] : "";
}

void Badge(const engine::Ref<Player_Item>& badge, const std::string& id) {
    if (badge) badge->SetPlayer(id);
}

// The flag is written before the load starts, so the main scene can find it. Both outcomes write
// it, so a plain continue also clears an earlier play-again.
void ToMain(bool playAgain) {
    LoadSceneManager::IsPlayAgain = playAgain;
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadMainScene();
}

}  // namespace

void Game_SeasonVersus::Show_Loading() {
    Badge(PlayerItem_1, Global::UserId);
    Badge(PlayerItem_2, Opponent());
    Put(TXT_Prize, std::string(ui::kNaira) + std::to_string(season::ChampionshipPrize()));
    Put(TXT_Entry_1, std::to_string(Global::BetPlace));
    Put(TXT_Entry_2, std::to_string(Global::BetPlace));
    // Only the main scene's versus page loads the game; here the game is already loading.
    if (engine::SceneManager::ActiveSceneName().find("Main") != std::string::npos && LoadSceneManager::Instance)
        LoadSceneManager::Instance->LoadGameScene();
}

void Game_SeasonResult::Start() {
    // Show_Result calls Start itself, as it may run before the engine does. The guard keeps a
    // second call from adding every listener again.
    if (std::exchange(wired_, true)) return;
    for (auto* again : {&BTN_KZ_Again, &BTN_BL_Again}) Bind(*this, *again, [this] { Click_Again(); });
    for (auto* rematch : {&BTN_KZ_Rematch, &BTN_BL_Rematch}) Bind(*this, *rematch, [this] { Click_Rematch(); });
    for (auto* next : {&BTN_KZ_Continue, &BTN_BL_Continue}) Bind(*this, *next, [this] { Click_Continue(); });
    Bind(*this, BTN_Rank_Continue, [this] { Click_Rank_Continue(); });
    for (auto* share : {&BTN_KZ_Share, &BTN_Rank_Share}) Bind(*this, *share, [this] { season::view::ShareScreen(*this); });
    SetShown(BTN_KZ_Rate, false);
    if (!Global::IsMultiMode)
        for (auto* button : {&BTN_KZ_Again, &BTN_BL_Again, &BTN_KZ_Rematch, &BTN_BL_Rematch}) SetOn(*button, false);
    // A rematch needs both flags. These checks run once, together with the wiring.
    if (!Global::FirstDeposit)
        for (auto* button : {&BTN_KZ_Rematch, &BTN_BL_Rematch}) SetOn(*button, false);
}

// Hiding Panel_Result also stops the countdown, because Update returns while that panel is
// inactive.
void Game_SeasonResult::Hide_All() {
    for (auto* panel : {&Panel_Result, &Panel_Tarmolin, &Panel_Rank, &Panel_BetterLuck})
        if (*panel) (*panel)->SetActive(false);
}

void Game_SeasonResult::Show_Result(bool won) {
    Start();
    Hide_All();
    timecount = 5;
    isWinner = won;
    pre_rank = Global::Last_Rank;
    if (Panel_Result) Panel_Result->SetActive(true);
    const std::string opponent = Opponent();
    Badge(Result_PlayerItem_1, Global::UserId);
    Badge(Result_PlayerItem_2, opponent);
    // A game without an entry counts as 0 lost points, so a loss then shows "+0".
    const auto lost = Global::PointsLost.find(std::string(ToString(Global::GameName)));
    const auto lines = season::ResultOf(won, season::ChampionshipPrize(), lost == Global::PointsLost.end() ? 0 : lost->second);
    Put(TXT_Result_Prize_1, lines.prize1);
    Put(TXT_Result_Prize_2, lines.prize2);
    SetShown(TXT_Result_Status_1, lines.status1);
    SetShown(TXT_Result_Status_2, lines.status2);
    // On a loss the opponent's nickname goes into their winner mark. If their info is not cached,
    // the label keeps its text; find adds no empty entry for an unknown id.
    if (!won && DownloadPlayerInfoManager::Instance) {
        auto info = DownloadPlayerInfoManager::Instance->PlayerInfoDic.find(opponent);
        if (info != DownloadPlayerInfoManager::Instance->PlayerInfoDic.end()) Put(TXT_Result_Status_2, info->second[0] + lostExclamation);
    }
    Put(TXT_Result_Point_1, lines.points);
    Put(TXT_Result_Point_2, lines.points);
    Put(TXT_Result_Prize, lines.prize);
}

void Game_SeasonResult::Update() {
    // At 0.02 seconds a frame, the 5 seconds last about 250 frames. Show_KZ and Show_BL both hide
    // Panel_Result, so this check ends the countdown after one switch.
    if (!Panel_Result || !Panel_Result->activeSelf()) return;
    timecount -= engine::Time::deltaTime();
    if (timecount > 0) return;
    if (isWinner)
        Show_KZ();
    else
        Show_BL();
}

void Game_SeasonResult::Show_KZ() {
    Hide_All();
    season::Load_SeasonPlayerData(*this);
    if (Panel_Tarmolin) Panel_Tarmolin->SetActive(true);
    Put(TXT_KZ_Coin, ui::FormatNumber(Global::KZ_Coins, "###,###,##0"));
    Put(TXT_KZ_Cash, std::string(ui::kNaira) + ui::FormatNumber(Global::Real_Coins, "###,###,##0"));
    // Again is only ever switched off here, so a button disabled in Start stays disabled. With a
    // stake of 200, 199 coins disable it and 200 do not.
    if (Global::GetCoins() < Global::BetPlace) SetOn(BTN_KZ_Again, false);
    Global::IsPlayedWinEffect = true;
}

// The losing counterpart of Show_KZ: the same reload and stake check, without the balance labels
// or the win-effect flag.
void Game_SeasonResult::Show_BL() {
    Hide_All();
    season::Load_SeasonPlayerData(*this);
    if (Panel_BetterLuck) Panel_BetterLuck->SetActive(true);
    if (Global::GetCoins() < Global::BetPlace) SetOn(BTN_BL_Again, false);
}

void Game_SeasonResult::Show_Rank() {
    Hide_All();
    if (Panel_Rank) Panel_Rank->SetActive(true);
    Badge(Rank_PlayerItem, Global::UserId);
    // Rank 100 is still shown; from 101 on the label is blank.
    Put(TXT_Rank_Rank, Global::Last_Rank > 100 ? ""
                                                : "<size=10>NEW RANK</size>\n<size=20>" + std::to_string(Global::Last_Rank) + "</size>");
}

void Game_SeasonResult::Click_Again() { ToMain(true); }

void Game_SeasonResult::Click_Rematch() {
    if (InviteManager::Instance)
        InviteManager::Instance->CreateCallengeRequest(Global::PlayerIdList, Global::GameName, Global::BetPlace,
                                                       static_cast<std::int32_t>(Global::PlayerIdList.size()));
}

void Game_SeasonResult::Click_Continue() {
    // Reaching the cap exactly is enough: with a cap of 10, a counter of 10 opens the daily draw
    // and 9 does not. The weekly cap is checked later, on the daily draw's continue.
    if (Global::WP_Daily >= Global::SeasonCastedCount_Daily && Game_SeasonPanels::Instance)
        return Game_SeasonPanels::Instance->Show_DailyDraw();
    ToMain(false);
}

void Game_SeasonResult::Click_Rank_Continue() { ToMain(false); }

void Game_SeasonDraw::Start() {
    Bind(*this, BTN_Continue, [this] { Click_Continue(); });
    Bind(*this, BTN_Share, [this] { season::view::ShareScreen(*this); });
}

// Runs on each activation, so the note follows the current prize list; an empty list counts as a
// first prize of 0.
void Game_SeasonDraw::OnEnable() {
    const auto& prizes = daily ? Global::PrizesDaily : Global::PrizesWeekly;
    Put(TXT_Note, season::DrawNote(daily, prizes.empty() ? 0 : prizes[0]));
}

void Game_SeasonDraw::Click_Continue() {
    // The daily test keeps the weekly panel from opening itself again; its continue goes to the
    // main scene.
    if (daily && Global::WP_Weekly >= Global::SeasonCastedCount_Weekly && Game_SeasonPanels::Instance)
        return Game_SeasonPanels::Instance->Show_WeeklyDraw();
    ToMain(false);
}

engine::Ref<Game_SeasonPanels> Game_SeasonPanels::Instance;

void Game_SeasonPanels::Hide_All() {
    // The top and bottom bars are hidden too, so a page that wants one must turn it back on, as
    // Show_Result does with Panel_Top.
    for (auto* panel : {&Panel_Top, &Panel_Bottom, &Panel_Result, &Panel_DailyDraw, &Panel_WeeklyDraw})
        if (*panel) (*panel)->SetActive(false);
}

void Game_SeasonPanels::Show_Result(bool isWin) {
    Hide_All();
    for (auto* panel : {&Panel_Top, &Panel_Result})
        if (*panel) (*panel)->SetActive(true);
    if (auto* result = Panel_Result ? Panel_Result->GetComponent<Game_SeasonResult>() : nullptr) result->Show_Result(isWin);
}

// Activating the panel is enough, since Game_SeasonDraw writes its note in OnEnable.
void Game_SeasonPanels::Show_DailyDraw() {
    Hide_All();
    if (Panel_DailyDraw) Panel_DailyDraw->SetActive(true);
}

void Game_SeasonPanels::Show_WeeklyDraw() {
    Hide_All();
    if (Panel_WeeklyDraw) Panel_WeeklyDraw->SetActive(true);
}

void Game_SeasonPanels::GoToMain() { ToMain(false); }
