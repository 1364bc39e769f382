#pragma once
// The seats of the search and versus pages: rows of player slots with versus marks between
// them, shown by the game's layout for the player count, and the cup's grid of lights.

#include <cstdint>
#include <string>
#include <vector>

#include "match/main/GameTraits.h"
#include "match/main/SearchVisuals.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"

namespace match_main {

struct SeatGrid {
    // Set in the scene, row by row: each row's object, its slots and the marks between them.
    std::vector<engine::Ref<engine::GameObject>> rows;
    std::vector<std::vector<engine::Ref<Normal_Main_SearchItem>>> seats;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> marks;

    // Shows the layout for the count (none without one) and seats the IDs row by row, "" past
    // the end of the list.
    void Draw(const GameTraits& gameRow, std::int32_t players, const std::vector<std::string>& ids) const;

private:
    void CentreShown(std::size_t row, std::int32_t shown) const;
};

struct CupLights {
    std::vector<engine::Ref<engine::ui::Image>> lights;  // row by row

    // The first `filled` lights green, the others grey.
    void Draw(std::size_t filled) const;
};

}  // namespace match_main
