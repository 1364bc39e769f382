// The in-game frame's objects: the sliders, overlays, championship and loading layers on a
// canvas above the game's table, drawn in code.
#include "app/scenes/InGameFrame.h"
#include "app/scenes/SeasonInGame.h"

#include "app/scenes/SceneBuilders.h"

#include "games/session/GameRealTimeManager.h"
#include "match/ingame/ChatLine.h"
#include "match/ingame/Game_ChatControllers.h"
#include "match/ingame/Game_MenuController.h"
#include "match/ingame/Game_OverLayerController.h"
#include "match/ingame/Game_PlayerProfileController.h"
#include "match/ingame/Game_ResultControllers.h"
#include "match/ingame/Game_SliderPanelsController.h"
#include <cmath>

#include "platform/engine/render/Painter.h"
#include "platform/engine/render/TextureStore.h"
#include "platform/engine/ui/Builders.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/ScrollRect.h"

namespace ui = engine::ui;
using engine::GameObject;

namespace app::scenes {
namespace {

// Builds one canvas above the table and stacks the frame's layers on it in drawing order: sliders,
// overlays, championship, loading. The panel builders create the objects and write references to
// them into the fields of their layer's controller. Every layer starts hidden. Chat's send button
// and the profile's close button get their click handlers here; the other buttons get none. Chat
// and leave requests go out through the frame's hooks, which look up the real-time manager at the
// moment they are called. The drawn art must be registered before the winner panel asks for its
// sprites.
const ui::Theme& Look() { return ui::Theme::Current(); }
// The dialogs' backdrop and the click catcher's veil over the table.
ui::Color Veil() { return Look().dim.WithAlpha(0.2f); }

constexpr int kWinnerRows = 3;  // Dice pays up to three places

// The winner screen's art, white so that the images' colours tint it.
constexpr const char* kStarsArt = "ingame/stars";
constexpr const char* kBurstArt = "ingame/burst";

// A five-pointed star, as triangles from its centre (the painter fills convex shapes).
void Star(engine::render::Painter& p, ui::Vec2 centre, float outer) {
    // Even points lie on the outer radius and odd ones at 0.42 of it, 36 degrees apart from a
    // start at 90 degrees. With an outer radius of 40, point 0 is 40 from the centre and point 1
    // is 16.8 from it, at 126 degrees.
    auto point = [&](int i) {
        const float angle = 3.14159265f / 2 + i * 3.14159265f / 5, r = i % 2 ? outer * 0.42f : outer;
        return ui::Vec2{centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)};
    };
    // The ten triangles fan around the centre. point(10) falls on point(0) again, so the last
    // triangle closes the outline.
    for (int i = 0; i < 10; ++i) p.FillPolygon(std::vector<ui::Vec2>{centre, point(i), point(i + 1)}, ui::Color::White());
}

void AddArt() {
    using engine::render::Painter;
    // Registered under the key that BuildWinner later passes to MakeSprite. The entries are x, y
    // and outer radius within this 1300 by 800 area, which is also the size of the image that
    // shows it, so the stars are not stretched.
    engine::render::TextureStore::AddDrawn(kStarsArt, 1300, 800, [](Painter& p, int, int) {
        const float stars[][3] = {{120, 650, 40}, {300, 720, 24}, {1180, 660, 44}, {1000, 730, 22}, {90, 180, 30},
                                  {1210, 200, 34}, {260, 90, 20}, {1060, 80, 26}, {640, 760, 18}, {180, 420, 16}, {1120, 430, 18}};
        for (const auto& s : stars) Star(p, {s[0], s[1]}, s[2]);
    });
    engine::render::TextureStore::AddDrawn(kBurstArt, 400, 400, [](Painter& p, int w, int h) {
        const ui::Vec2 c{w / 2.0f, h / 2.0f};
        // The rays sit 22.5 degrees apart. Each reaches 0.12 radians to either side of its middle
        // line, about 13.8 degrees in all, which leaves a gap of almost 9 degrees between
        // neighbours. Their length of 200 is half of the 400 texture, so a smaller texture would
        // cut off the tips.
        for (int i = 0; i < 16; ++i) {
            const float a = i * 3.14159265f / 8, b = a + 0.12f;
            p.FillPolygon(std::vector<ui::Vec2>{c, {c.x + 200 * std::cos(a - 0.12f), c.y + 200 * std::sin(a - 0.12f)},
                                                {c.x + 200 * std::cos(b), c.y + 200 * std::sin(b)}},
                          ui::Color::White());
        }
        // The disc fills the narrow gaps between the rays near the centre, so the burst has a
        // solid core.
        p.FillCircle(c, 60, ui::Color::White());
    });
}

// These four helpers turn a freshly built object into the component reference that a controller's
// field holds. Call them only on an object that already carries the component.
engine::Ref<ui::Button> ButtonRef(GameObject& button) { return button.GetComponent<ui::Button>(); }
engine::Ref<ui::Text> TextRef(GameObject& text) { return text.GetComponent<ui::Text>(); }
engine::Ref<ui::Image> ImageRef(GameObject& image) { return image.GetComponent<ui::Image>(); }
engine::Ref<ui::RectTransform> RectRef(GameObject& object) { return object.GetComponent<ui::RectTransform>(); }

// The label must have a Text component, because the pointer is used without a check. Returning the
// label lets this call wrap Label and be wrapped in turn by TextRef.
GameObject& Tint(GameObject& label, ui::Color color) {
    label.GetComponent<ui::Text>()->color = color;
    return label;
}

// A button whose clicks its screen's controller wires.
GameObject& Action(GameObject& parent, const std::string& name, const std::string& text, const ui::Box& box,
                   ui::Color color = Look().button) {
    auto& button = ui::CreateButton(parent, name, box, text);
    button.GetComponent<ui::Image>()->color = color;
    return button;
}

// A dimmed backdrop over the screen, with a card in the middle; nothing under it can be clicked.
GameObject& Dialog(GameObject& parent, const std::string& name, float width, float height) {
    auto& panel = ui::MakeBlockingPanel(parent, name, ui::Fill(), Look().dim);
    // The card is the panel's first child. That keeps it behind the controls the callers add to
    // the panel afterwards, and BuildRoundResult fetches it by that index.
    ui::MakeBlockingPanel(panel, "Card", ui::Centre(width, height), Look().dialog);
    panel.SetActive(false);
    return panel;
}

// A marker holds a position in the layer's own coordinates, so a panel that is its sibling can be
// moved to the same numbers. It lets clicks through and its size has no meaning for the slide.
GameObject& Marker(GameObject& layer, const std::string& name, float x, float y) {
    return ui::MakePassThroughPanel(layer, name, ui::Centre(10, 10, x, y));
}

// A switch row of the menu: its button with the on and off states as children.
void Switch(GameObject& menu, const std::string& name, const std::string& text, float y, engine::Ref<ui::Button>& button,
            engine::Ref<GameObject>& on, engine::Ref<GameObject>& off) {
    Label(menu, "TXT_" + text, text, ui::Centre(360, 80, -180, y));
    auto& b = ui::CreateButton(menu, name, ui::Centre(240, 80, 200, y), "");
    b.GetComponent<ui::Image>()->color = Look().row;
    button = ButtonRef(b);
    // Both states fill the same area, inset by 6, and both are left active here. The off image is
    // created last and so covers the on image until one of them is hidden.
    on = ui::CreateImage(b, "IMG_On_" + text, ui::Fill(6), Look().switchOn);
    Tint(Label(*on, "Text", "ON", ui::Fill(), Look().buttonLabel.size), Look().buttonText);
    off = ui::CreateImage(b, "IMG_Off_" + text, ui::Fill(6), Look().switchOff);
    Label(*off, "Text", "OFF", ui::Fill(), Look().buttonLabel.size);
    // The state images cover the button, so they are taken out of hit testing; otherwise they
    // would catch the click in its place.
    for (auto* state : {&on, &off}) (*state)->GetComponent<ui::Image>()->raycastTarget = false;
}

// Panels slide from these local positions of the layer (markers beside them).
// The shown menu stays clear of the screen's middle, where a tap on the table puts it away.
constexpr ui::Vec2 kMenuSize{900, 460};
// With the top edge at 540 and half the menu's height being 230, the shown centre is 290: the menu
// spans 60 to 520 and leaves a margin of 20. The hidden centre is 810, which puts the lower edge
// at 580, 40 beyond the screen. A new height in kMenuSize needs a new 230 here.
constexpr float kMenuShownY = 540 - 230 - 20, kMenuHiddenY = 540 + 230 + 40;
constexpr ui::Vec2 kChatSize{760, 1000};
// The same sum from the left edge at -960, with 380 as half the width. Shown, the centre is -560
// and the panel spans -940 to -180; hidden, it is -1380 and the right edge ends at -1000. The
// emoji panel shares this size and these positions.
constexpr float kChatShownX = -960 + 380 + 20, kChatHiddenX = -960 - 380 - 40;

// The menu is created at the hidden position, the same constant that places TRAN_TOP_HIDE, so its
// first slide starts from where a later one ends. The controller is added before the rows because
// Switch writes straight into its fields.
void BuildMenu(GameObject& layer, Game_SliderPanelsController& sliders) {
    auto& menu = ui::CreateImage(layer, "PANEL_MENU", ui::Centre(kMenuSize.x, kMenuSize.y, 0, kMenuHiddenY), Look().dialog);
    sliders.PANEL_MENU = menu;
    auto& c = menu.AddComponent<Game_MenuController>();
    Title(menu, "MENU", 165);
    c.BTN_Menu = ButtonRef(Action(menu, "BTN_Menu", "CLOSE", ui::Centre(160, 70, 340, 175), Look().quietButton));
    Switch(menu, "BTN_Sound", "Sound", 50, c.BTN_Sound, c.IMG_On_Sound, c.IMG_Off_Sound);
    Switch(menu, "BTN_Music", "Music", -50, c.BTN_Music, c.IMG_On_Music, c.IMG_Off_Music);
    c.BTN_Leave = ButtonRef(Action(menu, "BTN_Leave", "LEAVE GAME", ui::Centre(520, 80, 0, -165), Look().warning));
    menu.SetActive(false);
}

// The prefab is a name with a function that furnishes an empty item, so each chat line made from
// it runs this code again and reads the theme at that moment.
engine::Prefab TemplateLine() {
    return {"ChatItem_Templete", [](GameObject& item) {
                // The same 350 by 60 as the grid cell in BuildChat; change the two together.
                ui::Place(item, ui::Centre(350, 60));
                auto& image = item.AddComponent<ui::Image>();
                image.color = Look().row;
                item.AddComponent<ui::Button>();
                auto& label = Label(item, "Text", "", ui::Fill(8), Look().label.size);
                label.GetComponent<ui::Text>()->alignment = ui::TextAnchor::MiddleLeft;
            }};
}

void BuildChat(GameObject& layer, Game_SliderPanelsController& sliders) {
    auto& chat = ui::CreateImage(layer, "Panel_ChatNormal", ui::Centre(kChatSize.x, kChatSize.y, kChatHiddenX, 0), Look().dialog);
    sliders.Panel_ChatNormal = chat;
    auto& c = chat.AddComponent<Game_ChatNormalController>();
    Title(chat, "CHAT", 440);
    auto& view = ui::CreateImage(chat, "Scroll_Templete", ui::Centre(720, 720, 0, 40), Look().dim);
    // The content can grow taller than the view, so the mask cuts off the lines outside it.
    view.AddComponent<ui::RectMask>();
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.horizontal = false;
    // The content is anchored to the view's top edge and has its pivot there, so added height
    // extends downwards and the top line keeps its place while the scroll position is unchanged.
    auto& content = ui::MakePassThroughPanel(view, "Panel_Content_Templete", ui::Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 720}});
    auto& grid = content.AddComponent<ui::GridLayoutGroup>();
    // Two columns just fit the width of 720: 4 + 350 + 8 + 350 + 4 = 716. Only 4 units are spare,
    // so a slightly wider cell, gap or padding would drop the list to one column.
    grid.cellSize = {350, 60};
    grid.spacing = {8, 8};
    grid.padding = {4, 4, 4, 4};
    // The height follows the rows of the grid. Without this the content would stay 720 high like
    // the view, and there would be nothing to scroll.
    content.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = RectRef(content);
    scroll.viewport = RectRef(view);
    c.Panel_Content_Templete = content;
    c.Prefab_ChatItem_Templete = TemplateLine();
    auto& field = ui::CreateInputField(chat, "TXT_Input_Message", ui::Centre(520, 90, -110, -410), ui::ContentType::Standard,
                                       "Type a message");
    field.GetComponent<ui::InputField>()->characterLimit = 200;  // the relay's cap on a chat line
    c.TXT_Input_Message = field.GetComponent<ui::InputField>();
    // The handler holds a reference to the controller, so it is registered with that controller as
    // its owner and must not outlive it.
    Action(chat, "BTN_Send", "SEND", ui::Centre(180, 90, 260, -410))
        .GetComponent<ui::Button>()
        ->onClick.AddListener(ui::OwnedBy(c), [&c] { c.Click_Send(); });
    chat.SetActive(false);
}

