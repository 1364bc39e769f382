// The game scenes "<GAME>_Game" until each game's table lands: the match's players in seat order
// and a leave button back to the game's match scene.
#include "app/scenes/SceneBuilders.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "core/ShellCalls.h"

namespace ui = engine::ui;

namespace app::scenes {

void BuildGamePlaceholder(const AppConfig&) {
    auto& canvas = ScreenCanvas("Canvas_Game");
    Title(canvas, std::string(ToString(Global::GameName)), 380, 64);
    shell::HideLoading();
    for (std::size_t i = 0; i < Global::PlayerIdList.size(); ++i) {
        const std::string name = i < Global::PlayerNameList.size() && !Global::PlayerNameList[i].empty() ? Global::PlayerNameList[i]
                                                                                                       : Global::PlayerIdList[i];
        Label(canvas, "TXT_Player" + std::to_string(i), name, ui::Centre(900, 60, 0, 220 - 70.0f * static_cast<float>(i)), 36);
    }
    auto& leave = ui::MakePassThroughPanel(canvas, "Leave");
    Button(leave, "BTN_Leave", "LEAVE", ui::Centre(300, 100, 0, -400), [] {
        if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadMainScene();
    }, *canvas.GetComponent<ui::Canvas>());
}

}  // namespace app::scenes
