// "DICE_Game": the Dice table — the tray and its two physics dice, one tile per player in two
// columns, the top bar with the round clock and the prize, the roll button, the round banner and
// the draw panel — inside the in-game frame every game shares.
#include "app/scenes/InGameFrame.h"
#include "app/scenes/SceneBuilders.h"
#include "core/Backend_Manager.h"
#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "games/dice/DeterministicDiceRoller.h"
#include "games/dice/DiceTray.h"
#include "games/dice/DiceTrayView.h"
#include "games/dice/Dice_GameController.h"
#include "games/dice/Dice_GameDiceController.h"
#include "games/dice/Dice_GamePlayerItem.h"
#include "games/dice/Dice_GameRealTimeManager.h"
#include "games/dice/Dice_GameResults.h"
#include "games/dice/Dice_GameViews.h"
#include "match/contexts/Global_Dice.h"
#include "match/ingame/ChatLine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/Tween.h"

namespace ui = engine::ui;
using engine::GameObject;

namespace app::scenes {
namespace {

using namespace DICE;

// The tile width also sets the width of the columns and their distance from the screen's edges.
constexpr float kTileWidth = 420, kTileHeight = 84;

// Dereferences without a check, so the object must already carry a Text.
ui::Text& TextOf(GameObject& object) { return *object.GetComponent<ui::Text>(); }

// Creates a text with its alignment and colour in one call. The default colour is evaluated at
// each call, so it follows the theme that is current at that moment.
ui::Text& MakeText(GameObject& parent, const std::string& name, const ui::Box& box, const std::string& text, float size,
                   ui::TextAnchor anchor = ui::TextAnchor::MiddleCenter, ui::Color colour = ui::Theme::Current().text) {
    ui::Text& t = TextOf(ui::CreateText(parent, name, box, text, size));
    t.alignment = anchor;
    t.color = colour;
    return t;
}

// Makes a coloured badge with a caption. It starts hidden, and the caller keeps the reference to
// switch it on later.
GameObject& Mark(GameObject& parent, const std::string& name, const ui::Box& box, ui::Color colour, const std::string& text) {
    auto& mark = ui::CreateImage(parent, name, box, colour);
    MakeText(mark, "Text", ui::Fill(), text, 22).bold = true;
    mark.SetActive(false);
    return mark;
}

// One tile: background, avatar, name, score, rolling mark, crown, connection marks, bubble.
engine::Prefab TilePrefab(const char* name, bool bubbleRight) {
    // The builder runs later, when a tile is created, so bubbleRight is captured by value; the
    // argument itself is gone by then. Each run builds a complete tile and fills the fields of its
    // two components with the new children.
    return {name, [bubbleRight](GameObject& tile) {
                ui::Place(tile, ui::Centre(kTileWidth, kTileHeight));
                auto& item = tile.AddComponent<Dice_GamePlayerItem>();
                auto& label = tile.AddComponent<Dice_GamePlayerLabel>();
                tile.AddComponent<ui::CanvasGroup>();
                item.Background = &tile.AddComponent<ui::Image>();
                auto& avatar = ui::CreateButton(tile, "BTN_Avatar", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {70, 70}});
                avatar.GetComponent<ui::Image>()->color = ui::Color::Rgba8(200, 208, 220);
                label.IMG_PIC = avatar.GetComponent<ui::Image>();
                // The label component sits on the tile and the avatar is the tile's child, so the
                // captured reference stays valid as long as the button can be pressed.
                avatar.GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(label), [&label] { label.Click_Avartar(); });
                label.TXT_Name = &MakeText(tile, "TXT_Name", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {90, 0}, {210, 60}}, "", 28,
                                           ui::TextAnchor::MiddleLeft, ui::Color::Rgba8(30, 30, 30));
                auto& scoreBox = ui::CreateImage(tile, "Score", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {90, 64}},
                                                 ui::Color::Rgba8(30, 40, 60));
                item.TXT_SCORE = &MakeText(scoreBox, "TXT_SCORE", ui::Fill(), "0", 36);
                item.TXT_SCORE->bold = true;
                // The score box covers 12 to 102 from the tile's right edge and this mark 110 to
                // 150, so both can be visible at once.
                item.OBJ_Roll = &Mark(tile, "OBJ_Roll", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-110, 0}, {40, 40}},
                                      ui::Color::Rgba8(250, 200, 40), "...");
                // The pivot is the crown's centre, so it straddles the tile's corner: it reaches
                // from 6 left of the edge to 34 inside it, and 7 above the top.
                auto& crown = ui::CreateImage(tile, "IMG_Crown", {{0, 1}, {0, 1}, {0.5f, 0.5f}, {14, -8}, {40, 30}},
                                              ui::Color::Rgba8(255, 196, 0));
                MakeText(crown, "Text", ui::Fill(), "1ST", 16, ui::TextAnchor::MiddleCenter, ui::Color::Black()).bold = true;
                crown.SetActive(false);
                item.IMG_Crown = crown.GetComponent<ui::Image>();
                // The two connection marks use the same box, so showing one calls for hiding the
                // other.
                item.OBJ_Reconnect = &Mark(tile, "OBJ_Reconnect", ui::Centre(200, 40, 60, -22), ui::Color::Rgba8(240, 150, 20), "Reconnecting");
                item.OBJ_Disconnect = &Mark(tile, "OBJ_Disconnect", ui::Centre(200, 40, 60, -22), ui::Color::Rgba8(200, 40, 40), "Left");
                // The bubble opens outside the tile. With bubbleRight its left edge is pinned 10
                // beyond the tile's right edge; otherwise anchor, pivot and offset are mirrored
                // and its right edge ends 10 before the tile's left edge.
                auto& bubble = ui::CreateImage(tile, "ChatBubble",
                                               {{bubbleRight ? 1.0f : 0.0f, 0.5f}, {bubbleRight ? 1.0f : 0.0f, 0.5f},
                                                {bubbleRight ? 0.0f : 1.0f, 0.5f}, {bubbleRight ? 10.0f : -10.0f, 0}, {320, 80}},
                                               ui::Color::White());
                auto& chat = bubble.AddComponent<Game_ChatItem>();
                chat.Canvas_Group = bubble.AddComponent<ui::CanvasGroup>();
                // The bubble is made invisible through its alpha and stays active, unlike the
                // marks above.
                chat.Canvas_Group->alpha = 0;
                ui::Text& line = MakeText(bubble, "TXTPRO", ui::Fill(8), "", 25, ui::TextAnchor::MiddleCenter, ui::Color::Black());
                chat.TXTPRO = line;
                item.ChatBubble = &bubble;
            }};
}