void BuildEmoji(GameObject& layer, Game_SliderPanelsController& sliders) {
    auto& emoji = ui::CreateImage(layer, "Panel_ChatEmoji", ui::Centre(kChatSize.x, kChatSize.y, kChatHiddenX, 0), Look().dialog);
    sliders.Panel_ChatEmoji = emoji;
    auto& c = emoji.AddComponent<Game_ChatEmojiController>();
    Title(emoji, "EMOJI", 440);
    auto& content = ui::MakePassThroughPanel(emoji, "Panel_Content_Emoji", ui::Centre(720, 840, 0, -40));
    auto& grid = content.AddComponent<ui::GridLayoutGroup>();
    // Four columns take 4 * 160 + 3 * 16 = 688 of the 720 width; a fifth would need 864. The same
    // sum gives four rows within the height of 840, so more than sixteen emoji would run out of
    // the panel, which has no scroll view.
    grid.cellSize = {160, 160};
    grid.spacing = {16, 16};
    grid.childAlignment = ui::TextAnchor::UpperCenter;
    for (int i = 0; i < ingame::kEmojiCount; ++i) {
        auto& button = ui::CreateButton(content, "BTN_Emoji_" + std::to_string(i), ui::Centre(160, 160), "");
        button.GetComponent<ui::Image>()->color = Look().row;
        // CreateButton's label is expected as the first child even though the button was created
        // with an empty text. The label's text and the button's name use the same index i, so one
        // can be matched to the other.
        auto* label = button.GetChild(0)->GetComponent<ui::Text>();
        label->alignment = ui::TextAnchor::MiddleCenter;
        label->fontSize = 96;
        label->text = ingame::EmojiLine(i);
    }
    c.Panel_Content_Emoji = content;
    emoji.SetActive(false);
}

