#pragma once

// The screen around the Dice match: the top bar, the round-winner banner, the draw rows, the
// players' names and pictures on their tiles and the chat bubbles. The frame of every game
// (menu, chat, overlays, loading) is the shared in-game frame; the view manager drives it.

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class InGameFrame;

namespace DICE {

// The three place prizes of the match being played, from the stake and the player count.
std::array<int, 3> getPrize();

// A player's shown name: bots from the practice name list, others from the name cache ("" until
// it answers).
std::string ShownName(const std::string& playerId);
// The player's avatar once the cache has it.
const engine::ui::Sprite* ShownPicture(const std::string& playerId);

class Dice_GameTopViewManager : public engine::Component {
public:
    static inline engine::Ref<Dice_GameTopViewManager> Instance;

    engine::ui::Image* IMG_Player = nullptr;
    engine::ui::Text* TXT_Name = nullptr;
    engine::ui::Image* IMG_Status = nullptr;
    engine::ui::Button* BTN_Menu = nullptr;
    engine::ui::Button* BTN_CHAT = nullptr;
    engine::ui::Button* BTN_EMOJI = nullptr;
    engine::GameObject* WP_BOX = nullptr;
    engine::ui::Image* IMG_PRIZE = nullptr;
    engine::ui::Text* TXT_Prize = nullptr;
    engine::ui::Text* TXT_LEVEL = nullptr;
    engine::ui::Text* TXT_COINS = nullptr;
    engine::ui::Text* TXT_CASH = nullptr;
    engine::ui::Text* TXT_TIME = nullptr;
    double tmpRealCoins = 0;
    double tmpKZCoins = 0;

    void Awake() override { Instance = this; }
    void Start() override;
    void Update() override;
    void Show_Prize(int round, engine::ui::Color colour);
};

class Dice_GameRoundWinner : public engine::Component {
public:
    std::string ID;
    engine::ui::Image* IMG_PIC = nullptr;
    engine::ui::Text* TXT_Message = nullptr;
    int Score = 0;

    void Set_RoundWinner(const std::string& playerId, int score);
    void Update() override;
};

class Dice_GameDrawPlayerItem : public engine::Component {
public:
    std::string ID;
    engine::ui::Image* IMG_PIC = nullptr;
    engine::ui::Text* TXT_Name = nullptr;
    engine::ui::Text* TXT_Score = nullptr;

    void Set_DrawItem(const std::string& playerId, int score);
    void Update() override;
};

// A tile's name and picture, kept up with the name cache.
class Dice_GamePlayerLabel : public engine::Component {
public:
    engine::ui::Image* IMG_PIC = nullptr;
    engine::ui::Text* TXT_Name = nullptr;

    void Update() override;
    void Click_Avartar();
};

// A tile's chat bubble is the frame's Game_ChatItem at the Dice table's font sizes.
void ShowDiceBubble(engine::GameObject* bubble, const std::string& text);

class Dice_GameViewManager : public engine::Component {
public:
    static inline engine::Ref<Dice_GameViewManager> Instance;

    InGameFrame* frame = nullptr;

    void Awake() override { Instance = this; }
    void Start() override;

    void Show_Loading();
    void Hide_Loading();
    void Click_Menu();
    void Click_Chat();
    void Click_Emoji();
    void Hide_AllMenuChat();
    void Click_Profile(const engine::ui::Sprite& sprite, const std::string& playerId, const std::string& name);
    void Show_WIN(int prize);
    void Show_LOST(const std::vector<std::string>& winners, const std::vector<int>& prizes);
    void Show_UpdateRound(bool isWin);
};

}  // namespace DICE
