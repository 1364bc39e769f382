// "LUDO_Game": the board drawn in code with its seeds, dice and clocks, the top bar, the
// in-game frame over it, and the real-time manager that feeds an online game.
#include <cstdio>

#include "app/scenes/InGameFrame.h"
#include "app/scenes/SceneBuilders.h"
#include "core/Backend_Manager.h"
#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/ShellCalls.h"
#include "games/ludo/Ludo_GameManager.h"
#include "games/ludo/rules/LudoState.h"
#include "games/ludo/table/LudoGameController.h"
#include "games/ludo/table/LudoTableView.h"
#include "games/ludo/table/Ludo_GameRealTimeManager.h"
#include "match/contexts/Global_Ludo.h"
#include "match/ingame/ChatLine.h"
#include "match/rules/PrizeRules.h"

namespace ui = engine::ui;
using engine::GameObject;

namespace app::scenes {
namespace {

// Sets up a Ludo game from the global match settings: the table canvas, the in-game frame above
// it, the top bar, the table controller and the real-time manager. The parts are joined by
// callbacks: the table reports a win, a loss or the end of loading to the frame, and the real-time
// manager asks for the layout, chat bubbles and closed menus. All callbacks are assigned before
// play starts. An offline game is laid out at once, while an online one waits for the manager to
// supply the player order.
const ui::Color kFelt = ui::Color::Rgba8(22, 70, 52);

// "#,##0" for the top bar's balances.
std::string Grouped(double amount) {
    // The fraction is cut off, not rounded. Commas go in from the right, so earlier positions stay
    // valid: 1234567.9 becomes 1234567, then 1234,567 at index 4 and 1,234,567 at index 1. Up to
    // three digits need none.
    std::string digits = std::to_string(static_cast<long long>(amount));
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

std::string NameOf(const std::string& id) {
    // The two lists run in parallel, but the name list may be shorter or hold empty names. Such
    // entries are passed over, and the result falls back to the user's own name or, for anyone
    // else, to the bare id.
    for (std::size_t i = 0; i < Global::PlayerIdList.size(); ++i)
        if (Global::PlayerIdList[i] == id && i < Global::PlayerNameList.size() && !Global::PlayerNameList[i].empty())
            return Global::PlayerNameList[i];
    return id == Global::UserId ? Global::UserName : id;
}

void BuildTopBar(GameObject& canvas, InGameFrame& frame, bool online) {
    auto& bar = ui::MakeBlockingPanel(canvas, "Ludo_GameTopViewManager", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 110}},
                                      ui::Color::Rgba8(10, 40, 30, 230));
    ui::CreateText(bar, "TXT_Name", ui::Centre(360, 50, -700, 0), Global::UserName, 34);
    ui::CreateText(bar, "TXT_CASH", ui::Centre(260, 50, -380, 0), "\xE2\x82\xA6" + Grouped(Global::Real_Coins), 32);
    ui::CreateText(bar, "TXT_COINS", ui::Centre(260, 50, -130, 0), Grouped(Global::KZ_Coins), 32);
    auto& prize = ui::MakePassThroughPanel(bar, "Panel_Prize", ui::Centre(320, 80, 200, 0));
    ui::CreateText(prize, "TXT_Prize", ui::Fill(), "\xE2\x82\xA6" + std::to_string(prize::NetPrize(Global::MaxPlayers, Global::BetPlace)), 36);
    // Prize and round title share one place in the bar. The first needs at most 4 players and the
    // second more than 4, so they never show together, and offline both stay hidden.
    prize.SetActive(online && Global::MaxPlayers <= 4);
    auto& level = ui::CreateText(bar, "TXT_LEVEL", ui::Centre(320, 80, 200, 0), "", 36);
    const int round = LUDO::Global_Ludo::TOURNAMENT_Round;
    level.GetComponent<ui::Text>()->text = round == 1 ? "QUARTER FINAL" : round == 2 ? "SEMI FINAL" : round == 3 ? "FINAL" : "";
    level.SetActive(online && Global::MaxPlayers > 4);
    InGameFrame* f = &frame;
    Button(bar, "BTN_Menu", "MENU", ui::Centre(150, 80, 860, 0), [f] { f->Show_Menu(); }, frame);
    auto& chat = Button(bar, "BTN_CHAT", "CHAT", ui::Centre(150, 80, 540, 0), [f] { f->Show_ChatNormal(); }, frame);
    auto& emoji = Button(bar, "BTN_EMOJI", "EMOJI", ui::Centre(150, 80, 700, 0), [f] { f->Show_ChatEmoji(); }, frame);
    chat.GetComponent<ui::Button>()->interactable = online;
    emoji.GetComponent<ui::Button>()->interactable = online;
}

}  // namespace