// Unlike the menu, chat and emoji panels this one does not start off screen: it is a centred
// dialog whose backdrop blocks the rest of the layer while the question is open.
void BuildLeave(GameObject& layer, Game_SliderPanelsController& sliders) {
    auto& leave = Dialog(layer, "Panel_LeaveGame", 1000, 480);
    sliders.Panel_LeaveGame = leave;
    auto& c = leave.AddComponent<Game_LeaveGameController>();
    Label(leave, "TXT_Question", "Do you want to leave this game?", ui::Centre(900, 120, 0, 80), Look().amount.size);
    c.BTN_YES = ButtonRef(Action(leave, "BTN_YES", "YES", ui::Centre(300, 100, -200, -120), Look().warning));
    c.BTN_NO = ButtonRef(Action(leave, "BTN_NO", "NO", ui::Centre(300, 100, 200, -120)));
}

GameObject& BuildSliders(GameObject& canvas) {
    auto& layer = ui::MakePassThroughPanel(canvas, "Layer_Sliders");
    auto& sliders = layer.AddComponent<Game_SliderPanelsController>();
    // The catcher must be created before the panels. Later siblings lie above it and take their
    // own clicks, so it receives just the taps that miss them; created last, it would cover the
    // panels and swallow everything.
    auto& catcher = ui::CreateButton(layer, "BTN_FULLSCREEN", ui::Fill(), "");
    catcher.GetComponent<ui::Image>()->color = Veil();
    catcher.SetActive(false);
    sliders.BTN_FULLSCREEN = ButtonRef(catcher);
    // The markers are built from the constants that also place the panels, so a panel's starting
    // place and its hide target cannot drift apart.
    sliders.TRAN_TOP_SHOW = RectRef(Marker(layer, "TRAN_TOP_SHOW", 0, kMenuShownY));
    sliders.TRAN_TOP_HIDE = RectRef(Marker(layer, "TRAN_TOP_HIDE", 0, kMenuHiddenY));
    sliders.TRAN_LEFT_SHOW = RectRef(Marker(layer, "TRAN_LEFT_SHOW", kChatShownX, 0));
    sliders.TRAN_LEFT_HIDE = RectRef(Marker(layer, "TRAN_LEFT_HIDE", kChatHiddenX, 0));
    BuildMenu(layer, sliders);
    BuildChat(layer, sliders);
    BuildEmoji(layer, sliders);
    BuildLeave(layer, sliders);
    layer.SetActive(false);
    return layer;
}

