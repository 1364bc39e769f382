/*
 * Checks how marked-up text is split into runs that carry colour, size, bold, italic or a sprite.
 * ParseRichText yields the runs and PlainText joins their text again. Markup that is unknown,
 * malformed, not allowed or out of range is kept as visible text, so nothing a user typed
 * disappears.
 */
#include <gtest/gtest.h>

#include "platform/engine/ui/RichText.h"

namespace engine::ui {
namespace {

const Color kRed = Color::Rgba8(255, 0, 0);
const Color kYellow = Color::Rgba8(255, 255, 0);

TEST(RichText, ColourEndsAtItsClosingTag) {
    const auto runs = ParseRichText("a<color=red>b</color>c");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_FALSE(runs[0].color);
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_EQ(runs[1].color, kRed);
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_FALSE(runs[2].color);
}

TEST(RichText, NestedColoursRestoreTheOuterOne) {
    // Closing the inner colour goes back to red rather than to no colour. The last two hex digits
    // are the alpha.
    const auto runs = ParseRichText("<color=red>x<color=#00FF0080>y</color>z</color>w");
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].color, Color::Rgba8(0, 255, 0, 0x80));
    EXPECT_EQ(runs[2].text, "z");
    EXPECT_EQ(runs[2].color, kRed);
    EXPECT_FALSE(runs[3].color);
}

TEST(RichText, SpritesAreRunsOfTheirOwn) {
    const auto runs = ParseRichText("hi <sprite=12> there<sprite=0>");
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "hi ");
    EXPECT_EQ(runs[1].sprite, 12);
    EXPECT_TRUE(runs[1].text.empty());
    EXPECT_EQ(runs[2].text, " there");
    EXPECT_EQ(runs[3].sprite, 0);
    // A sprite adds no text, so the spaces on both sides of it end up next to each other.
    EXPECT_EQ(PlainText(runs), "hi  there");
}

TEST(RichText, StylesCombine) {
    // Styles add up from the outside in: the third run is bold, italic and size 50, and the fourth
    // has none of them.
    const auto runs = ParseRichText("<b>B<i>BI<size=50>big</size></i></b>n");
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FALSE(runs[0].italic);
    EXPECT_TRUE(runs[1].bold && runs[1].italic);
    EXPECT_EQ(runs[2].size, 50.0f);
    EXPECT_FALSE(runs[3].bold || runs[3].italic || runs[3].size);
}

TEST(RichText, UnknownOrMalformedTagsShowLiterally) {
    const char* literal[] = {
        "<u>x</u>", "<color=nope>x", "<sprite=abc>", "<sprite=-1>", "a < b > c", "</b>x", "<size=>x", "<color=#12345>x", "<b",
        "</color>",
    };
    for (const char* text : literal) EXPECT_EQ(PlainText(text), text) << text;
    // The outer brackets stay literal while the valid tag directly inside them is still parsed.
    EXPECT_EQ(PlainText("<<b>x</b>>"), "<x>");
}

TEST(RichText, UnclosedTagRunsToTheEnd) {
    const auto runs = ParseRichText("\n<color=yellow>- Take 4 seeds home");
    // The newline before the tag forms the first run, and the coloured rest forms the second.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].color, kYellow);
}

TEST(RichText, DisallowedTagsStayText) {
    // The second argument is the set of allowed tags. Refused colour tags join the text around
    // them, which leaves one text run and one sprite run.
    const auto runs = ParseRichText("<color=red>x</color><sprite=3>", kTagSprite);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "<color=red>x</color>");
    EXPECT_FALSE(runs[0].color);
    EXPECT_EQ(runs[1].sprite, 3);
}

TEST(RichText, SpritesBeyondTheCountStayText) {
    // The third argument is a count, so 4 admits indices 0 to 3 and refuses 4.
    const auto runs = ParseRichText("<sprite=4><sprite=3>", kTagSprite, 4);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "<sprite=4>");
    EXPECT_EQ(runs[1].sprite, 3);
}

TEST(RichText, NamedAndHexColours) {
    EXPECT_EQ(ParseColor("blue"), Color::Rgba8(0, 0, 255));
    // Colour names match regardless of case, and a tag's value may also be quoted, as the last
    // check shows.
    EXPECT_EQ(ParseColor("Red"), kRed);
    EXPECT_EQ(ParseColor("#FF000080"), Color::Rgba8(255, 0, 0, 128));
    EXPECT_FALSE(ParseColor("#GG0000"));
    EXPECT_EQ(ParseRichText("<color=\"red\">q</color>")[0].color, kRed);
}

}  // namespace
}  // namespace engine::ui
