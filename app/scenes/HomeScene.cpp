// The home scene "6_Home": its manager, the mode chooser, the normal home's canvas and the
// championship home with its pages and bars.
#include "app/scenes/SceneBuilders.h"
#include "platform/engine/ui/Column.h"
#include "match/home/Home_Manager.h"
#include "match/home/Home_Mode.h"
#include "match/home/Normal_Home_Manager.h"
#include "season/lobby/Season_Home_Manager.h"
#include "season/lobby/Season_Mode.h"

namespace ui = engine::ui;

namespace app::scenes {
namespace {

engine::Ref<ui::Button> ButtonRef(engine::GameObject& button) { return button.GetComponent<ui::Button>(); }

engine::GameObject& HiddenCanvas(const std::string& name) {
    auto& canvas = ScreenCanvas(name);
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
    on.SetActive(false);
    mode.Season_On = on;
    for (auto [name, field] : {std::pair{"Panel_Loading_Normal", &mode.Panel_Loading_Normal},
                               std::pair{"Panel_Loading_Competition", &mode.Panel_Loading_Competition}}) {
        auto& panel = ui::MakePassThroughPanel(canvas, name);
        panel.SetActive(false);
        *field = panel;
    }
}

engine::GameObject& Page(engine::GameObject& canvas, const std::string& name, const std::string& title) {
    auto& page = ui::MakePassThroughPanel(canvas, name);
    Title(page, title, 300, 56);
    page.SetActive(false);
    return page;
}

void BuildModePage(Season_Home_Manager& lobby, engine::GameObject& canvas) {
    auto& page = Page(canvas, "Panel_Mode", "Championship");
    lobby.Panel_Mode = page;
    auto& mode = page.AddComponent<Season_Mode>();
    const char* names[] = {"BTN_First", "BTN_Games", "BTN_Ranking", "BTN_Profile", "BTN_More", "BTN_BuyCoins", "BTN_Withdraw"};
    const char* labels[] = {"HELP", "GAMES", "RANKING", "PROFILE", "MORE", "BUY COINS", "WITHDRAW"};
    engine::Ref<ui::Button>* fields[] = {&mode.BTN_First, &mode.BTN_Games, &mode.BTN_Ranking, &mode.BTN_Profile,
                                         &mode.BTN_More, &mode.BTN_BuyCoins, &mode.BTN_Withdraw};
    const auto cells = ui::RowCells(90, {240, 240, 240, 240, 240, 240, 240}, 20);
    for (std::size_t i = 0; i < cells.size(); ++i) *fields[i] = ButtonRef(ui::CreateButton(page, names[i], cells[i], labels[i]));
}

void BuildChampionship(Home_Manager& manager) {
    auto& canvas = HiddenCanvas("Canvas_Competition");
    auto& lobby = canvas.AddComponent<Season_Home_Manager>();
    manager.Canvas_Competition = canvas;
    auto& top = Page(canvas, "Panel_Top", "");
    lobby.Panel_Top = top;
    auto& bottom = ui::MakePassThroughPanel(canvas, "Panel_Bottom", ui::Box{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 120}});
    bottom.SetActive(false);
    lobby.Panel_Bottom = bottom;
    Button(bottom, "BTN_Back", "BACK", ui::Centre(240, 90, -500, 0), [&lobby] { lobby.Back_Page(); }, lobby);
    BuildModePage(lobby, canvas);
    auto& registerPage = Page(canvas, "Panel_Register", "Register for the season");
    lobby.Panel_Register = registerPage;
    struct {
        const char* name;
        const char* title;
        engine::Ref<engine::GameObject>* field;
    } pages[] = {{"Panel_Rules", "Rules", &lobby.Panel_Rules},
                 {"Panel_Games", "Games", &lobby.Panel_Games},
                 {"Panel_Ranking", "Ranking", &lobby.Panel_Ranking},
                 {"Panel_Profile", "Profile", &lobby.Panel_Profile},
                 {"Panel_More", "More", &lobby.Panel_More},
                 {"Panel_Help", "Welcome", &lobby.Panel_Help},
                 {"Panel_DailyRanking", "Daily", &lobby.Panel_DailyRanking},
                 {"Panel_WeeklyRanking", "Weekly", &lobby.Panel_WeeklyRanking},
                 {"Panel_Setting", "Settings", &lobby.Panel_Setting}};
    for (auto& p : pages) *p.field = Page(canvas, p.name, p.title);
}

}  // namespace

void BuildHome(const AppConfig& config) {
    auto& manager = engine::GameObject::Create("Home_Manager").AddComponent<Home_Manager>();
    BuildModeChooser(manager);
    auto& normal = HiddenCanvas("Canvas_Normal");
    BuildNormalHome(normal, normal.AddComponent<Normal_Home_Manager>(), config);
    manager.Canvas_Normal = normal;
    BuildChampionship(manager);
}

}  // namespace app::scenes
