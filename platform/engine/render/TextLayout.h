#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/Geometry.h"
#include "platform/engine/ui/RichText.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::render {

// The DejaVu fonts through SDL_ttf, opened once per pixel size and style for the process.
class Fonts {
public:
    static constexpr const char* kDefaultDirectory = "/usr/share/fonts/truetype/dejavu";

    // False (and one log line) when SDL_ttf or the regular font cannot be opened.
    static bool Ready();
    static void SetDirectory(const std::string& directory);
    static TTF_Font* Get(int pixels, bool bold, bool italic);
    // Gives the widget layer real text metrics (ui::Text::SetMeasure).
    static void InstallMeasure();
};

// One stretch of a laid-out line in one style, or one inline sprite.
struct TextPiece {
    std::string text;
    int sprite = -1;
    int pixels = 0;
    bool bold = false;
    bool italic = false;
    std::optional<ui::Color> color;
    float x = 0;       // from the line's left
    float width = 0;
    float ascent = 0;  // baseline below the piece's top
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;
    float height = 0;
    float ascent = 0;
};

struct TextBlock {
    std::vector<TextLine> lines;
    ui::Vec2 size;
};

// Lays runs out in lines, breaking at spaces to stay within wrapWidth (0: only at line
// breaks); a word wider than the width gets a line of its own. Sizes (the label's and the
// runs' own) are multiplied by `scale`, so the same call measures in canvas units and lays
// out in screen pixels.
TextBlock LayOutText(const std::vector<ui::TextRun>& runs, float fontSize, float wrapWidth, float scale = 1);

}  // namespace engine::render
