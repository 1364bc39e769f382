/*
 * Turns taps and typed text in the chat panels into plain strings and passes them to the frame of
 * the running game. Both panels attach their listeners in Start and end in the same HandOver, so
 * template lines, free text and emoji travel one path.
 */
#include "match/ingame/Game_ChatControllers.h"

#include "core/Global.h"
#include "match/ingame/ChatLine.h"
#include "match/ingame/InGameFrame.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"

namespace ui = engine::ui;

namespace {
// The frame is looked up from the panel at each send; when there is none, the message is dropped.
void HandOver(const engine::Component& panel, const std::string& message) {
    if (InGameFrame* frame = InGameFrame::Of(panel)) frame->Send_Message(message);
}
}  // namespace

void Game_ChatNormalController::Start() {
    if (Panel_Content_Templete) {
        auto children = Panel_Content_Templete->Children();
        // Clears whatever the scene placed in the container, so that it ends up holding just the
        // template lines.
        for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Destroy(*it);
        for (const std::string& line : Global::TempleteChatItems) {
            auto& item = engine::Instantiate(Prefab_ChatItem_Templete, Panel_Content_Templete.get());
            if (engine::GameObject* label = item.GetChild(0))
                if (auto* text = label->GetComponent<ui::Text>()) text->text = line;
            // The listener captures its own copy of the line, so later changes to the global list
            // do not alter what this button sends.
            if (auto* button = item.GetComponent<ui::Button>())
                button->onClick.AddListener(ui::OwnedBy(*this), [this, line] { Send_Message(line); });
        }
        if (auto* rect = Panel_Content_Templete->GetComponent<ui::RectTransform>()) ui::RebuildLayouts(*rect);
    }
    if (TXT_Input_Message) TXT_Input_Message->SetText("");
}

void Game_ChatNormalController::Click_Send() {
    if (!TXT_Input_Message) return;
    const std::string text = TXT_Input_Message->text();
    // Only a truly empty field is refused; spaces are not trimmed and count as text.
    if (text.empty()) return;
    Send_Message(text);
    TXT_Input_Message->SetText("");
}

void Game_ChatNormalController::Click_TempleteItem(const std::string& itemstr) { Send_Message(itemstr); }

void Game_ChatNormalController::Send_Message(const std::string& message) { HandOver(*this, message); }

void Game_ChatEmojiController::Start() {
    if (!Panel_Content_Emoji) return;
    int index = 0;
    for (engine::GameObject* child : Panel_Content_Emoji->Children()) {
        if (auto* button = child->GetComponent<ui::Button>())
            button->onClick.AddListener(ui::OwnedBy(*this), [this, index] { Click_Emoji(index); });
        // Counts children without a button too, which keeps index equal to position: if child 2
        // has no button, child 3 still sends "<sprite=3>".
        ++index;
    }
}

void Game_ChatEmojiController::Click_Emoji(int index) { Send_Message(ingame::EmojiLine(index)); }

void Game_ChatEmojiController::Send_Message(const std::string& message) { HandOver(*this, message); }
