#pragma once

// The Ludo table drawn in code and kept in step with its controller every frame: the board
// turned to the user's colour, the sixteen seeds (lit when they may move, huddled when they
// share a square), every seat's dice and clock, the die chooser and whose turn it is.

#include <array>
#include <string>
#include <vector>

#include "games/ludo/rules/LudoBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class Game_ChatItem;

namespace LUDO {

class LudoGameController;

// The seat colours yellow, green, red and blue.
engine::ui::Color SeatColour(SeedColour colour);

class LudoTableView : public engine::Component {
public:
    static constexpr float kBoardSize = 900;
    static constexpr float kCell = kBoardSize / 15;

    // Builds the table under `parent` (the board centred at `boardCentre`) for a controller
    // that has been initialised.
    static LudoTableView& Build(engine::GameObject& parent, LudoGameController& controller, engine::ui::Vec2 boardCentre,
                                const std::vector<std::string>& names);

    void LateUpdate() override;

    // A chat line over the seat of `playerId` (the user's own line included).
    void ShowChat(const std::string& playerId, const std::string& text);
    static constexpr float kEmojiFontSize = 70;
    static constexpr float kTextFontSize = 30;

    // The die chooser's buttons.
    void Click_Step(int valueIndex);

private:
    struct Seat {
        engine::GameObject* dice = nullptr;
        std::array<engine::ui::Image*, 2> faces{};
        engine::ui::Image* clock = nullptr;
        engine::ui::Text* name = nullptr;
        engine::GameObject* avatar = nullptr;
        engine::ui::Image* picture = nullptr;  // hidden until the player's picture is in
        class ::Game_ChatItem* bubble = nullptr;
    };
    // The seat's name and picture as the player caches come to hold them.
    void ShowPlayer(std::size_t seat, const std::string& playerId);
    void TapSeed(int seed);
    engine::ui::Vec2 CellPosition(engine::ui::Vec2 cell) const;

    LudoGameController* controller_ = nullptr;
    engine::GameObject* board_ = nullptr;
    std::vector<std::array<engine::ui::Button*, kSeedsPerPlayer>> seeds_;
    std::vector<std::array<engine::GameObject*, kSeedsPerPlayer>> lit_;
    std::vector<Seat> seats_;
    std::vector<std::string> names_;
    engine::ui::Button* roll_ = nullptr;
    engine::GameObject* chooser_ = nullptr;
    std::array<engine::ui::Button*, 2> chooserButtons_{};
    int chooserSeed_ = -1;
    engine::ui::Text* turn_ = nullptr;
    engine::ui::Vec2 boardCentre_{};
};

}  // namespace LUDO
