#pragma once

#include <string>
#include <string_view>

#include "platform/engine/ui/InputRules.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {

class Graphic;
class Text;

// A single-line text entry. Pressing it focuses it; typed text goes to the focused field;
// Enter or pressing elsewhere ends editing (onEndEdit). Setting the text from code applies
// the content type and the limit and fires onValueChanged when the text changes.
class InputField : public Selectable {
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    ContentType contentType = ContentType::Standard;
    std::size_t characterLimit = 0;  // code points; 0: none
    char32_t asteriskChar = U'*';
    engine::Ref<Text> textComponent;   // shows the text (masked for passwords)
    engine::Ref<Graphic> placeholder;  // shown while the text is empty

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    std::string DisplayedText() const { return ui::DisplayedText(contentType, text_, asteriskChar); }
    bool isFocused() const { return focused_; }

    // Focus through the current event system, as a tap on the field would.
    void ActivateInputField();
    void DeactivateInputField();

    unsigned HandledPointerEvents() const override { return kClick; }
    void Start() override { Refresh(); }

private:
    friend class EventSystem;
    void Type(std::string_view typed);
    void DeleteBackward();
    void BeginEdit() { focused_ = true; }
    void EndEdit();
    void Change(std::string next, bool notify);
    void Refresh();

    std::string text_;
    bool focused_ = false;
};

}  // namespace engine::ui
