/*
 * Checks the layout arithmetic on plain values, with no game objects involved. Place and its
 * inverses turn anchors into sizes and positions, while LayOutLinear and LayOutGrid return child
 * rectangles plus a preferred size. Y grows upwards, so the first child of a top-down stack has
 * the highest y.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/ui/Layout.h"

namespace engine::ui {
namespace {

// Compares each pair once, since j starts after i, and reports both indices on failure.
void ExpectNoOverlap(const std::vector<Rect>& rects) {
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            EXPECT_FALSE(rects[i].Overlaps(rects[j])) << i << " overlaps " << j;
        }
    }
}

TEST(Anchoring, StretchAndPointAnchors) {
    // With a centred pivot the parent spans -200 to 200 across and -100 to 100 up, and the
    // expected positions below use that frame.
    const Rect parent = LocalRect({400, 200}, {0.5f, 0.5f});
    Anchoring stretch{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}};
    const Placement p = Place(stretch, parent);
    EXPECT_EQ(p.size, (Vec2{380, 180}));
    EXPECT_EQ(p.pivotPosition, (Vec2{0, 0}));
    // The anchor is the parent's top left corner, (-200, 100), so an offset of (10, -10) lands at
    // (-190, 90).
    Anchoring topLeft{{0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 30}};
    EXPECT_EQ(Place(topLeft, parent).pivotPosition, (Vec2{-190, 90}));
    EXPECT_EQ(AnchoredPositionFor(topLeft, parent, {-190, 90}), (Vec2{10, -10}));
    EXPECT_EQ(SizeDeltaFor(stretch, parent, {400, 200}), (Vec2{0, 0}));
}

TEST(LinearLayout, VerticalStackTopDownWithPaddingAndSpacing) {
    LinearLayoutSettings s;
    s.padding = {5, 5, 10, 10};
    s.spacing = 4;
    s.forceExpandHeight = false;
    s.forceExpandWidth = false;
    const std::vector<LayoutChild> kids(3, LayoutChild{{100, 50}});
    const auto r = LayOutLinear(s, {200, 300}, kids);
    ASSERT_EQ(r.rects.size(), 3u);
    // The first y is 300 - 10 - 50 = 240 and the next is 240 - 4 - 50 = 186. The preferred height
    // is 3 * 50 + 2 * 4 + 20 = 178.
    EXPECT_EQ(r.rects[0], (Rect{5, 240, 100, 50}));
    EXPECT_EQ(r.rects[1], (Rect{5, 186, 100, 50}));
    EXPECT_EQ(r.preferredSize, (Vec2{110, 178}));
    ExpectNoOverlap(r.rects);
}

TEST(LinearLayout, ControlledAndExpandedChildrenShareTheRoom) {
    LinearLayoutSettings s;
    s.vertical = false;
    s.spacing = 10;
    s.controlWidth = true;
    s.controlHeight = true;
    const std::vector<LayoutChild> kids = {{{50, 20}}, {{50, 20}}, {{50, 20}}};
    // Two gaps of 10 leave 300 of the 320, so each child grows from 50 to 100 and the third starts
    // at 2 * 110 = 220.
    const auto r = LayOutLinear(s, {320, 40}, kids);
    for (const auto& rect : r.rects) {
        EXPECT_FLOAT_EQ(rect.width, 100);
        EXPECT_FLOAT_EQ(rect.height, 40);
    }
    EXPECT_FLOAT_EQ(r.rects[2].x, 220);
    ExpectNoOverlap(r.rects);
}

TEST(LinearLayout, AlignmentPlacesTheBlock) {
    LinearLayoutSettings s;
    s.vertical = false;
    s.forceExpandWidth = false;
    s.forceExpandHeight = false;
    s.childAlignment = TextAnchor::MiddleCenter;
    const auto r = LayOutLinear(s, {300, 100}, {{{100, 20}}});
    EXPECT_EQ(r.rects[0], (Rect{100, 40, 100, 20}));
    s.childAlignment = TextAnchor::LowerRight;
    EXPECT_EQ(LayOutLinear(s, {300, 100}, {{{100, 20}}}).rects[0], (Rect{200, 0, 100, 20}));
}

TEST(GridLayout, RowsOfFixedColumnsNeverOverlap) {
    GridLayoutSettings s;
    s.cellSize = {60, 40};
    s.spacing = {5, 5};
    s.constraint = GridLayoutSettings::Constraint::FixedColumnCount;
    s.constraintCount = 3;
    const auto r = LayOutGrid(s, {300, 300}, 7);
    ASSERT_EQ(r.rects.size(), 7u);
    EXPECT_EQ(r.rects[0], (Rect{0, 260, 60, 40}));
    // Index 4 is the second row and second column: x is 60 + 5, y is 260 - 45.
    EXPECT_EQ(r.rects[4], (Rect{65, 215, 60, 40}));
    EXPECT_EQ(r.preferredSize, (Vec2{190, 130}));
    ExpectNoOverlap(r.rects);
    s.constraint = GridLayoutSettings::Constraint::Flexible;
    // Three cells and two gaps take 190; a fourth would need 255, so index 3 wraps to x 0.
    const auto flexible = LayOutGrid(s, {200, 300}, 7);  // three 60-wide cells fit in 200
    EXPECT_FLOAT_EQ(flexible.rects[3].x, 0);
    ExpectNoOverlap(flexible.rects);
}

}  // namespace
}  // namespace engine::ui
