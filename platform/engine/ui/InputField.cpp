/*
 * Keeps the text of an input field and mirrors it into the label and placeholder. Every edit
 * builds a complete new string, filtered by AppendTyped where text is added, and passes it to
 * Change, the one place that stores it and notifies.
 */
#include "platform/engine/ui/InputField.h"

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Utf8.h"

namespace engine::ui {

void InputField::SetText(std::string_view text) { Change(AppendTyped(contentType, characterLimit, "", text), true); }

void InputField::SetTextWithoutNotify(std::string_view text) {
    Change(AppendTyped(contentType, characterLimit, "", text), false);
}

void InputField::Type(std::string_view typed) { Change(AppendTyped(contentType, characterLimit, text_, typed), true); }

void InputField::DeleteBackward() {
    std::string next = text_;
    utf8::PopBack(next);
    Change(std::move(next), true);
}

void InputField::Change(std::string next, bool notify) {
    const bool changed = next != text_;
    text_ = std::move(next);
    Refresh();
    // Invoked last, so a listener already finds the new text stored and the widgets refreshed.
    if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
    if (textComponent) {
        // Typed markup must appear as plain characters.
        textComponent->richText = false;
        textComponent->text = DisplayedText();
    }
    if (placeholder) placeholder->SetEnabled(text_.empty());
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the event, so a listener that ends editing again does not fire it twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (EventSystem::current && IsInteractable()) EventSystem::current->SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (EventSystem::current && EventSystem::current->focused() == this) EventSystem::current->SetFocus(nullptr);
}

}  // namespace engine::ui
