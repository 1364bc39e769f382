/*
 * Turns the state of images, labels and canvas groups into numbers for drawing and hit testing. A
 * label's size goes from its text through the cached runs to MeasureRuns, which calls the
 * installed measure or, while there is none, a built-in estimate. That measure is shared by all
 * labels, while parsed runs are kept per label. Group state is folded from the root down, each
 * object combining its own groups with its parent's result.
 */
#include "platform/engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Utf8.h"

namespace engine::ui {
namespace {

constexpr float kAdvance = 0.55f;  // average advance of a DejaVu Sans glyph, in ems
constexpr float kLineHeight = 1.2f;

// The estimate used until the renderer installs real font metrics.
Vec2 EstimateRuns(const std::vector<TextRun>& runs, float fontSize, float wrapWidth) {
    float width = 0;
    float line = 0;
    float lineHeight = fontSize * kLineHeight;
    float height = 0;
    auto breakLine = [&] {
        width = std::max(width, line);
        height += lineHeight;
        line = 0;
        lineHeight = fontSize * kLineHeight;
    };
    auto place = [&](float advance, float size) {
        // Breaks fall between any two glyphs, not at words. The line > 0 test lets a glyph wider
        // than the wrap width stand alone on its line, with no empty line added before it.
        if (wrapWidth > 0 && line > 0 && line + advance > wrapWidth) breakLine();
        line += advance;
        lineHeight = std::max(lineHeight, size * kLineHeight);
    };
    for (const auto& run : runs) {
        const float size = run.size.value_or(fontSize);
        if (run.IsSprite()) {
            place(size, size);
            continue;
        }
        for (std::size_t pos = 0; pos < run.text.size();) {
            if (utf8::Next(run.text, pos) == U'\n') {
                breakLine();
                continue;
            }
            place(size * kAdvance * (run.bold ? 1.08f : 1.0f), size);
        }
    }
    // Closes the last line, so empty text still measures one line high. At size 20, "ab", a line
    // break and "c" give a width of 22 (2 * 11) and a height of 48 (2 * 24).
    breakLine();
    return {width, height};
}

Text::Measure& MeasureHook() {
    static Text::Measure measure;  // installed once by the renderer
    return measure;
}

}  // namespace

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

const Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect Image::DrawRect() const {
    const RectTransform* rt = rectTransform();
    return DrawRect(rt ? rt->rect() : Rect{});
}

Rect Image::DrawRect(const Rect& r) const {
    if (!preserveAspect || !sprite.IsSet() || sprite.rect.width <= 0 || sprite.rect.height <= 0 || r.height <= 0) {
        return r;
    }
    const float spriteAspect = sprite.rect.width / sprite.rect.height;
    const float rectAspect = r.width / r.height;
    // The relatively wider shape decides which side is filled: a 200x100 sprite in a 100x100 rect
    // becomes 100x50, moved up by 25 to stay centred.
    Vec2 size = spriteAspect > rectAspect ? Vec2{r.width, r.width / spriteAspect} : Vec2{r.height * spriteAspect, r.height};
    return {r.x + (r.width - size.x) / 2, r.y + (r.height - size.y) / 2, size.x, size.y};
}

const std::vector<TextRun>& Text::Runs() const {
    if (!parsed_ || parsedText_ != text || parsedRich_ != richText || parsedTags_ != allowedTags ||
        parsedSprites_ != spriteCount) {
        // With richText off no tag is allowed. The result lives in runs_, so a reference handed
        // out earlier sees the new runs after a reparse.
        runs_ = ParseRichText(text, richText ? allowedTags : 0u, spriteCount);
        for (auto& run : runs_) {
            run.bold = run.bold || bold;
            run.italic = run.italic || italic;
        }
        parsedText_ = text;
        parsedRich_ = richText;
        parsedTags_ = allowedTags;
        parsedSprites_ = spriteCount;
        parsed_ = true;
    }
    return runs_;
}

std::string Text::PlainText() const { return ui::PlainText(Runs()); }

void Text::SetMeasure(Measure measure) { MeasureHook() = std::move(measure); }

Vec2 Text::MeasureRuns(const std::vector<TextRun>& runs, float size, float wrapWidth) {
    return MeasureHook() ? MeasureHook()(runs, size, wrapWidth) : EstimateRuns(runs, size, wrapWidth);
}

float Text::DrawnFontSize() const {
    const RectTransform* rt = rectTransform();
    if (!bestFit || !rt) return fontSize;
    const Vec2 box = rt->size();
    float lo = std::floor(minSize);
    float hi = std::floor(maxSize);
    while (lo < hi) {
        // Binary search over whole sizes, which relies on larger text never needing less room.
        // Rounding mid up makes lo = mid always advance: from 10 and 40 it tries 25, then 33 if
        // that fits. If nothing fits, the floored minSize is returned.
        const float mid = std::floor((lo + hi + 1) / 2);
        const Vec2 need = MeasureRuns(Runs(), mid, wrap ? box.x : 0);
        if (need.x <= box.x + 0.01f && need.y <= box.y + 0.01f) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

Vec2 Text::PreferredSize() const { return MeasureRuns(Runs(), fontSize, 0); }

GroupState EffectiveGroup(const GameObject& object) {
    const GameObject* parent = object.parent();
    return EffectiveGroupUnder(object, parent ? EffectiveGroup(*parent) : GroupState{});
}

GroupState EffectiveGroupUnder(const GameObject& object, const GroupState& parent) {
    GroupState state;
    bool stop = false;
    for (const CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        state.alpha *= g->alpha;
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        // One group that ignores its parents cuts off the ancestors for the whole object, but its
        // sibling groups still count. Under a parent alpha of 0.5, an own alpha of 0.5 gives 0.25,
        // or 0.5 when cut off.
        stop = stop || g->ignoreParentGroups;
    }
    if (!stop) {
        state.alpha *= parent.alpha;
        state.interactable = state.interactable && parent.interactable;
        state.blocksRaycasts = state.blocksRaycasts && parent.blocksRaycasts;
    }
    return state;
}

}  // namespace engine::ui
