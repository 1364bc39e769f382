/*
 * Breaks styled text runs into lines of positioned pieces and measures them with fonts opened
 * through SDL_ttf. LayOutText feeds words and inline sprites to a Builder, which wraps, joins
 * neighbours of one style and adds up the block's size. Fonts keeps the opened fonts and the
 * measured sizes in one process-wide state; Ready has to run first, because Get returns null until
 * SDL_ttf is initialised. Without a font, layout goes on with estimated heights and zero text
 * widths.
 */
#include "platform/engine/render/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/ui/Graphic.h"

namespace engine::render {
namespace {

// Upper bound of a font's pixel size, whatever the label's size and scale multiply to.
constexpr int kMaxPixels = 512;
constexpr std::size_t kMeasureCacheLimit = 8192;

// Opened fonts: process state of the platform.
struct FontState {
    std::string directory = Fonts::kDefaultDirectory;
    bool initialised = false;
    // Set once opening fails, so Ready answers false at once until SetDirectory clears it.
    bool failed = false;
    // Keyed by pixels, bold, italic. A null value records a font that could not be opened.
    std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts;
    std::unordered_map<std::string, ui::Vec2> measured;
};

// Never destroyed: labels may still be measured while the engine's objects are torn down
// at exit; the process's end closes the font files.
FontState& State() {
    static FontState* state = new FontState;
    return *state;
}

std::string FontPath(bool bold) { return State().directory + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf"); }

// A missing font, empty text or failed measurement counts as width 0.
float TextWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

// The line being filled and the block so far. x is where the next piece starts in the current
// line; wrap is in the same scaled pixels, with 0 for no wrapping.
struct Builder {
    float wrap = 0;
    TextBlock block;
    TextLine line;
    float x = 0;

    // Closes the current line and starts a new one. The two arguments give a line without pieces
    // its height, so blank lines still take up space.
    void EndLine(float emptyHeight, float emptyAscent) {
        if (line.pieces.empty()) {
            line.height = std::max(line.height, emptyHeight);
            line.ascent = std::max(line.ascent, emptyAscent);
        }
        line.width = x;
        // Trailing spaces do not count towards a line's width.
        if (!line.pieces.empty() && line.pieces.back().sprite < 0) {
            TextPiece& last = line.pieces.back();
            std::string trimmed = last.text;
            while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
            if (trimmed.size() != last.text.size()) {
                TTF_Font* font = Fonts::Get(last.pixels, last.bold, last.italic);
                line.width = last.x + TextWidth(font, trimmed);
            }
        }
        block.size.x = std::max(block.size.x, line.width);
        block.size.y += line.height;
        block.lines.push_back(std::move(line));
        line = TextLine{};
        x = 0;
    }

    // Places a word (with its trailing spaces); joins it to the previous piece when the style is the same.
    void Place(TextPiece piece, float visibleWidth, float height, TTF_Font* font) {
        // Only the visible part must fit, so trailing spaces may hang over the edge. With wrap
        // 100, x 60 and a word 38 wide plus a space of 5, the word stays (98) and x becomes 103,
        // which pushes the next word down. An empty line never wraps, so an overlong word cannot
        // cause endless breaks. The 0.01 absorbs float rounding when a measured width returns as
        // the wrap width.
        if (wrap > 0 && !line.pieces.empty() && x + visibleWidth > wrap + 0.01f) EndLine(0, 0);
        // Comes after the possible break, so the height counts for the line the piece lands on.
        line.height = std::max(line.height, height);
        line.ascent = std::max(line.ascent, piece.ascent);
        if (!line.pieces.empty()) {
            TextPiece& last = line.pieces.back();
            if (piece.sprite < 0 && last.sprite < 0 && last.pixels == piece.pixels && last.bold == piece.bold &&
                last.italic == piece.italic && last.color == piece.color) {
                last.text += piece.text;
                // The joined text is measured as a whole, since kerning can make it differ from
                // the sum of its parts.
                last.width = TextWidth(font, last.text);
                x = last.x + last.width;
                return;
            }
        }
        piece.x = x;
        x += piece.width;
        line.pieces.push_back(std::move(piece));
    }
};

int PixelsOf(float size, float scale) { return std::clamp(static_cast<int>(std::lround(size * scale)), 1, kMaxPixels); }

// Cuts a run into words, each carrying the spaces after it, and hands them to Builder::Place. "ab
// cd" becomes "ab  " and "cd"; spaces at the start of a run form a piece of visible width 0.
void PlaceRunText(Builder& b, const ui::TextRun& run, int px) {
    TTF_Font* font = Fonts::Get(px, run.bold, run.italic);
    const float height = font ? static_cast<float>(TTF_FontLineSkip(font)) : px * 1.2f;
    const float ascent = font ? static_cast<float>(TTF_FontAscent(font)) : px * 0.9f;
    std::size_t pos = 0;
    while (pos < run.text.size()) {
        if (run.text[pos] == '\n') {
            // A line that already has pieces ignores EndLine's arguments, so the height of the run
            // holding the break is applied here.
            b.line.height = std::max(b.line.height, height);
            b.line.ascent = std::max(b.line.ascent, ascent);
            b.EndLine(height, ascent);
            ++pos;
            continue;
        }
        std::size_t end = run.text.find_first_of(" \n", pos);
        if (end == std::string::npos) end = run.text.size();
        const std::size_t wordEnd = end;
        while (end < run.text.size() && run.text[end] == ' ') ++end;
        TextPiece piece;
        piece.text = run.text.substr(pos, end - pos);
        piece.pixels = px;
        piece.bold = run.bold;
        piece.italic = run.italic;
        piece.color = run.color;
        piece.width = TextWidth(font, piece.text);
        piece.ascent = ascent;
        b.Place(std::move(piece), TextWidth(font, run.text.substr(pos, wordEnd - pos)), height, font);
        pos = end;
    }
}

// Control characters separate the runs and their texts, which keeps the same letters split
// differently across runs apart. A run without a size of its own is written as size 0.
std::string MeasureKey(const std::vector<ui::TextRun>& runs, float fontSize, float wrapWidth) {
    std::string key = std::to_string(fontSize) + '|' + std::to_string(wrapWidth);
    for (const auto& r : runs) {
        key += '\x1f';
        key += std::to_string(r.sprite) + (r.bold ? "b" : "") + (r.italic ? "i" : "") + std::to_string(r.size.value_or(0));
        key += '\x1e';
        key += r.text;
    }
    return key;
}

}  // namespace

bool Fonts::Ready() {
    FontState& s = State();
    if (s.failed) return false;
    if (!s.initialised) {
        if (TTF_Init() != 0) {
            s.failed = true;
            Log::Error(std::string("render: SDL_ttf: ") + TTF_GetError());
            return false;
        }
        s.initialised = true;
    }
    // Opening the regular face at one size shows that the directory is usable; the font stays in
    // the cache.
    if (!Get(16, false, false)) {
        s.failed = true;
        Log::Error("render: cannot open " + FontPath(false));
        return false;
    }
    return true;
}

// Closes the opened fonts, so pointers from earlier Get calls become invalid. Measured sizes go
// too, as they depend on the old faces. SDL_ttf itself stays initialised.
void Fonts::SetDirectory(const std::string& directory) {
    FontState& s = State();
    for (auto& [key, font] : s.fonts) TTF_CloseFont(font);
    s.fonts.clear();
    s.measured.clear();
    s.directory = directory;
    s.failed = false;
}

// The cache owns the font; callers must not close it. Italic has no file of its own and is applied
// as a style.
TTF_Font* Fonts::Get(int pixels, bool bold, bool italic) {
    FontState& s = State();
    if (!s.initialised) return nullptr;
    const auto key = std::make_tuple(pixels, bold, italic);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(FontPath(bold).c_str(), pixels);
    int style = italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL;
    if (!font && bold) {
        // No bold face: the regular one emboldened.
        font = TTF_OpenFont(FontPath(false).c_str(), pixels);
        style |= TTF_STYLE_BOLD;
    }
    if (font && style != TTF_STYLE_NORMAL) TTF_SetFontStyle(font, style);
    // Failures are stored as well, so a missing file is not tried again on every call.
    s.fonts[key] = font;
    return font;
}

void Fonts::InstallMeasure() {
    ui::Text::SetMeasure([](const std::vector<ui::TextRun>& runs, float fontSize, float wrapWidth) {
        auto& cache = State().measured;
        std::string key = MeasureKey(runs, fontSize, wrapWidth);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        // The whole cache is emptied rather than single entries, which needs no record of use;
        // sizes are simply measured again.
        if (cache.size() > kMeasureCacheLimit) cache.clear();
        const ui::Vec2 size = LayOutText(runs, fontSize, wrapWidth).size;
        cache.emplace(std::move(key), size);
        return size;
    });
}

TextBlock LayOutText(const std::vector<ui::TextRun>& runs, float fontSize, float wrapWidth, float scale) {
    Builder b;
    // The wrap width is scaled like the font sizes, so lines break at about the same words at any
    // scale.
    b.wrap = wrapWidth * scale;
    const int basePx = PixelsOf(fontSize, scale);
    TTF_Font* base = Fonts::Get(basePx, false, false);
    const float baseHeight = base ? static_cast<float>(TTF_FontLineSkip(base)) : basePx * 1.2f;
    const float baseAscent = base ? static_cast<float>(TTF_FontAscent(base)) : basePx * 0.9f;
    for (const ui::TextRun& run : runs) {
        const int px = PixelsOf(run.size.value_or(fontSize), scale);
        if (run.IsSprite()) {
            TextPiece piece;
            piece.sprite = run.sprite;
            // A sprite is a square of the font size with a little extra line height: at 20 pixels
            // it is 20 wide, has its baseline 17 below the top and asks for a line of 22.
            piece.pixels = px;
            piece.width = static_cast<float>(px);
            piece.ascent = px * 0.85f;
            b.Place(std::move(piece), static_cast<float>(px), static_cast<float>(px) * 1.1f, nullptr);
            continue;
        }
        PlaceRunText(b, run, px);
    }
    // Closes the last line. Empty input therefore still gives one line of the label's own height,
    // and text ending in a line break gets a blank line after it.
    b.EndLine(baseHeight, baseAscent);
    return b.block;
}

}  // namespace engine::render
