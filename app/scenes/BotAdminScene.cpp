// "UploadBotImage": the administrators' page of bot accounts, opened as a scene of its own
// (`--first-scene UploadBotImage` after a login on the same data folder, or from a test).
#include "account/UploadBotImage.h"
#include "app/scenes/MatchPieces.h"
#include "app/scenes/SceneBuilders.h"
#include "platform/engine/ui/Column.h"
#include "platform/engine/ui/LayoutGroup.h"

namespace ui = engine::ui;

namespace app::scenes {
namespace {

constexpr float kRowWidth = 700;
constexpr float kRowHeight = 54;

// Builds one row of the list; it is handed to the page as a prefab builder, so it runs once for
// each row created. The row hangs from its parent's top left corner. The name covers -330 to 230
// around the row's centre and the mark 295 to 325, so both stay inside the half width of 350
// without touching.
void BotRow(engine::GameObject& row) {
    ui::Place(row, {{0, 1}, {0, 1}, {0, 1}, {}, {kRowWidth, kRowHeight}});
    row.AddComponent<ui::Image>().color = ui::Theme::Current().row;
    row.AddComponent<ui::Button>();
    Label(row, "TXT_Bot", "", ui::Centre(560, kRowHeight, -50, 0), 28);
    ui::CreateImage(row, "IMG_Mark", ui::Centre(30, 30, 310, 0));
}

}  // namespace

void BuildBotAdmin(const AppConfig& config) {
    const ui::Theme& look = ui::Theme::Current();
    auto& canvas = ScreenCanvas("Canvas_Admin");
    auto& admin = canvas.AddComponent<UploadBotImage>();
    admin.administrators = config.adminPhones;
    // An unset gallery in the config leaves the component's own one in place.
    if (config.gallery) admin.gallery = config.gallery;
    Title(canvas, "Bot accounts", 460, 56);
    // The height makes room for fourteen rows: 14 * (54 + 6) = 840, while fourteen rows with
    // thirteen gaps take 834. The 6 here must stay equal to the layout's spacing below.
    auto& content = ui::MakePassThroughPanel(canvas, "Panel_Content", ui::Centre(kRowWidth, 14 * (kRowHeight + 6), -420, -20));
    auto& layout = content.AddComponent<ui::VerticalLayoutGroup>();
    layout.spacing = 6;
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = false;
    admin.Panel_Content = content;
    admin.Prefab_Bot = {"BotItem", BotRow};
    admin.Input_LastBot = Field(canvas, "Input_LastBot", "botXXXX", ui::Centre(520, 80, 420, 330), ui::ContentType::Standard)
                              .GetComponent<ui::InputField>();
    // The two widths and the 20 between them add up to 520, the width of the input above.
    const auto buttons = ui::RowCells(90, {250, 250}, 20, 420, 220);
    admin.BTN_LOAD = ui::CreateButton(canvas, "BTN_LOAD", buttons[0], "LOAD").GetComponent<ui::Button>();
    admin.BTN_CREATE = ui::CreateButton(canvas, "BTN_CREATE", buttons[1], "CREATE").GetComponent<ui::Button>();
    auto& picture = ui::CreateImage(canvas, "IMG_PIC", ui::Centre(260, 260, 420, -20));
    picture.GetComponent<ui::Image>()->sprite = match::DefaultAvatar();
    admin.IMG_PIC = picture.GetComponent<ui::Image>();
    // This shares the picture's centre, so it appears over the picture; it starts hidden.
    auto& loading = Label(canvas, "TXT_LoadingIMG", "Loading...", ui::Centre(260, 50, 420, -20), 30);
    loading.SetActive(false);
    admin.TXT_LoadingIMG = loading;
    auto& gallery = ui::CreateButton(canvas, "BTN_Gallery", ui::Centre(300, 90, 420, -250), "GALLERY");
    gallery.GetComponent<ui::Image>()->color = look.actionButton;
    admin.BTN_Gallery = gallery.GetComponent<ui::Button>();
}

}  // namespace app::scenes