// Shared by the winner and loser panels, which pass their own controller's fields to be filled.
// The buttons are 360 wide and 400 apart, which leaves gaps of 40; y is the row's height within
// the panel.
void WayOn(GameObject& panel, engine::Ref<ui::Button>& again, engine::Ref<ui::Button>& rematch,
           engine::Ref<ui::Button>& home, float y) {
    again = ButtonRef(Action(panel, "BTN_AGAIN", "PLAY AGAIN", ui::Centre(360, 100, -400, y)));
    rematch = ButtonRef(Action(panel, "BTN_REMATCH", "REMATCH", ui::Centre(360, 100, 0, y)));
    home = ButtonRef(Action(panel, "BTN_HOME", "HOME", ui::Centre(360, 100, 400, y), Look().quietButton));
}

// Nothing here compares a balance with a stake. The label is created active, and the controller
// that receives the reference has to settle when it shows.
engine::Ref<ui::Text> LowBalanceNotice(GameObject& panel, float y) {
    return TextRef(Tint(Label(panel, "TXT_NOTBALANCE", "Your balance is too low for this stake", ui::Centre(1200, 60, 0, y)),
                        Look().warning));
}

void BuildWinner(GameObject& layer, Game_OverLayerController& overlays) {
    auto& panel = Dialog(layer, "Panel_Win", 1400, 900);
    overlays.Panel_Win = panel;
    auto& c = panel.AddComponent<Game_WinnerController>();
    // Stars, burst and title are created in this order because later siblings draw over earlier
    // ones, which keeps the title in front. The stars are shown at the size they were drawn, the
    // burst at half of its 400.
    c.IMG_Stars = ImageRef(ui::CreateImage(panel, "IMG_Stars", ui::Centre(1300, 800), Look().highlight));
    // The key must already be registered, which is why BuildInGameFrame calls AddArt before it
    // builds any layer.
    c.IMG_Stars->sprite = engine::render::TextureStore::MakeSprite(kStarsArt);
    c.IMG_Flower = ImageRef(ui::CreateImage(panel, "IMG_Flower", ui::Centre(200, 200), Look().highlight.WithAlpha(0.6f)));
    c.IMG_Flower->sprite = engine::render::TextureStore::MakeSprite(kBurstArt);
    auto& title = ui::CreateImage(panel, "IMG_Title", ui::Centre(760, 140), Look().highlight);
    Tint(Label(title, "Text", "YOU WIN!", ui::Fill(), Look().heading.size), Look().buttonText).GetComponent<ui::Text>()->bold = true;
    c.IMG_Title = ImageRef(title);
    c.TXT_PRIZE = TextRef(Tint(Label(panel, "TXT_PRIZE", "", ui::Centre(760, 110, 0, -140), Look().heading.size), Look().highlight));
    // Builds a caption and its value under one parent. The value's text goes out through the
    // reference parameter, and the returned CanvasGroup lets the controller fade or hide the pair
    // as one.
    auto row = [&](const char* name, const char* caption, float y, engine::Ref<ui::Text>& value) {
        auto& group = ui::MakePassThroughPanel(panel, name, ui::Centre(900, 80, 0, y));
        Tint(Label(group, "TXT_Caption", caption, ui::Centre(300, 80, -250, 0), Look().screenLabel.size), Look().quietText);
        value = TextRef(Label(group, "TXT_Value", "", ui::Centre(500, 80, 150, 0), Look().amount.size));
        return engine::Ref<ui::CanvasGroup>(&group.AddComponent<ui::CanvasGroup>());
    };
    c.OBJ_COIN = row("OBJ_COIN", "COINS", -60, c.TXT_COINS);
    c.OBJ_CASH = row("OBJ_CASH", "CASH", -150, c.TXT_CASHS);
    c.TXT_TransactionID = TextRef(Tint(Label(panel, "TXT_TransactionID", "", ui::Centre(900, 50, 0, -220), Look().label.size), Look().quietText));
    c.TXT_NOTBALANCE = LowBalanceNotice(panel, -280);
    WayOn(panel, c.BTN_AGAIN, c.BTN_REMATCH, c.BTN_HOME, -370);
}

