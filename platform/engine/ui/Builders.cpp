#include "platform/engine/ui/Builders.h"

namespace engine::ui {
namespace {

RectTransform& Rt(GameObject& o) {
    RectTransform* rt = o.GetComponent<RectTransform>();
    return rt ? *rt : o.AddComponent<RectTransform>();
}

}  // namespace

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
    Rt(o);
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.referenceResolution = referenceResolution;
    canvas.sortingOrder = sortingOrder;
    return o;
}

GameObject& CreatePanel(GameObject& parent, const std::string& name, const Box& box) {
    GameObject& o = parent.CreateChild(name);
    Place(o, box);
    return o;
}

GameObject& CreateImage(GameObject& parent, const std::string& name, const Box& box, Color color) {
    GameObject& o = CreatePanel(parent, name, box);
    o.AddComponent<Image>().color = color;
    return o;
}

GameObject& CreateText(GameObject& parent, const std::string& name, const Box& box, std::string text, float fontSize) {
    GameObject& o = CreatePanel(parent, name, box);
    Text& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.raycastTarget = false;  // labels never catch the pointer from their widget
    return o;
}

GameObject& CreateButton(GameObject& parent, const std::string& name, const Box& box, std::string label) {
    GameObject& o = CreateImage(parent, name, box);
    o.AddComponent<Button>();
    CreateText(o, "Text", Fill(), std::move(label)).GetComponent<Text>()->alignment = TextAnchor::MiddleCenter;
    return o;
}

GameObject& CreateToggle(GameObject& parent, const std::string& name, const Box& box, bool isOn) {
    GameObject& o = CreateImage(parent, name, box);
    Toggle& toggle = o.AddComponent<Toggle>();
    GameObject& mark = CreateImage(o, "Checkmark", Fill(4), Color::Black());
    mark.GetComponent<Image>()->raycastTarget = false;
    toggle.graphic = mark.GetComponent<Image>();
    toggle.SetIsOnWithoutNotify(isOn);
    return o;
}

GameObject& CreateInputField(GameObject& parent, const std::string& name, const Box& box, ContentType type,
                             std::string placeholder) {
    GameObject& o = CreateImage(parent, name, box);
    InputField& field = o.AddComponent<InputField>();
    field.contentType = type;
    field.textComponent = CreateText(o, "Text", Fill(4)).GetComponent<Text>();
    field.placeholder = CreateText(o, "Placeholder", Fill(4), std::move(placeholder)).GetComponent<Text>();
    field.SetTextWithoutNotify("");
    return o;
}

}  // namespace engine::ui