GameObject& Column(GameObject& parent, const std::string& name, float anchorX) {
    // The column stretches with the canvas. Its top is 130 below the canvas's top, clear of the
    // 110 high bar, and its height is the canvas's less 150, which leaves 20 free at the bottom.
    auto& column = ui::MakePassThroughPanel(parent, name, {{anchorX, 0}, {anchorX, 1}, {anchorX, 1}, {0, -130}, {kTileWidth, -150}});
    auto& layout = column.AddComponent<ui::VerticalLayoutGroup>();
    layout.spacing = 6;
    // Tiles keep their own size and stack from the top, so a column with few players is not spread
    // over the whole height.
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = false;
    layout.childAlignment = ui::TextAnchor::UpperCenter;
    return column;
}

// Builds the bar across the top edge and fills the fields of its component. The bar's component
// holds what is displayed, while the three button presses go to the view manager on the canvas.
void BuildTopBar(GameObject& canvas, Dice_GameViewManager& views) {
    const ui::Theme& theme = ui::Theme::Current();
    auto& bar = ui::CreateImage(canvas, "Panel_Top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 110}}, theme.bar);
    auto& top = bar.AddComponent<Dice_GameTopViewManager>();
    auto& pic = ui::CreateImage(bar, "IMG_Player", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {84, 84}}, ui::Color::Rgba8(200, 208, 220));
    top.IMG_Player = pic.GetComponent<ui::Image>();
    top.TXT_Name = &MakeText(bar, "TXT_Name", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {112, 18}, {300, 44}}, "", 30, ui::TextAnchor::MiddleLeft);
    auto& status = ui::CreateImage(bar, "IMG_Status", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {112, -26}, {22, 22}}, theme.switchOff);
    top.IMG_Status = status.GetComponent<ui::Image>();
    top.TXT_CASH = &MakeText(bar, "TXT_CASH", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {150, -26}, {200, 40}}, "", 28, ui::TextAnchor::MiddleLeft);
    top.TXT_COINS = &MakeText(bar, "TXT_COINS", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {360, -26}, {200, 40}}, "", 28, ui::TextAnchor::MiddleLeft);
    auto& prize = ui::CreateImage(bar, "IMG_PRIZE", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-330, 0}, {260, 76}}, ui::Color::Rgba8(255, 196, 0));
    top.IMG_PRIZE = prize.GetComponent<ui::Image>();
    top.TXT_Prize = &MakeText(prize, "TXT_Prize", ui::Fill(), "", 36, ui::TextAnchor::MiddleCenter, ui::Color::Black());
    top.TXT_Prize->bold = true;
    // The level text has the same centre as the prize box, so the two are alternatives for one
    // place on the bar.
    top.TXT_LEVEL = &MakeText(bar, "TXT_LEVEL", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-330, 0}, {300, 60}}, "", 34);
    top.TXT_TIME = &MakeText(bar, "TXT_TIME", ui::Centre(220, 80), "00:30", 56);
    top.TXT_TIME->bold = true;
    auto& wp = ui::CreateImage(bar, "WP_BOX", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {260, 0}, {140, 70}}, ui::Color::Rgba8(90, 60, 160));
    MakeText(wp, "Text", ui::Fill(), "WP", 30);
    top.WP_BOX = &wp;
    // Creates a button at the bar's right edge that calls the given method of the view manager.
    // The method pointer is copied into the listener because the parameter ends with this call,
    // while the view manager is held by reference. At 150 wide and in steps of 160, the buttons
    // are 10 apart.
    auto button = [&](const char* name, const char* label, float x, void (Dice_GameViewManager::*action)()) {
        auto& b = ui::CreateButton(bar, name, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {x, 0}, {150, 80}}, label);
        b.GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(views), [&views, action] { (views.*action)(); });
        return b.GetComponent<ui::Button>();
    };
    top.BTN_EMOJI = button("BTN_EMOJI", "EMOJI", -16, &Dice_GameViewManager::Click_Emoji);
    top.BTN_CHAT = button("BTN_CHAT", "CHAT", -176, &Dice_GameViewManager::Click_Chat);
    top.BTN_Menu = button("BTN_Menu", "MENU", -336, &Dice_GameViewManager::Click_Menu);
}

}  // namespace

