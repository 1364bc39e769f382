/*
 * Draws the found match's seats and prize from Global and the game's row, then asks for the game
 * scene; all of it starts from the "Show_Loading" message.
 */
#include "match/main/LoadingPage.h"

#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "match/rules/PrizeText.h"
#include "platform/engine/Scene.h"

Main_Loading::Main_Loading(const match_main::GameTraits& gameRow) : traits_(gameRow) {
    RegisterMessage("Show_Loading", [this] { Show_Loading(); });
}

void Main_Loading::Show_Loading() {
    Show_Players_Normal();
    Show_Prize_Normal();
    PlayGame();
}

void Main_Loading::Show_Players_Normal() { Seats.Draw(traits_, Global::MaxPlayers, Global::PlayerIdList); }

void Main_Loading::Show_Prize_Normal() {
    const auto texts = prize::PrizeTexts(traits_.prizeGame, prize::Page::Loading, Global::MaxPlayers, Global::BetPlace);
    if (TXT_PRIZE && !texts.empty()) TXT_PRIZE->text = texts.front();
}

void Main_Loading::PlayGame() {
    // The same page also serves as an overlay inside the game scene. Only a scene name containing
    // "Main" goes on to load.
    if (engine::SceneManager::ActiveSceneName().find("Main") == std::string::npos) return;
    if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadGameScene();
}
