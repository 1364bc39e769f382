#pragma once

// The Soccer bar: both players' badges, the prize or cup round, the match clock, and the menu,
// chat and emoji buttons (the shared in-game frame's panels). It also starts the scene: the
// player's status, the badges bound to the match's two players, then the practice match at
// once or the real-time session.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class InGameFrame;

namespace SOCCER {

class Soccer_PlayerAvartarController;

class Soccer_GameTopViewManager : public engine::Component {
public:
    static inline engine::Ref<Soccer_GameTopViewManager> Instance;

    Soccer_PlayerAvartarController* playerItem_A = nullptr;
    Soccer_PlayerAvartarController* playerItem_B = nullptr;
    Soccer_PlayerAvartarController* playerItem_My = nullptr;
    Soccer_PlayerAvartarController* playerItem_Opponent = nullptr;
    engine::ui::Button* BTN_Menu = nullptr;
    engine::ui::Button* BTN_CHAT = nullptr;
    engine::ui::Button* BTN_EMOJI = nullptr;
    engine::ui::Text* TXT_Timer = nullptr;
    engine::ui::Text* TXT_Prize = nullptr;
    InGameFrame* frame = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    // Seat index 0 is badge A, any other badge B.
    void Show_Chat(int index, const std::string& text);
    void Click_Menu();
    void Click_Chat();
    void Click_Emoji();
};

// The label of an online match: the two-player net prize, or the cup round.
std::string PrizeLabel(int maxPlayers, int stake, int tournamentRound);

}  // namespace SOCCER
