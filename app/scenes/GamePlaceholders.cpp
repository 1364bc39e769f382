// The game scenes "<GAME>_Game" until each game's table lands: the match's players in seat order
// and a leave button back to the game's match scene.
#include "app/scenes/InGameFrame.h"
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
    // Soccer has bars and results of its own; the other tables sit in the in-game frame.
    if (Global::GameName != GAME_NAME::SOCCER) {
        InGameFrameOptions options;
        options.gamePlay = &canvas;
        InGameFrame& frame = BuildInGameFrame(options);
        const struct {
            const char* name;
            const char* label;
            void (InGameFrame::*open)();
        } opens[] = {{"BTN_Menu", "MENU", &InGameFrame::Show_Menu},
                     {"BTN_Chat", "CHAT", &InGameFrame::Show_ChatNormal},
                     {"BTN_Emoji", "EMOJI", &InGameFrame::Show_ChatEmoji}};
        for (std::size_t i = 0; i < std::size(opens); ++i) {
            Button(canvas, opens[i].name, opens[i].label, ui::Centre(220, 90, 820, 460 - 110.0f * static_cast<float>(i)),
                   [&frame, open = opens[i].open] { (frame.*open)(); }, frame);
        }
    }
    auto& leave = ui::MakePassThroughPanel(canvas, "Leave");
    Button(leave, "BTN_Leave", "LEAVE", ui::Centre(300, 100, 0, -400), [] {
        if (LoadSceneManager::Instance) LoadSceneManager::Instance->LoadMainScene();
    }, *canvas.GetComponent<ui::Canvas>());
}

}  // namespace app::scenes
