// "DICE_RollerDemo": the roller's test panel — compose the wanted faces, roll, tune the throw,
// change the skin, and read where the dice came to rest.
#include "app/scenes/SceneBuilders.h"
#include "core/ShellCalls.h"
#include "games/dice/DeterministicDice.h"
#include "games/dice/DeterministicDiceRoller.h"
#include "games/dice/DiceDemo.h"
#include "games/dice/DiceTray.h"
#include "games/dice/DiceTrayView.h"

namespace ui = engine::ui;
using engine::GameObject;

namespace app::scenes {
namespace {

// Adds a caption and a slider on one line. Both hang from the parent's top left corner, so y is
// negative and falls further for lower rows. The caption covers x 20 to 240 and the track 250 to
// 550.
ui::Slider& SliderRow(GameObject& parent, const std::string& name, const std::string& label, float y, float low, float high,
                      float value) {
    Label(parent, name + "_Label", label, {{0, 1}, {0, 1}, {0, 1}, {20, y}, {220, 50}}, 26);
    auto& track = ui::CreateImage(parent, name, {{0, 1}, {0, 1}, {0, 1}, {250, y}, {300, 40}}, ui::Theme::Current().field);
    auto& slider = track.AddComponent<ui::Slider>();
    slider.minValue = low;
    slider.maxValue = high;
    // The limits are set before the value, so it is placed on its own scale, such as 200 between
    // 20 and 400. Setting it quietly keeps change listeners out of the construction.
    slider.SetValueWithoutNotify(value);
    return slider;
}

ui::Toggle& ToggleRow(GameObject& parent, const std::string& name, const std::string& label, float y) {
    auto& toggle = ui::CreateToggle(parent, name, {{0, 1}, {0, 1}, {0, 1}, {20, y}, {50, 50}}, true);
    Label(parent, name + "_Label", label, {{0, 1}, {0, 1}, {0, 1}, {90, y}, {300, 50}}, 26);
    return *toggle.GetComponent<ui::Toggle>();
}

}  // namespace

void BuildDiceRollerDemo(const AppConfig&) {
    shell::HideLoading();
    // The physics settings come first, before any dice bodies exist.
    DICE::SetDicePhysics();
    auto& root = GameObject::Create("Dice_Demo");
    const DICE::DiceTrayObjects tray = DICE::BuildDiceTray(root);
    auto& roller = root.AddComponent<DeterministicDiceRoller>();
    // The roller and the view below get the same container: one throws the dice that the other
    // draws.
    roller.diceContainer = tray.diceContainer;
    auto& view = root.AddComponent<DICE::DiceTrayView>();
    view.diceContainer = tray.diceContainer;
    // The tray's picture starts 0.35 across the screen, which leaves the left edge to the control
    // panel.
    view.screenArea = {0.35f, 0.1f, 0.62f, 0.8f};
    for (GameObject* die : tray.diceContainer->Children()) {
        auto& stats = die->AddComponent<DiceStats>();
        // The first six children of a die are recorded as its sides in child order, so each die
        // needs at least six and their order carries meaning.
        for (std::size_t f = 0; f < 6; ++f) stats.diceSides.push_back(die->GetChild(f));
    }

    auto& canvas = ScreenCanvas("Canvas_Demo");
    // Anchored to the left edge from bottom to top: the zero height adds nothing to the stretch,
    // so the panel is as tall as the canvas and 600 wide.
    auto& panel = ui::MakeBlockingPanel(canvas, "Panel_Controls", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {600, 0}},
                                        ui::Theme::Current().dialog);
    auto& demo = panel.AddComponent<Button1to6>();
    demo.diceRollScript = &roller;
    demo.diceMaterial = &view;
    // Pointers to the six button fields let one loop create and assign them. Index i serves face i
    // + 1, so the order here must follow the faces.
    ui::Button** faces[] = {&demo.button1, &demo.button2, &demo.button3, &demo.button4, &demo.button5, &demo.button6};
    for (int i = 0; i < 6; ++i) {
        // The steps of 92 leave 12 between buttons of 80; the last one starts at 20 + 460 = 480
        // and ends at 560, inside the panel.
        auto& b = ui::CreateButton(panel, "BTN_" + std::to_string(i + 1), {{0, 1}, {0, 1}, {0, 1}, {20 + 92.0f * i, -30}, {80, 80}},
                                   std::to_string(i + 1));
        *faces[i] = b.GetComponent<ui::Button>();
    }
    demo.rollDiceDeterministic =
        ui::CreateButton(panel, "BTN_RollDeterministic", {{0, 1}, {0, 1}, {0, 1}, {20, -130}, {270, 80}}, "ROLL TO")
            .GetComponent<ui::Button>();
    demo.rollDiceNormal =
        ui::CreateButton(panel, "BTN_RollNormal", {{0, 1}, {0, 1}, {0, 1}, {310, -130}, {270, 80}}, "FREE ROLL").GetComponent<ui::Button>();
    demo.wantedRoll = Label(panel, "TXT_WantedRoll", "", {{0, 1}, {0, 1}, {0, 1}, {20, -230}, {560, 70}}, 48).GetComponent<ui::Text>();
    demo.diceRollText = Label(panel, "TXT_DiceRoll", "", {{0, 1}, {0, 1}, {0, 1}, {20, -230}, {560, 70}}, 48).GetComponent<ui::Text>();
    // The result text occupies the same box as the wanted roll above, so it starts hidden to keep
    // the two from being drawn over each other.
    demo.diceRollText->gameObject().SetActive(false);
    demo.addForce = &ToggleRow(panel, "TGL_AddForce", "Throw force", -330);
    demo.addTorque = &ToggleRow(panel, "TGL_AddTorque", "Spin", -390);
    demo.returnToOrigin = &ToggleRow(panel, "TGL_ReturnToOrigin", "Start from the same place", -450);
    demo.forceSlider = &SliderRow(panel, "SLD_Force", "Force", -530, 0, 30, 10);
    demo.torqueSlider = &SliderRow(panel, "SLD_Torque", "Spin", -600, 0, 30, 10);
    demo.replaySpeedSlider = &SliderRow(panel, "SLD_ReplaySpeed", "Replay speed", -670, 20, 400, 200);
    auto& skins = ui::CreateImage(panel, "DRP_Skin", {{0, 1}, {0, 1}, {0, 1}, {20, -760}, {560, 70}}, ui::Theme::Current().choice);
    auto& dropdown = skins.AddComponent<ui::Dropdown>();
    auto& caption = ui::CreateText(skins, "Label", ui::Fill(8), {}, ui::Theme::Current().choiceLabel.size);
    caption.GetComponent<ui::Text>()->color = ui::Theme::Current().choiceText;
    dropdown.captionText = caption.GetComponent<ui::Text>();
    std::vector<std::string> names;
    // The names are added in the order of DiceSkins(), so an option's index is also the index of
    // its skin.
    for (const DiceSkin& s : DiceSkins()) names.push_back(s.name);
    dropdown.AddOptions(names);
    // Index 6 is the seventh option, so it can only be picked once the options are in. No change
    // event is raised while the scene is being built.
    dropdown.SetValueWithoutNotify(6);
    demo.textureDropdown = &dropdown;
}

}  // namespace app::scenes