void BuildDiceGame(const AppConfig&) {
    // The physics settings are applied before the tray and its dice are built.
    SetDicePhysics();
    auto& root = GameObject::Create("Dice_Table");
    const DiceTrayObjects tray = BuildDiceTray(root);
    auto& roller = root.AddComponent<DeterministicDiceRoller>();
    // The roller and the tray view work on the same dice container, so the view draws the very
    // dice that the roller moves.
    roller.diceContainer = tray.diceContainer;
    auto& trayView = root.AddComponent<DiceTrayView>();
    trayView.diceContainer = tray.diceContainer;

    auto& canvas = ui::CreateCanvas("Canvas_GamePlay", ui::kLandscape, 0);
    auto& views = canvas.AddComponent<Dice_GameViewManager>();
    auto& match = root.AddComponent<Dice_GameController>();
    auto& dice = root.AddComponent<Dice_GameDiceController>();
    root.AddComponent<Dice_GameShakeDetector>();
    auto& results = root.AddComponent<Dice_GameViewManager_WinLose>();
    // The order matters: the win sound is entry 0 and the lose sound entry 1.
    results.AudioClipList = {engine::audio::AudioClips::Get("dice_win", 2), engine::audio::AudioClips::Get("dice_lose", 2)};
    match.deterministicDiceRoller = &roller;

    BuildTopBar(canvas, views);
    match.Panel_Content_Left = &Column(canvas, "Panel_Content_Left", 0.0f);
    match.Panel_Content_Left->GetComponent<ui::RectTransform>()->anchoredPosition = {kTileWidth * 0.5f + 16, -130};
    match.Panel_Content_Right = &Column(canvas, "Panel_Content_Right", 1.0f);
    match.Panel_Content_Right->GetComponent<ui::RectTransform>()->anchoredPosition = {-kTileWidth * 0.5f - 16, -130};
    // Players on the left get bubbles that open to the right and those on the right the reverse,
    // so the bubbles point towards the middle of the table and not off the screen.
    match.Prefab_PlayerObj_Left = TilePrefab("PlayerObj_Left", true);
    match.Prefab_PlayerObj_Right = TilePrefab("PlayerObj_Right", false);

    auto& roll = ui::CreateButton(canvas, "BTN_ROLL", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {360, 120}}, "ROLL");
    // The press goes straight to the dice controller; the match controller receives the same
    // button below.
    roll.GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(dice), [&dice] { dice.Roll_Dices(); });
    match.BTN_ROLL = roll.GetComponent<ui::Button>();
    match.TXT_ROUND = &MakeText(canvas, "TXT_ROUND", ui::Centre(600, 140, 0, 120), "", 110);
    match.TXT_ROUND->bold = true;
    match.TXT_TIMER_PREPARE = &MakeText(canvas, "TXT_TIMER_PREPARE", ui::Centre(300, 200, 0, -40), "", 150);
    match.TXT_TIMER_PREPARE->bold = true;

    auto& banner = ui::CreateImage(canvas, "IMG_WIN_ROUND", ui::Centre(760, 220, 0, 60), ui::Color::Rgba8(255, 196, 0));
    auto& winner = banner.AddComponent<Dice_GameRoundWinner>();
    winner.IMG_PIC = ui::CreateImage(banner, "IMG_PIC", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {160, 160}}, ui::Color::Rgba8(200, 208, 220))
                         .GetComponent<ui::Image>();
    // The text box is the banner's width less 200, shifted right by 90: it runs from 190 to 750
    // and so starts 10 after the picture, which ends at 180.
    winner.TXT_Message = &MakeText(banner, "TXT_Message", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {90, 0}, {-200, -20}}, "", 40,
                                   ui::TextAnchor::MiddleCenter, ui::Color::Black());
    // The banner is hidden by scaling it to nothing, not by deactivating it, so it stays active
    // and only its scale has to change for it to appear.
    banner.transform.localScale = {0, 0, 1};

    auto& draw = ui::CreateImage(canvas, "Panel_Draw", ui::Centre(700, 560, 0, 0), ui::Theme::Current().dialog);
    MakeText(draw, "TXT_Title", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 70}}, "DRAW", 52).bold = true;
    // With a height of 560 - 120 = 440 and a shift of 40 down, the rows start 100 below the
    // panel's top, under the title that ends at 80.
    auto& drawContent = ui::MakePassThroughPanel(draw, "Panel_Draw_Content", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -40}, {-40, -120}});
    auto& drawLayout = drawContent.AddComponent<ui::VerticalLayoutGroup>();
    drawLayout.spacing = 6;
    drawLayout.childForceExpandHeight = false;
    draw.transform.localScale = {0, 0, 1};

    // From here on the match controller's view callbacks are filled in; through them it reaches
    // the screen without holding the view objects itself. This one looks up the top bar at each
    // call and does nothing if the bar or its clock text is absent.
    match.views.SetTime = [](const std::string& text) {
        if (auto* top = Dice_GameTopViewManager::Instance.get(); top && top->TXT_TIME) top->TXT_TIME->text = text;
    };
    match.views.Show_Prize = [](int round, ui::Color colour) {
        if (Dice_GameTopViewManager::Instance) Dice_GameTopViewManager::Instance->Show_Prize(round, colour);
    };
    match.views.Set_RoundWinner = [&winner](const std::string& id, int score) { winner.Set_RoundWinner(id, score); };
    // Fills the draw panel anew for each draw, with one row per player id, then plays its opening
    // and closing. The panel and its content are captured by reference, so they must exist for as
    // long as the match controller may call this.
    match.views.Show_Draw = [&draw, &drawContent](const std::vector<std::string>& ids, int score) {
        // Rows of an earlier draw are removed first, so players do not pile up from round to
        // round.
        for (GameObject* row : drawContent.Children()) engine::Destroy(*row);
        for (const std::string& id : ids) {
            // A row takes 70 plus the spacing of 6, so five rows use 374 of the content's 440.
            auto& row = ui::CreateImage(drawContent, "Draw_Item", ui::Centre(620, 70), ui::Color::Rgba8(236, 240, 245));
            auto& item = row.AddComponent<Dice_GameDrawPlayerItem>();
            item.IMG_PIC = ui::CreateImage(row, "IMG_PIC", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {56, 56}}, ui::Color::Rgba8(200, 208, 220))
                               .GetComponent<ui::Image>();
            item.TXT_Name = &MakeText(row, "TXT_Name", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {80, 0}, {400, 56}}, "", 30,
                                      ui::TextAnchor::MiddleLeft, ui::Color::Black());
            item.TXT_Score = &MakeText(row, "TXT_Score", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {100, 56}}, "", 34,
                                       ui::TextAnchor::MiddleRight, ui::Color::Black());
            // The row's fields are assigned before this call. All rows get the same score, since
            // the players listed are level.
            item.Set_DrawItem(id, score);
        }
        // The scale is reset so that the panel grows from nothing even if an earlier showing was
        // still under way.
        draw.transform.localScale = {0, 0, 1};
        // The closing starts only once the opening has completed, and its delay counts from then:
        // 0.5 to grow, 4.5 in full view and 0.5 to shrink, 5.5 in total.
        ui::tween::Scale(draw.transform, {1, 1, 1}, 0.5f).OnComplete([&draw] {
            ui::tween::Scale(draw.transform, {0, 0, 1}, 0.5f).SetDelay(4.5f);
        });
    };
    match.views.Hide_Loading = [&views] { views.Hide_Loading(); };
    // The flag is read at each call and not copied here, so the controller sees a result as soon
    // as it is set.
    match.views.IsExistResult = [&results] { return results.IsExistResult; };
    // The coroutine runs on the results component, so this returns to the controller without
    // waiting for the win display to finish.
    match.views.Show_Win = [&results](int place) { results.StartCoroutine(results.Show_Win(place)); };
    match.views.Show_Lose = [&results] { results.StartCoroutine(results.Show_Lose()); };
    match.views.Title = [&match] {
        if (!match.TXT_ROUND) return;
        engine::Transform& t = match.TXT_ROUND->gameObject().transform;
        t.localScale = {0, 0, 1};
        // Grows for 0.5, stays for 2 and shrinks for 0.5. The inner callback runs after this
        // function has returned; t is itself a reference, so the capture is bound to the text's
        // transform and not to a local value.
        ui::tween::Scale(t, {1, 1, 1}, 0.5f).OnComplete([&t] { ui::tween::Scale(t, {0, 0, 1}, 0.5f).SetDelay(2); });
    };

    // The real-time manager gets an object of its own, apart from the table's root, and is tied to
    // the rest through the three callbacks below.
    auto& rtObject = GameObject::Create("RT_Manager");
    auto& rt = rtObject.AddComponent<Dice_GameRealTimeManager>();
    rt.isExistResult = [&results] { return results.IsExistResult; };
    rt.showBubble = [](const std::string& playerId, const std::string& text) {
        // A message is dropped quietly when there is no match controller or when the sender has no
        // tile at the table.
        if (!Dice_GameController::Instance) return;
        if (Dice_GamePlayerItem* tile = Dice_GameController::Instance->TileOf(playerId)) ShowDiceBubble(tile->ChatBubble, text);
    };
    rt.hideMenuChat = [&views] { views.Hide_AllMenuChat(); };

    // The shared frame is built last, around the finished canvas, and then handed to the view
    // manager. The button listeners wired above are only registered during the build, so none of
    // them runs before the frame is set.
    InGameFrameOptions options;
    options.gamePlay = &canvas;
    options.roundResult = true;
    options.followButton = true;
    views.frame = &BuildInGameFrame(options);
}

}  // namespace app::scenes