void BuildLoser(GameObject& layer, Game_OverLayerController& overlays, bool followButton) {
    auto& panel = Dialog(layer, "Panel_Lose", 1400, 900);
    overlays.Panel_Lose = panel;
    auto& c = panel.AddComponent<Game_LoserController>();
    Tint(Label(panel, "TXT_Title", "YOU LOST", ui::Centre(900, 120, 0, 340), Look().heading.size), Look().warning).GetComponent<ui::Text>()->bold = true;
    Tint(Label(panel, "TXT_Winners", "WINNERS", ui::Centre(900, 60, 0, 250), Look().screenLabel.size), Look().quietText);
    for (int i = 0; i < kWinnerRows; ++i) {
        // The rows step down by 125 with a height of 110, so their centres are 160, 35 and -90
        // with gaps of 15. A further row would be centred at -215 and run into the notice at -250.
        auto& row = ui::CreateImage(panel, "WINNER_ITEM_" + std::to_string(i), ui::Centre(1000, 110, 0, 160 - 125.0f * i), Look().row);
        auto& frame = ui::CreateImage(row, "Frame", ui::Centre(90, 90, -430, 0), Look().highlight);
        ui::CreateImage(frame, "IMG_Pic", ui::Fill(6), Look().quietButton);
        Label(row, "TXT_Name", "Player", ui::Centre(500, 90, -80, 0), Look().amount.size);
        Tint(Label(row, "TXT_Prize", "", ui::Centre(300, 90, 320, 0), Look().amount.size), Look().highlight);
        // Rows start hidden, so the placeholder name "Player" does not show for a place that
        // nobody fills.
        row.SetActive(false);
        // Only the row itself is stored. Its picture, name and prize can be reached just through
        // it, so treat the children's names and order as part of the agreement with the
        // controller.
        c.WINNER_ITEMS.emplace_back(&row);
    }
    c.TXT_NOTBALANCE = LowBalanceNotice(panel, -250);
    WayOn(panel, c.BTN_AGAIN, c.BTN_REMATCH, c.BTN_HOME, -370);
    // Without the option BTN_FOLLOW keeps its default value, so code that uses it must allow for a
    // missing button. With it the button still starts hidden.
    if (followButton) {
        auto& follow = Action(panel, "BTN_FOLLOW", "FOLLOW THE CUP", ui::Centre(520, 80, 0, -170), Look().switchOn);
        follow.SetActive(false);
        c.BTN_FOLLOW = ButtonRef(follow);
    }
}

