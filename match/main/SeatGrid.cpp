/*
 * Lays out the seats for a player count and lights the cup's lamps. Draw takes the rows and seats
 * per row from the game's layout, hides the rest, hands out the IDs row by row and then centres
 * each row. Without a layout for the count, every row and seat is hidden.
 */
#include "match/main/SeatGrid.h"

#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Theme.h"

namespace match_main {

void SeatGrid::Draw(const GameTraits& gameRow, std::int32_t players, const std::vector<std::string>& ids) const {
    const SeatLayout* layout = LayoutFor(gameRow, players);
    // Runs on across rows and counts only the seats shown: two rows of two with three IDs leave
    // the last seat empty.
    std::size_t k = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const bool rowShown = layout && static_cast<std::int32_t>(r) < layout->rows;
        if (rows[r]) rows[r]->SetActive(rowShown);
        const std::int32_t perRow = layout ? layout->perRow : 0;
        for (std::size_t c = 0; r < seats.size() && c < seats[r].size(); ++c) {
            const bool shown = rowShown && static_cast<std::int32_t>(c) < perRow;
            auto& seat = seats[r][c];
            // A seat missing from the scene uses up no ID; the next one gets it.
            if (!seat) continue;
            seat->gameObject().SetActive(shown);
            if (shown) seat->SetPlayer(k < ids.size() ? ids[k] : "");
            if (shown) ++k;
        }
        CentreShown(r, perRow);
        // Marks stand between neighbouring seats, so three seats show two marks.
        for (std::size_t c = 0; r < marks.size() && c < marks[r].size(); ++c)
            if (marks[r][c]) marks[r][c]->SetActive(rowShown && static_cast<std::int32_t>(c) < perRow - 1);
    }
}

// A row shows its first seats; the row moves so that they sit in the middle.
void SeatGrid::CentreShown(std::size_t r, std::int32_t shown) const {
    // Besides missing objects this rejects a count of zero, for which shown - 1 would not be a
    // valid index.
    if (r >= rows.size() || !rows[r] || r >= seats.size() || shown <= 0 || static_cast<std::size_t>(shown) > seats[r].size()) return;
    auto* row = rows[r]->GetComponent<engine::ui::RectTransform>();
    auto& first = seats[r].front();
    auto& last = seats[r][static_cast<std::size_t>(shown - 1)];
    if (!row || !first || !last) return;
    const float middle = (first->gameObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition.x +
                          last->gameObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition.x) / 2;
    // Seat positions are in the row's own scale, so the shift is scaled too: shown seats at 0 and
    // 100 have their middle at 50, and a scale of 0.8 moves the row to -40.
    row->anchoredPosition.x = -middle * row->transform().localScale.x;
}

void CupLights::Draw(std::size_t filled) const {
    // A count above the number of lights simply switches them all on.
    for (std::size_t i = 0; i < lights.size(); ++i)
        if (lights[i]) lights[i]->color = i < filled ? engine::ui::Theme::Current().switchOn : engine::ui::Theme::Current().switchOff;
}

}  // namespace match_main
