#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RichText.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// Something drawn in a widget's rect; the pointer can hit it when raycastTarget is set.
class Graphic : public engine::Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    const Canvas* canvas() const;
};

// A picture the renderer resolves: a texture by name and the part of it to draw. An empty
// texture name is no sprite.
struct Sprite {
    std::string texture;
    Rect rect;  // in texture pixels; empty: the whole texture
    Vec2 pivot{0.5f, 0.5f};

    bool IsSet() const { return !texture.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Where the sprite lands in the local rect: the whole rect, or with preserveAspect the
    // largest centred rect of the sprite's aspect.
    Rect DrawRect() const;
    Rect DrawRect(const Rect& local) const;  // given the local rect, where a caller has it
};

// A label. `text` may hold markup (see RichText.h) when richText is set; allowedTags limits
// which tags take effect and spriteCount which inline sprites exist (a chat line from another
// player keeps only the emoji set's sprites).
class Text : public Graphic {
public:
    // Measures runs at a font size within a wrapping width (0: no wrapping). The renderer
    // installs real font metrics; until then an estimate of the DejaVu metrics is used.
    using Measure = std::function<Vec2(const std::vector<TextRun>& runs, float fontSize, float wrapWidth)>;

    std::string text;
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 40;
    bool richText = true;
    unsigned allowedTags = kAllTags;
    int spriteCount = -1;  // -1: every index
    bool bold = false;
    bool italic = false;
    float lineSpacing = 1;

    const std::vector<TextRun>& Runs() const;
    // What a reader sees, without markup.
    std::string PlainText() const;
    // The font size drawn: fontSize, or with bestFit the largest size in [minSize, maxSize]
    // at which the text fits the rect.
    float DrawnFontSize() const;
    Vec2 PreferredSize() const;

    static void SetMeasure(Measure measure);
    static Vec2 MeasureRuns(const std::vector<TextRun>& runs, float fontSize, float wrapWidth);

private:
    mutable std::string parsedText_;
    mutable bool parsedRich_ = false;
    mutable unsigned parsedTags_ = 0;
    mutable int parsedSprites_ = -1;
    mutable bool parsed_ = false;
    mutable std::vector<TextRun> runs_;
};

// Fades and gates a subtree: alpha multiplies into every graphic below, interactable false
// makes every selectable below refuse clicks, blocksRaycasts false lets the pointer through.
class CanvasGroup : public engine::Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// The combined canvas groups of an object and its ancestors (up to one that ignores parents).
GroupState EffectiveGroup(const GameObject& object);
// The same from the parent's combined groups, for a walk down the tree.
GroupState EffectiveGroupUnder(const GameObject& object, const GroupState& parent);

// Clips the graphics below it to its rect, for drawing and for the pointer.
class RectMask : public engine::Component {};

}  // namespace engine::ui