void BuildProfile(GameObject& layer, Game_OverLayerController& overlays) {
    auto& panel = Dialog(layer, "Panel_Profile", 900, 760);
    overlays.Panel_Profile = panel;
    auto& c = panel.AddComponent<Game_PlayerProfileController>();
    auto& frame = ui::CreateImage(panel, "Frame", ui::Centre(220, 220, 0, 200), Look().highlight);
    c.IMG_PIC = ImageRef(ui::CreateImage(frame, "IMG_PIC", ui::Fill(8), Look().quietButton));
    c.TXT_Name = TextRef(Label(panel, "TXT_Name", "", ui::Centre(800, 80, 0, 40), Look().amount.size));
    c.TXT_TotalWinning = TextRef(Tint(Label(panel, "TXT_TotalWinning", "", ui::Centre(800, 120, 0, -80), Look().screenLabel.size), Look().highlight));
    c.BTN_AddFriend = ButtonRef(Action(panel, "BTN_AddFriend", "ADD FRIEND", ui::Centre(340, 90, -190, -250), Look().switchOn));
    c.BTN_Report = ButtonRef(Action(panel, "BTN_Report", "REPORT", ui::Centre(340, 90, 190, -250), Look().quietButton));
    auto& report = ui::MakePassThroughPanel(panel, "Panel_Report");
    report.SetActive(false);
    c.Panel_Report = report;
    // Closing goes through the overlay controller, which owns the showing and hiding of its
    // panels. The handler is therefore registered under overlays, the object it refers to, and not
    // under the profile's own controller.
    Action(panel, "BTN_Close", "X", ui::Centre(80, 80, 390, 320), Look().quietButton)
        .GetComponent<ui::Button>()
        ->onClick.AddListener(ui::OwnedBy(overlays), [&overlays] { overlays.Hide_Profile(); });
}