void BuildLudoGame(const AppConfig&) {
    const bool online = Global::IsMultiMode;
    auto& canvas = ui::CreateCanvas("Canvas_GamePlay", ui::kLandscape, 0);
    // The felt hangs on the canvas and not on Layer_GamePlay, because each layout destroys that
    // layer's children. It is no raycast target, so it takes no taps.
    ui::CreateImage(canvas, "IMG_Felt", ui::Fill(), kFelt).GetComponent<ui::Image>()->raycastTarget = false;
    auto& play = ui::MakePassThroughPanel(canvas, "Layer_GamePlay");
    InGameFrameOptions options;
    options.gamePlay = &play;
    options.roundResult = true;
    options.followButton = true;
    InGameFrame& frame = BuildInGameFrame(options);
    BuildTopBar(canvas, frame, online);

    auto& managers = GameObject::Create("Ludo_GameViewManager");
    auto& table = managers.AddComponent<LUDO::LudoGameController>();
    auto& rt = GameObject::Create("RT_Manager").AddComponent<LUDO::Ludo_GameRealTimeManager>();
    rt.Connect(table);
    InGameFrame* f = &frame;
    const int prizeAmount = prize::NetPrize(Global::MaxPlayers, Global::BetPlace);
    table.views.Hide_Loading = [f] {
        shell::HideLoading();
        f->Hide_Loading();
    };
    table.views.Show_Win = [f, prizeAmount] {
        // In a 16-player cup a win shows the round result and returns to the tournament scene; the
        // prize screen is for the other sizes.
        if (Global::MaxPlayers == 16) {
            f->Show_UpdateRound(true);
            if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadTournamentScene();
            return;
        }
        f->Show_Win(prizeAmount);
    };
    table.views.Show_Lose = [f, prizeAmount](const std::string& winner) {
        if (Global::MaxPlayers == 16) {
            // Losing in round 1 or 2 ends on the loser screen with empty winner and prize lists.
            // From round 3 on, the lost round is shown and the tournament scene loads instead.
            if (LUDO::Global_Ludo::TOURNAMENT_Round < 3) return f->Show_Lost({}, {});
            f->Show_UpdateRound(false);
            if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadTournamentScene();
            return;
        }
        f->Show_Lost({winner}, {prizeAmount});
    };
    frame.hooks.PreparePracticeAgain = [] { LUDO::Ludo_GameManager::Instance().resetAllData(); };

    GameObject* playLayer = &play;
    // Runs once the player order is known. The names are collected in the same order as the ids,
    // because the view receives them as a separate list.
    auto layOut = [playLayer, &table](const std::vector<std::string>& order) {
        std::vector<std::string> names;
        for (const std::string& id : order) names.push_back(NameOf(id));
        for (GameObject* child : playLayer->Children()) engine::Destroy(*child);
        // The table gets its players and winning seed count before the view is built from it.
        table.initialize(order, Global::IsMultiMode, LUDO::SeedsHomeToWin(Global::MaxPlayers));
        LUDO::LudoTableView::Build(*playLayer, table, {-120, -40}, names);
    };
    rt.formatPlayerList = layOut;
    rt.showBubble = [playLayer](const std::string& playerId, const std::string& text) {
        // The view is searched for at each message, since a new layout replaces it. Before the
        // first layout there is none and the message is dropped.
        if (auto* view = playLayer->GetComponentInChildren<LUDO::LudoTableView>()) view->ShowChat(playerId, text);
    };
    rt.hideMenuChat = [f] { f->Hide_AllMenuChat(); };

    if (CommonSoundManager::Instance) CommonSoundManager::Instance->Stop_Music();
    if (Backend_Manager::Instance) Backend_Manager::Instance->UpdatePlayerStatus("GAME", LUDO::Global_Ludo::GameID);
    // Online, the loading layer goes up and the coroutine starts; returning here leaves the layout
    // to rt.formatPlayerList.
    if (online) {
        frame.Show_Loading();
        rt.StartCoroutine(rt.OnReadyOnline());
        return;
    }
    // Offline, the list order is also the playing order, so the table can be laid out straight
    // away.
    LUDO::Global_Ludo::OrderPlayerIdList = Global::PlayerIdList;
    shell::HideLoading();
    frame.Hide_Loading();
    layOut(LUDO::Global_Ludo::OrderPlayerIdList);
}

}  // namespace app::scenes
