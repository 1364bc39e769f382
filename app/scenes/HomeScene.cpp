// The home scene "6_Home": its manager, the mode chooser, the normal home's canvas and the
// championship home with its pages and bars.
#include "app/scenes/SceneBuilders.h"
#include "app/scenes/SeasonLobby.h"
#include "platform/engine/ui/Column.h"
#include "match/home/Home_Manager.h"
#include "match/home/Home_Mode.h"
#include "match/home/Normal_Home_Manager.h"
#include "season/lobby/Season_Home_Manager.h"

namespace ui = engine::ui;

namespace app::scenes {
namespace {

// Builds the home scene as one manager object and three canvases that start switched off. The mode
// chooser comes first, then the normal home and the championship home, whose contents are filled
// in by their own builders. Each canvas is stored on Home_Manager as it is finished; nothing here
// switches one on, so that is left to the code that runs the scene.
engine::Ref<ui::Button> ButtonRef(engine::GameObject& button) { return button.GetComponent<ui::Button>(); }

engine::GameObject& HiddenCanvas(const std::string& name) {
    auto& canvas = ScreenCanvas(name);
    // Switched off before the caller adds a component, so each manager receives its references
    // while its canvas is inactive.
    canvas.SetActive(false);
    return canvas;
}

void BuildModeChooser(Home_Manager& manager) {
    auto& canvas = HiddenCanvas("Canvas_Mode");
    auto& mode = canvas.AddComponent<Home_Mode>();
    manager.Canvas_Mode = canvas;
    auto& main = ui::MakePassThroughPanel(canvas, "Panel_Main");
    mode.Panel_Main = main;
    Title(main, "Choose a mode", 300, 64);
    mode.BTN_Normal = ButtonRef(ui::CreateButton(main, "BTN_Normal", ui::Centre(520, 150, -300, 0), "NORMAL"));
    auto& competition = ui::CreateButton(main, "BTN_Competition", ui::Centre(520, 150, 300, 0), "CHAMPIONSHIP");
    mode.BTN_Competition = ButtonRef(competition);
    // The season's state is a strip along the button's foot, so it never covers the label.
    const ui::Box strip{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 14}};
    mode.Season_Off = ui::CreateImage(competition, "Season_Off", strip, ui::Theme::Current().switchOff);
    auto& on = ui::CreateImage(competition, "Season_On", strip, ui::Theme::Current().switchOn);
    // Both strips fill the same box, so one of them has to be hidden; the chooser starts in the
    // season-off state.
    on.SetActive(false);
    mode.Season_On = on;
    // Each pair ties an object name to the address of the field that receives the panel, so both
    // panels get identical treatment.
    for (auto [name, field] : {std::pair{"Panel_Loading_Normal", &mode.Panel_Loading_Normal},
                               std::pair{"Panel_Loading_Competition", &mode.Panel_Loading_Competition}}) {
        auto& panel = ui::MakePassThroughPanel(canvas, name);
        panel.SetActive(false);
        *field = panel;
    }
}

}  // namespace

void BuildHome(const AppConfig& config) {
    auto& manager = engine::GameObject::Create("Home_Manager").AddComponent<Home_Manager>();
    BuildModeChooser(manager);
    auto& normal = HiddenCanvas("Canvas_Normal");
    BuildNormalHome(normal, normal.AddComponent<Normal_Home_Manager>(), config);
    manager.Canvas_Normal = normal;
    auto& competition = HiddenCanvas("Canvas_Competition");
    BuildChampionship(competition, competition.AddComponent<Season_Home_Manager>(), config);
    manager.Canvas_Competition = competition;
}

}  // namespace app::scenes