void BuildRoundResult(GameObject& layer, Game_OverLayerController& overlays) {
    auto& panel = Dialog(layer, "Panel_UpdateRound", 1000, 500);
    overlays.Panel_UpdateRound = panel;
    // The second and third children are the won and lost rounds' art.
    Tint(Label(*panel.GetChild(0), "TXT_Next", "The cup goes on...", ui::Centre(900, 60, 0, -160), Look().screenLabel.size), Look().quietText);
    // Both results occupy the same spot and are created active. Keep won before lost, since their
    // order is what tells them apart.
    Tint(Label(panel, "IMG_Won", "ROUND WON", ui::Centre(900, 140), Look().heading.size), Look().highlight);
    Tint(Label(panel, "IMG_Lost", "ROUND LOST", ui::Centre(900, 140), Look().heading.size), Look().warning);
}

GameObject& BuildOverLayers(GameObject& canvas, const InGameFrameOptions& options) {
    auto& layer = ui::MakePassThroughPanel(canvas, "Layer_OverLayers");
    auto& overlays = layer.AddComponent<Game_OverLayerController>();
    BuildWinner(layer, overlays);
    BuildLoser(layer, overlays, options.followButton);
    BuildProfile(layer, overlays);
    // Panel_UpdateRound stays unset without this option, so a game that calls Show_UpdateRound has
    // to ask for the panel.
    if (options.roundResult) BuildRoundResult(layer, overlays);
    // Created last in the layer, so the offline notice covers whichever result or profile is open.
    auto& offline = Dialog(layer, "Panel_Offline", 900, 300);
    Label(offline, "TXT_Offline", "You are offline", ui::Centre(800, 100), Look().amount.size);
    overlays.Panel_Offline = offline;
    layer.SetActive(false);
    return layer;
}

