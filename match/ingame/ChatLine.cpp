/*
 * Formats chat lines and runs the life of a bubble. SetProperties puts the line in the label and
 * restarts the clock, then Update moves the clock on each frame, sets the opacity from it and
 * finally hides the label.
 */
#include "match/ingame/ChatLine.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"

namespace ingame {

std::string EmojiLine(int index) { return "<sprite=" + std::to_string(index) + ">"; }

void ShowChatLine(engine::ui::Text& label, const std::string& line) {
    label.richText = true;
    label.allowedTags = engine::ui::kTagSprite;
    label.spriteCount = kEmojiCount;
    label.text = line;
}

// Both ramps have slope 2 and meet the plateau at 1: t = 0.25 gives 0.5, t = 3 gives 1, and t =
// 5.75 gives (6 - 5.75) * 2 = 0.5.
float BubbleAlpha(float t) {
    if (t < 0.5f) return 2 * t;
    if (t < 5.5f) return 1;
    if (t < kBubbleSeconds) return (kBubbleSeconds - t) * 2;
    return 0;
}

}  // namespace ingame

void Game_ChatItem::Update() {
    if (!isTimer) return;
    TimeCount += engine::Time::deltaTime();
    if (TimeCount < ingame::kBubbleSeconds) {
        if (Canvas_Group) Canvas_Group->alpha = ingame::BubbleAlpha(TimeCount);
        return;
    }
    isTimer = false;
    TimeCount = 0;
    if (Canvas_Group) Canvas_Group->alpha = 0;
    if (TXTPRO) TXTPRO->gameObject().SetActive(false);
}

void Game_ChatItem::SetProperties(const std::string& text) {
    if (!TXTPRO) return;
    TXTPRO->gameObject().SetActive(true);
    TXTPRO->fontSize = text.find("<sprite") != std::string::npos ? kEmojiFontSize : kTextFontSize;
    ingame::ShowChatLine(*TXTPRO, text);
    TimeCount = 0;
    isTimer = true;
    // Starts invisible, so a line that replaces a visible one fades in from zero as well.
    if (Canvas_Group) Canvas_Group->alpha = 0;
    // The bubble fits its text again.
    engine::ui::RebuildLayouts(*gameObject().GetComponent<engine::ui::RectTransform>());
}
