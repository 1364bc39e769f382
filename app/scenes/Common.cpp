#include "app/scenes/SceneBuilders.h"

namespace ui = engine::ui;

namespace app::scenes {

namespace {
constexpr ui::Color kBackground = ui::Color::Rgba8(18, 74, 52);
constexpr ui::Color kDialog = ui::Color::Rgba8(10, 40, 28, 235);
constexpr ui::Color kButton = ui::Color::Rgba8(240, 180, 40);
constexpr ui::Color kField = ui::Color::Rgba8(250, 250, 250);
}  // namespace

engine::GameObject& ScreenCanvas(const std::string& name) {
    auto& canvas = ui::CreateCanvas(name, ui::kLandscape);
    ui::CreateImage(canvas, "Background", ui::Fill(), kBackground);
    return canvas;
}

engine::GameObject& Title(engine::GameObject& parent, const std::string& text, float y, float size) {
    auto& title = ui::CreateText(parent, "TXT_Title", ui::Centre(1200, size * 1.6f, 0, y), text, size);
    auto* t = title.GetComponent<ui::Text>();
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->bold = true;
    return title;
}

engine::GameObject& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                          const ui::Box& box, float size) {
    auto& label = ui::CreateText(parent, name, box, text, size);
    label.GetComponent<ui::Text>()->alignment = ui::TextAnchor::MiddleCenter;
    return label;
}

engine::GameObject& Button(engine::GameObject& parent, const std::string& name, const std::string& text,
                           const ui::Box& box, std::function<void()> onClick, const engine::Object& owner) {
    auto& button = ui::CreateButton(parent, name, box, text);
    button.GetComponent<ui::Image>()->color = kButton;
    auto* label = button.GetChild(0)->GetComponent<ui::Text>();
    label->fontSize = 32;
    label->bold = true;
    label->color = ui::Color::Black();
    button.GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(owner), std::move(onClick));
    return button;
}

engine::GameObject& Field(engine::GameObject& parent, const std::string& name, const std::string& placeholder,
                          const ui::Box& box, ui::ContentType type) {
    auto& field = ui::CreateInputField(parent, name, box, type, placeholder);
    field.GetComponent<ui::Image>()->color = kField;
    for (const char* child : {"Text", "Placeholder"}) {
        auto* text = field.FindChild(child)->GetComponent<ui::Text>();
        text->fontSize = 32;
        text->alignment = ui::TextAnchor::MiddleLeft;
        text->color = ui::Color::Black();
    }
    field.FindChild("Placeholder")->GetComponent<ui::Text>()->color = ui::Color::Rgba8(120, 120, 120);
    return field;
}

engine::GameObject& Panel(engine::GameObject& parent, const std::string& name, float width, float height, bool shown) {
    auto& panel = ui::CreateImage(parent, name, ui::Centre(width, height), kDialog);
    panel.SetActive(shown);
    return panel;
}

engine::GameObject& Notice(engine::GameObject& canvas, const std::string& name, const std::string& text,
                           const engine::Object& owner) {
    auto& panel = Panel(canvas, name, 1100, 520, false);
    Label(panel, "TXT_Content", text, ui::Centre(960, 280, 0, 60), 34).GetComponent<ui::Text>()->wrap = true;
    Button(panel, "BTN_Close", "OK", ui::Centre(300, 90, 0, -170), [&panel] { panel.SetActive(false); }, owner);
    return panel;
}

}  // namespace app::scenes
