#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ui/Color.h"

// The markup subset text labels understand: <color=name|#RRGGBB|#RRGGBBAA>...</color>,
// <b>...</b>, <i>...</i>, <size=N>...</size> and the inline emoji <sprite=N>. Anything else,
// and any tag the label does not allow, shows literally.
namespace engine::ui {

enum RichTag : unsigned {
    kTagColor = 1u << 0,
    kTagBold = 1u << 1,
    kTagItalic = 1u << 2,
    kTagSize = 1u << 3,
    kTagSprite = 1u << 4,
    kAllTags = kTagColor | kTagBold | kTagItalic | kTagSize | kTagSprite,
};

// One stretch of text in one style, or one inline sprite (sprite >= 0, text empty).
struct TextRun {
    std::string text;
    std::optional<Color> color;  // none: the label's own colour
    bool bold = false;
    bool italic = false;
    std::optional<float> size;  // none: the label's own font size
    int sprite = -1;

    bool IsSprite() const { return sprite >= 0; }
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// With a sprite count, only <sprite=N> for N below it is an emoji; a larger N shows literally.
std::vector<TextRun> ParseRichText(std::string_view markup, unsigned allowedTags = kAllTags, int spriteCount = -1);

// The text a reader sees, without markup; sprites contribute nothing.
std::string PlainText(const std::vector<TextRun>& runs);
std::string PlainText(std::string_view markup, unsigned allowedTags = kAllTags);

}  // namespace engine::ui
