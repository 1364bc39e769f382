/*
 * Switches the scene's layers and passes each step on to the controller on the layer concerned.
 * Results first clear the other layers, then go to the championship screen or the overlays
 * depending on Global::GameMode. Slider steps and the profile show their layer before calling its
 * controller. In the other direction, the screens find the frame with Of and reach the game
 * through the hooks.
 */
#include "match/ingame/InGameFrame.h"

#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "match/ingame/FrameContext.h"
#include "match/ingame/Game_OverLayerController.h"
#include "match/ingame/Game_SliderPanelsController.h"
#include "match/ingame/SeasonRoutes.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& layer, bool shown) {
    if (layer) layer->SetActive(shown);
}
}  // namespace

InGameFrame* InGameFrame::Of(const engine::Component& part) { return part.gameObject().GetComponentInParent<InGameFrame>(); }

Game_SliderPanelsController* InGameFrame::Sliders() const {
    return Layer_Sliders ? Layer_Sliders->GetComponent<Game_SliderPanelsController>() : nullptr;
}

Game_OverLayerController* InGameFrame::OverLayers() const {
    return Layer_OverLayers ? Layer_OverLayers->GetComponent<Game_OverLayerController>() : nullptr;
}

// The layer is shown in any mode; the mode only selects which loading view its controller sets up,
// and other modes get the layer as it is.
void InGameFrame::Show_Loading() {
    Show(Layer_Loading, true);
    auto* loading = Layer_Loading ? Layer_Loading->GetComponent<Game_LoadingController>() : nullptr;
    if (!loading) return;
    if (Global::GameMode == GAME_MODE::CHAMPIONSHIP) loading->Show_Competition_Load();
    else if (Global::GameMode == GAME_MODE::NORMAL) loading->Show_Normal_Load();
}

void InGameFrame::Hide_Loading() { Show(Layer_Loading, false); }

// The overlays are hidden here too, so callers that need them must show them again afterwards.
void InGameFrame::HideForResult() {
    for (const auto* layer : {&Layer_GamePlay, &Layer_Sliders, &Layer_OverLayers, &Layer_Season}) Show(*layer, false);
}

// Looks for the controller before showing anything, so that on false the season layer stays hidden
// and the caller can fall back to the overlays.
bool InGameFrame::ShowSeasonResult(bool isWin) {
    auto* season = Layer_Season ? Layer_Season->GetComponentInChildren<Game_SeasonController>(true) : nullptr;
    if (!season) return false;
    Show(Layer_Season, true);
    season->Show_Result(isWin);
    return true;
}

void InGameFrame::Show_Win(int prize) {
    HideForResult();
    if (Global::GameMode == GAME_MODE::CHAMPIONSHIP && ShowSeasonResult(true)) return;
    // With no game mode set, the layers stay hidden and no result appears.
    if (Global::GameMode == GAME_MODE::NONE) return;
    Show(Layer_OverLayers, true);
    if (auto* overlays = OverLayers()) overlays->Show_Win(prize);
}

void InGameFrame::Show_Lost(const std::vector<std::string>& winners, const std::vector<int>& prizes) {
    HideForResult();
    if (Global::GameMode == GAME_MODE::CHAMPIONSHIP && ShowSeasonResult(false)) return;
    if (Global::GameMode == GAME_MODE::NONE) return;
    Show(Layer_OverLayers, true);
    if (auto* overlays = OverLayers()) overlays->Show_Lost(winners, prizes);
}

// Goes straight to the overlays without looking at the game mode, unlike the win and lost steps.
void InGameFrame::Show_UpdateRound(bool isWin) {
    HideForResult();
    Show(Layer_OverLayers, true);
    if (auto* overlays = OverLayers()) overlays->Show_UpdateRound(isWin);
}

// The layer must be shown first, because its controller switches its own object off once all
// panels are out. This holds for Hide_AllMenuChat too: the layer comes on, the panels slide out,
// and CompleteMovement turns it off again.
void InGameFrame::OnSliders(void (Game_SliderPanelsController::*step)()) {
    Show(Layer_Sliders, true);
    if (auto* sliders = Sliders()) (sliders->*step)();
}

void InGameFrame::Show_Menu() { OnSliders(&Game_SliderPanelsController::Show_Menu); }
void InGameFrame::Show_ChatNormal() { OnSliders(&Game_SliderPanelsController::Show_ChatNormal); }
void InGameFrame::Show_ChatEmoji() { OnSliders(&Game_SliderPanelsController::Show_ChatEmoji); }
void InGameFrame::Hide_AllMenuChat() { OnSliders(&Game_SliderPanelsController::Hide_All); }

// The player id comes before the nickname here, while Game_PlayerProfileController::Set_Properties
// takes them the other way round; both are strings, so a swap would compile unnoticed.
void InGameFrame::Show_Profile(const engine::ui::Sprite& sprite, const std::string& playerid, const std::string& nickname) {
    Show(Layer_OverLayers, true);
    if (auto* overlays = OverLayers()) overlays->Show_Profile(sprite, playerid, nickname);
}

void InGameFrame::Send_Message(const std::string& message) const {
    if (ingame::IsPlayedGame(Global::GameName) && hooks.Send_Message) hooks.Send_Message(message);
}

// Does nothing unless Global::GameName is a played game and the hook is set, so a result screen's
// home button relies on both.
void InGameFrame::ExitGame(bool isPlayAgain) const {
    if (ingame::IsPlayedGame(Global::GameName) && hooks.ExitGame) hooks.ExitGame(isPlayAgain);
}

// The scene load comes last, so that the match context and the game's own state are both prepared
// before it starts.
void InGameFrame::PlayPracticeAgain() const {
    ingame::PreparePracticeContext(Global::GameName);
    if (hooks.PreparePracticeAgain) hooks.PreparePracticeAgain();
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadGameScene();
}
