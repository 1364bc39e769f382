#pragma once

#include <initializer_list>
#include <vector>

#include "platform/engine/ui/Builders.h"

namespace engine::ui {

// Lays a form out as rows from the top down, so a builder lists its widgets and each takes
// the next box in turn instead of a hand-placed coordinate:
//   Column form(/*top=*/370, /*width=*/760, /*gap=*/20);
//   Field(panel, "Input_PhoneNumber", ..., form.Next(90));
//   auto names = form.Next(70, {370, 370});   // two fields side by side
// Boxes are centred in the parent horizontally; y is measured from the parent's centre.
class Column {
public:
    // `centre`: the column's centre line, off the parent's.
    Column(float top, float width, float gap, float centre = 0) : y_(top), width_(width), gap_(gap), x_(centre) {}

    // The next row across the column's width.
    Box Next(float height) { return Next(height, width_); }
    // The next row, `width` wide, `x` off the column's centre line.
    Box Next(float height, float width, float x = 0);
    // The next row split into cells of these widths, `gap` apart, centred as a whole.
    std::vector<Box> Next(float height, std::initializer_list<float> widths);
    // Leaves extra room before the next row.
    void Space(float height) { y_ -= height; }
    // Where the next row's top edge lies.
    float top() const { return y_; }

private:
    float y_;
    float width_;
    float gap_;
    float x_;
};

// Cells of these widths side by side, `gap` apart, centred on (x, y) of the parent's centre.
std::vector<Box> RowCells(float height, std::initializer_list<float> widths, float gap, float x = 0, float y = 0);

}  // namespace engine::ui
