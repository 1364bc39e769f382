/*
 * Turns label markup into a flat list of styled runs in one pass from left to right. Parser
 * gathers characters in current_ and, at each tag it accepts, stores that run and starts another
 * in the style now in force. Bold and italic are nesting counters, while colour and size are
 * stacks. A refused tag changes no state, so its characters simply join the current run.
 */
#include "platform/engine/ui/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace engine::ui {
namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgba;
};

// Names must be lower case, because ParseColor lowers only the text it is given. Values are packed
// as red, green, blue, alpha from the high byte down.
constexpr std::array<NamedColor, 22> kNamedColors = {{
    {"aqua", 0x00ffffff},     {"black", 0x000000ff},  {"blue", 0x0000ffff},  {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},     {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},  {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff},   {"navy", 0x000080ff},   {"olive", 0x808000ff}, {"orange", 0xffa500ff},
    {"purple", 0x800080ff},   {"red", 0xff0000ff},    {"silver", 0xc0c0c0ff}, {"teal", 0x008080ff},
    {"white", 0xffffffff},    {"yellow", 0xffff00ff},
}};

Color FromRgba(std::uint32_t v) {
    return Color::Rgba8(static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                        static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v));
}

// The end pointer check refuses trailing characters: "12g4" parses up to the g and gives nullopt.
// Callers keep the length to 8 digits at most, which fits 32 bits.
std::optional<std::uint32_t> ParseHex(std::string_view digits) {
    std::uint32_t value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// The length check keeps a lone quote mark from counting as both the opening and the closing one.
std::string_view Unquoted(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

// "24" and "24px" both give 24; "0", "-3" and "24em" give nullopt, so their tag shows literally.
std::optional<float> ParseSize(std::string_view v) {
    if (v.ends_with("px")) v.remove_suffix(2);
    float value = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (v.empty() || ec != std::errc() || ptr != v.data() + v.size() || value <= 0) return std::nullopt;
    return value;
}

// Negative numbers are refused, which also keeps -1 free to mean "no sprite" in TextRun.
std::optional<int> ParseIndex(std::string_view v) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (v.empty() || ec != std::errc() || ptr != v.data() + v.size() || value < 0) return std::nullopt;
    return value;
}

// Style state while scanning: stacks so that a closing tag restores the enclosing style.
class Parser {
public:
    Parser(unsigned allowed, int spriteCount) : allowed_(allowed), spriteCount_(spriteCount) {}

    std::vector<TextRun> Run(std::string_view s) {
        std::size_t pos = 0;
        while (pos < s.size()) {
            const auto close = s[pos] == '<' ? s.find('>', pos) : std::string_view::npos;
            // When the tag is refused, only its '<' is taken as text and the scan goes on at the
            // next character, so a stray '<' right before a valid bold tag is shown and the tag
            // still applies.
            if (close != std::string_view::npos && Apply(s.substr(pos + 1, close - pos - 1))) {
                pos = close + 1;
                continue;
            }
            current_.text += s[pos++];
        }
        Flush();
        // The runs are moved out, so a Parser serves for one call.
        return std::move(runs_);
    }

private:
    bool Allowed(unsigned tag) const { return (allowed_ & tag) != 0; }

    // Applies one tag's content (between '<' and '>'); false when it is not a tag we show.
    bool Apply(std::string_view tag) {
        const auto eq = tag.find('=');
        const std::string_view name = tag.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : tag.substr(eq + 1);
        // Kept apart from value so that "color=" (an empty value) differs from "color" (none).
        const bool hasValue = eq != std::string_view::npos;
        if (name == "b" && !hasValue && Allowed(kTagBold)) return Change([this] { ++bold_; });
        // A closing tag with nothing open is refused and shows literally. Each style has its own
        // counter or stack, so tags may close in another order than they opened: closing bold
        // inside an open italic leaves the italic on.
        if (name == "/b" && !hasValue && bold_ > 0 && Allowed(kTagBold)) return Change([this] { --bold_; });
        if (name == "i" && !hasValue && Allowed(kTagItalic)) return Change([this] { ++italic_; });
        if (name == "/i" && !hasValue && italic_ > 0 && Allowed(kTagItalic)) return Change([this] { --italic_; });
        if (name == "color" && hasValue && Allowed(kTagColor)) {
            const auto c = ParseColor(Unquoted(value));
            // The value is checked before Change runs, so an unknown colour neither splits the run
            // nor pushes an entry.
            return c && Change([&] { colors_.push_back(*c); });
        }
        if (name == "/color" && !hasValue && !colors_.empty() && Allowed(kTagColor)) {
            return Change([this] { colors_.pop_back(); });
        }
        if (name == "size" && hasValue && Allowed(kTagSize)) {
            const auto sz = ParseSize(Unquoted(value));
            return sz && Change([&] { sizes_.push_back(*sz); });
        }
        if (name == "/size" && !hasValue && !sizes_.empty() && Allowed(kTagSize)) {
            return Change([this] { sizes_.pop_back(); });
        }
        if (name == "sprite" && hasValue && Allowed(kTagSprite)) {
            const auto index = ParseIndex(Unquoted(value));
            // A negative spriteCount_ means no upper limit. With a count of 4, index 3 is a sprite
            // and index 4 shows literally.
            if (!index || (spriteCount_ >= 0 && *index >= spriteCount_)) return false;
            Flush();
            TextRun sprite = Styled();
            sprite.sprite = *index;
            runs_.push_back(std::move(sprite));
            return true;
        }
        return false;
    }

    template <typename F>
    bool Change(F&& f) {
        // The gathered text must be stored before current_ is replaced below, or it would be lost.
        // Flush does nothing on empty text, so the restyling below is still needed when two tags
        // follow each other directly.
        Flush();
        f();
        current_ = Styled();
        return true;
    }

    // The innermost open colour and size win; with none open they stay unset and the label's own
    // apply.
    TextRun Styled() const {
        TextRun r;
        if (!colors_.empty()) r.color = colors_.back();
        if (!sizes_.empty()) r.size = sizes_.back();
        r.bold = bold_ > 0;
        r.italic = italic_ > 0;
        return r;
    }

    void Flush() {
        // Skipping empty text keeps a tag pair with nothing inside from leaving an empty run.
        if (current_.text.empty()) return;
        runs_.push_back(std::move(current_));
        current_ = Styled();
    }

    unsigned allowed_;
    int spriteCount_;
    std::vector<TextRun> runs_;
    TextRun current_;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    int bold_ = 0;
    int italic_ = 0;
};

}  // namespace

