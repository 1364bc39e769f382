/*
 * Assembles widgets in layers: a placed rect, then a graphic on it, then the control and its child
 * labels or marks. The plain panel is the base of the image and text builders, and the image
 * builder is the base of the button, toggle and input field. Each builder returns the outermost
 * object, so callers can adjust it or hang children on it. The control's background image is left
 * to catch the pointer, while the parts laid over it have that switched off.
 */
#include "platform/engine/ui/Builders.h"

namespace engine::ui {
namespace {

// Reuses a RectTransform that is already there, so placing an object again moves it rather than
// adding a second one.
RectTransform& Rt(GameObject& o) {
    RectTransform* rt = o.GetComponent<RectTransform>();
    return rt ? *rt : o.AddComponent<RectTransform>();
}

}  // namespace

// Writes all five placement fields, so nothing of an earlier placement remains.
RectTransform& Place(GameObject& object, const Box& box) {
    RectTransform& rt = Rt(object);
    rt.anchorMin = box.anchorMin;
    rt.anchorMax = box.anchorMax;
    rt.pivot = box.pivot;
    rt.anchoredPosition = box.position;
    rt.sizeDelta = box.size;
    return rt;
}

GameObject& CreateCanvas(const std::string& name, Vec2 referenceResolution, int sortingOrder) {
    GameObject& o = GameObject::Create(name);
    // Canvas lays out its tree only when its own object has a RectTransform.
    Rt(o);
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.referenceResolution = referenceResolution;
    canvas.sortingOrder = sortingOrder;
    return o;
}

GameObject& MakePassThroughPanel(GameObject& parent, const std::string& name, const Box& box) {
    GameObject& o = parent.CreateChild(name);
    Place(o, box);
    return o;
}

// Blocks simply because the image's raycastTarget is left on; the colour plays no part in it.
GameObject& MakeBlockingPanel(GameObject& parent, const std::string& name, const Box& box, Color color) {
    return CreateImage(parent, name, box, color);
}

GameObject& CreateImage(GameObject& parent, const std::string& name, const Box& box, Color color) {
    GameObject& o = MakePassThroughPanel(parent, name, box);
    o.AddComponent<Image>().color = color;
    return o;
}

GameObject& CreateText(GameObject& parent, const std::string& name, const Box& box, std::string text, float fontSize) {
    GameObject& o = MakePassThroughPanel(parent, name, box);
    Text& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = Theme::Current().text;
    t.raycastTarget = false;  // labels never catch the pointer from their widget
    return o;
}

GameObject& CreateButton(GameObject& parent, const std::string& name, const Box& box, std::string label) {
    const Theme& theme = Theme::Current();
    GameObject& o = CreateImage(parent, name, box, theme.button);
    o.AddComponent<Button>();
    // The dereference relies on CreateText having just added the Text. The label fills the button,
    // and the settings below replace the defaults CreateText gave it.
    Text& text = *CreateText(o, "Text", Fill(), std::move(label), theme.buttonLabel.size).GetComponent<Text>();
    text.alignment = TextAnchor::MiddleCenter;
    text.bold = theme.buttonLabel.bold;
    text.color = theme.buttonText;
    return o;
}

GameObject& CreateToggle(GameObject& parent, const std::string& name, const Box& box, bool isOn) {
    GameObject& o = CreateImage(parent, name, box, Theme::Current().field);
    Toggle& toggle = o.AddComponent<Toggle>();
    GameObject& mark = CreateImage(o, "Checkmark", Fill(4), Theme::Current().checkmark);
    // The mark lies over the toggle's image and would otherwise take the clicks meant for it.
    mark.GetComponent<Image>()->raycastTarget = false;
    // Linked before the starting state is set, so the toggle already has its mark when isOn is
    // applied.
    toggle.graphic = mark.GetComponent<Image>();
    toggle.SetIsOnWithoutNotify(isOn);
    return o;
}

GameObject& CreateInputField(GameObject& parent, const std::string& name, const Box& box, ContentType type,
                             std::string placeholder) {
    const Theme& theme = Theme::Current();
    GameObject& o = CreateImage(parent, name, box, theme.field);
    InputField& field = o.AddComponent<InputField>();
    field.contentType = type;
    // Both labels share the same inset rect, so the placeholder sits exactly where typed text
    // appears. Fill(4) has a size of (-8, -8), which is 4 units off each side.
    const auto label = [&](const char* child, std::string text, Color color) {
        Text& t = *CreateText(o, child, Fill(4), std::move(text), theme.fieldLabel.size).GetComponent<Text>();
        t.alignment = TextAnchor::MiddleLeft;
        t.color = color;
        return &t;
    };
    field.textComponent = label("Text", {}, theme.fieldText);
    field.placeholder = label("Placeholder", std::move(placeholder), theme.placeholder);
    // Set last, once both labels are linked to the field.
    field.SetTextWithoutNotify("");
    return o;
}

}  // namespace engine::ui
