/*
 * Wraps the engine's UI factories in the small set of building blocks that the scene builders
 * share, so that canvases, titles, labels, buttons and panels look alike. Each helper creates its
 * object under the given parent and returns a reference, which lets the caller adjust it or fetch
 * its component. Notice is composed from Panel, Label and Button.
 */
#include "app/scenes/SceneBuilders.h"

namespace ui = engine::ui;

namespace app::scenes {

engine::GameObject& ScreenCanvas(const std::string& name) {
    auto& canvas = ui::CreateCanvas(name, ui::kLandscape);
    // The background is the canvas's first child, so whatever a scene adds later is drawn over it.
    ui::CreateImage(canvas, "Background", ui::Fill(), ui::Theme::Current().background);
    return canvas;
}

engine::GameObject& Title(engine::GameObject& parent, const std::string& text, float y, float size) {
    // The box grows with the font: size 56 gives a height of 89.6.
    auto& title = ui::CreateText(parent, "TXT_Title", ui::Centre(1200, size * 1.6f, 0, y), text, size);
    auto* t = title.GetComponent<ui::Text>();
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->bold = ui::Theme::Current().title.bold;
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
    // The listener is registered under the owner, so the owner should be the object whose state
    // the callback uses.
    button.GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(owner), std::move(onClick));
    return button;
}

engine::GameObject& Field(engine::GameObject& parent, const std::string& name, const std::string& placeholder,
                          const ui::Box& box, ui::ContentType type) {
    return ui::CreateInputField(parent, name, box, type, placeholder);
}

engine::GameObject& Panel(engine::GameObject& parent, const std::string& name, float width, float height, bool shown) {
    auto& panel = ui::MakeBlockingPanel(parent, name, ui::Centre(width, height));
    panel.SetActive(shown);
    return panel;
}

engine::GameObject& Notice(engine::GameObject& canvas, const std::string& name, const std::string& text,
                           const engine::Object& owner) {
    auto& panel = Panel(canvas, name, 1100, 520, false);
    Label(panel, "TXT_Content", text, ui::Centre(960, 280, 0, 60), 34).GetComponent<ui::Text>()->wrap = true;
    // Closing hides the panel and keeps it, so the same notice can be shown again. The captured
    // reference holds because the button is a child of that panel.
    Button(panel, "BTN_Close", "OK", ui::Centre(300, 90, 0, -170), [&panel] { panel.SetActive(false); }, owner);
    return panel;
}

}  // namespace app::scenes