GameObject& BuildLoading(GameObject& canvas) {
    auto& layer = ui::MakePassThroughPanel(canvas, "Layer_Loading");
    auto& loading = layer.AddComponent<Game_LoadingController>();
    auto& top = ui::CreateImage(layer, "Panel_Top", ui::Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}}, Look().dialog);
    loading.Panel_Top = top;
    for (auto [name, field] : {std::pair{"Panel_Normal", &loading.Panel_Normal}, std::pair{"Panel_Competition", &loading.Panel_Competition}}) {
        // The panel stretches over the screen less the 120 of the top bar. On a height of 1080 it
        // is 960 high and its centre lies 60 below the middle, so its upper edge meets the bar
        // exactly. A different bar height changes both numbers, to minus half of it and minus all
        // of it.
        auto& panel = ui::CreateImage(layer, name, ui::Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -60}, {0, -120}}, Look().dialog);
        panel.SetActive(false);
        *field = panel;
    }
    layer.SetActive(false);
    return layer;
}

// Looked up on each call and not stored, because the frame may be built before the manager exists,
// as in BuildLudoGame. The result is null when the scene has no such object, and the hooks then do
// nothing.
GameRealTimeManager* RtManager() {
    GameObject* object = GameObject::Find("RT_Manager");
    return object ? object->GetComponent<GameRealTimeManager>() : nullptr;
}

}  // namespace

InGameFrame& BuildInGameFrame(const InGameFrameOptions& options) {
    AddArt();
    // The sort order of 10 puts this canvas above a table canvas of a lower order, such as the 0
    // used for Ludo.
    auto& canvas = ui::CreateCanvas("Canvas_InGame", ui::kLandscape, 10);
    auto& frame = canvas.AddComponent<InGameFrame>();
    // Left unset when the scene passes no table, so hiding the table behind a result is optional.
    if (options.gamePlay) frame.Layer_GamePlay = *options.gamePlay;
    frame.Layer_Sliders = BuildSliders(canvas);
    frame.Layer_OverLayers = BuildOverLayers(canvas, options);
    auto& season = ui::MakePassThroughPanel(canvas, "Layer_Season");
    season.SetActive(false);
    BuildSeasonLayer(season);
    frame.Layer_Season = season;
    // Built last so that loading covers the other layers. It must also come before
    // BuildSeasonVersus, which fills the Panel_Competition that BuildLoading creates.
    frame.Layer_Loading = BuildLoading(canvas);
    BuildSeasonVersus(*frame.Layer_Loading->GetComponent<Game_LoadingController>()->Panel_Competition);
    // The hooks capture nothing, so they hold no pointer that could go stale when the scene
    // changes.
    frame.hooks.Send_Message = [](const std::string& message) {
        if (GameRealTimeManager* rt = RtManager()) rt->Send_Message(message);
    };
    frame.hooks.ExitGame = [](bool isPlayAgain) {
        if (GameRealTimeManager* rt = RtManager()) rt->ExitGame(isPlayAgain);
    };
    return frame;
}

}  // namespace app::scenes