std::optional<Color> ParseColor(std::string_view text) {
    if (text.starts_with('#')) {
        const std::string_view digits = text.substr(1);
        if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
        const auto v = ParseHex(digits);
        if (!v) return std::nullopt;
        // Six digits get full alpha: "#ff8000" becomes 0xff8000ff.
        return FromRgba(digits.size() == 6 ? (*v << 8) | 0xff : *v);
    }
    for (const auto& named : kNamedColors) {
        if (named.name.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < text.size() && same; ++i) {
            // The cast matters because std::tolower is undefined for negative char values. The
            // length test above keeps the index within both strings.
            same = std::tolower(static_cast<unsigned char>(text[i])) == named.name[i];
        }
        if (same) return FromRgba(named.rgba);
    }
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view markup, unsigned allowedTags, int spriteCount) {
    return Parser(allowedTags, spriteCount).Run(markup);
}

std::string PlainText(const std::vector<TextRun>& runs) {
    std::string out;
    for (const auto& run : runs) out += run.text;
    return out;
}

std::string PlainText(std::string_view markup, unsigned allowedTags) {
    // No sprite count is passed, so an allowed sprite tag with any valid index is dropped from the
    // text.
    return PlainText(ParseRichText(markup, allowedTags));
}

}  // namespace engine::ui
