/*
 * Turns row heights and widths into centred boxes, moving a cursor down the form with each row
 * taken.
 */
#include "platform/engine/ui/Column.h"

namespace engine::ui {

Box Column::Next(float height, float width, float x) {
    const Box box = Centre(width, height, x_ + x, y_ - height / 2);
    // y_ is the next row's top edge: from 370, a 90-high row with gap 20 is centred at 325 and
    // leaves y_ at 260.
    y_ -= height + gap_;
    return box;
}

std::vector<Box> Column::Next(float height, std::initializer_list<float> widths) {
    auto cells = RowCells(height, widths, gap_, x_, y_ - height / 2);
    y_ -= height + gap_;
    return cells;
}

std::vector<Box> RowCells(float height, std::initializer_list<float> widths, float gap, float x, float y) {
    float total = gap * static_cast<float>(widths.size() > 0 ? widths.size() - 1 : 0);
    for (float w : widths) total += w;
    std::vector<Box> cells;
    float left = x - total / 2;
    for (float w : widths) {
        cells.push_back(Centre(w, height, left + w / 2, y));
        left += w + gap;
    }
    return cells;
}

}  // namespace engine::ui
