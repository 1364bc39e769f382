#pragma once

// Chat lines as every game's table shows them, and Game_ChatItem, the bubble that shows one
// line over a player's avatar for six seconds. A line travels as a plain string; an emoji is
// "<sprite=N>" with N an index into the emoji set.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"

namespace ingame {

// The emoji set: the emoji panel's buttons and the inline sprites a chat label draws.
inline constexpr int kEmojiCount = 16;

// The string an emoji travels as.
std::string EmojiLine(int index);

// Shows a chat line, from the user or from another player, in a label: only the emoji set's
// <sprite=N> is markup; any other tag a sender typed shows literally, so nobody can restyle,
// resize or recolour a bubble. Every bubble of every game shows its lines through this.
void ShowChatLine(engine::ui::Text& label, const std::string& line);

// A bubble's opacity `t` seconds after its line was set: fades in over half a second, holds,
// fades out over the last half second of six; 0 afterwards.
float BubbleAlpha(float t);
inline constexpr float kBubbleSeconds = 6;

}  // namespace ingame

class Game_ChatItem : public engine::Component {
public:
    // The font sizes of a line with an emoji and of words alone.
    static constexpr float kEmojiFontSize = 50;
    static constexpr float kTextFontSize = 13;

    // Set in the scene.
    engine::Ref<engine::ui::Text> TXTPRO;
    engine::Ref<engine::ui::CanvasGroup> Canvas_Group;

    bool isTimer = false;
    float TimeCount = 0;

    void Update() override;
    // Shows the line and starts its cycle from the beginning.
    void SetProperties(const std::string& text);
};
