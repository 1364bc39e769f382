// "SNOOKER_Game": the 8-ball table drawn from above with its cue and guide lines, the power
// slider on the left, the spin icon and its big cue ball on the right, the hand over a cue ball
// in hand, the pocket buttons of a called 8, the top bar with the prize, the two badges and
// their turn clocks, the message bubble and the end banner, inside the shared in-game frame.
#include <array>

#include "app/scenes/InGameFrame.h"
#include "app/scenes/SceneBuilders.h"
#include "core/Global.h"
#include "games/snooker/rules/SnookerBalls.h"
#include "games/snooker/table/Snooker_GameManager.h"
#include "games/snooker/table/Snooker_GameRealTimeManager.h"
#include "games/snooker/table/Snooker_GameViews.h"
#include "games/snooker/table/Snooker_Table.h"
#include "games/snooker/table/Snooker_TableView.h"
#include "match/contexts/Global_Snooker.h"
#include "match/ingame/ChatLine.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Theme.h"
#include "platform/engine/ui/Tween.h"
#include "platform/physics/scenarios/PoolTable.h"

namespace ui = engine::ui;
using engine::GameObject;

namespace app::scenes {
namespace {

using namespace SNOOKER;
using physics::scenarios::PoolTable;

// Puts a widget anchored at the bottom-left corner over a point of the table.
void PlaceOverTable(GameObject& object, ui::Vec2 world) {
    auto* rect = object.GetComponent<ui::RectTransform>();
    auto* graphic = object.GetComponent<ui::Image>();
    // The image is needed only to reach its canvas, but a widget without one is left where it is.
    if (!rect || !graphic) return;
    const ui::Vec2 screen = TableCamera().WorldToScreenPoint(world);
    const ui::Canvas* canvas = graphic->canvas();
    // The camera answers in screen pixels while anchoredPosition is in canvas units: with a scale
    // of 2, pixel (800, 400) becomes (400, 200). The result fits only a widget anchored at the
    // bottom-left corner, where both systems have their origin.
    const float scale = canvas ? canvas->scaleFactor() : 1;
    rect->anchoredPosition = {screen.x / scale, screen.y / scale};
}

// Grows a widget from `from` of its size to full size, overshooting a little, as it appears.
void PopIn(GameObject& object, float from, float seconds) {
    auto* rect = object.GetComponent<ui::RectTransform>();
    if (!rect) return;
    // A tween still running from an earlier appearance would fight the new one over the same
    // scale, so it is stopped before the start size is set.
    ui::tween::Kill(*rect);
    rect->SetLocalScale({from, from});
    ui::tween::Scale(*rect, {1, 1}, seconds).SetEase(ui::Ease::OutBack);
}

// A pocket's button for the call of the 8: shown only while the call is due.
class Snooker_CallPocketButtonController : public engine::Component {
public:
    // Counts from 1, while callPocketsShown is indexed from 0. A value of 0 would wrap round to a
    // huge index, so it must lie between 1 and kPocketCount.
    int potNumber = 1;
    ui::Vec2 at;
    // The state of the previous frame, kept so that the pop plays once when the call begins and
    // not again on every frame of it.
    bool wasShown = false;
    // The position is worked out anew each frame, so the button follows a change of camera or
    // canvas scale. It is hidden by colour and not by deactivating the object, so this method goes
    // on running and notices when the call becomes due.
    void LateUpdate() override {
        PlaceOverTable(gameObject(), at);
        auto* cue = Snooker_CueController::Instance.get();
        const bool shown = cue && cue->callPocketsShown[static_cast<std::size_t>(potNumber - 1)];
        if (shown && !wasShown) PopIn(gameObject(), 0.3f, 0.3f);
        wasShown = shown;
        if (auto* image = gameObject().GetComponent<ui::Image>()) {
            image->color = shown ? ui::Color{0.9f, 0.15f, 0.15f, 0.55f} : ui::Color{0, 0, 0, 0};
            // An invisible button must not catch touches meant for the table below it.
            image->raycastTarget = shown;
        }
    }
};

// The banner at the end of play, in its loss form when this device lost.
class Snooker_EndBanner : public engine::Component {
public:
    // Both pointers are set when the scene is built; either may be null, and that part is then
    // skipped.
    ui::Image* image = nullptr;
    ui::Text* label = nullptr;
    bool wasShown = false;
    // Uses the same scheme as the pocket buttons: the banner stays active and transparent, and
    // pops in on the first frame in which bannerShown is true. Without a cue controller it counts
    // as not shown.
    void LateUpdate() override {
        auto* cue = Snooker_CueController::Instance.get();
        const bool shown = cue && cue->bannerShown;
        if (shown && !wasShown) PopIn(gameObject(), 0.2f, 0.5f);
        wasShown = shown;
        // bannerLost is read only when shown is true, which already implies that the cue
        // controller exists.
        if (image) image->color = shown ? (cue->bannerLost ? ui::Color::Rgba8(120, 30, 30, 230) : ui::Color::Rgba8(230, 180, 30, 230))
                                        : ui::Color{0, 0, 0, 0};
        if (label) label->color = shown ? ui::Color::White() : ui::Color{0, 0, 0, 0};
    }
};

// Starts from the current settings, so whatever is not set here keeps its value. The result
// applies to the whole physics world, not just to this table.
void SetTablePhysics() {
    physics::WorldSettings s = engine::Physics::settings();
    // The table lies in the x-y plane, so gravity points along z: it holds the balls against the
    // bed and gives them no push across it.
    s.gravity = {0, 0, 10};
    // With a threshold above zero, contacts slower than it would not rebound, and soft touches
    // between balls or on a cushion would go dead.
    s.bounceThreshold = 0;
    // Kept tiny so that a ball rolling out slowly is not put to sleep before it has really
    // stopped.
    s.sleepThreshold = 0.000001f;
    s.defaultContactOffset = 0.0001f;
    s.solverIterations = 10;
    s.solverVelocityIterations = 1;
    s.timeScale = 2;
    engine::Physics::SetSettings(s);
}

// The default colour is evaluated at each call, so it follows the current theme. Raycasts are off
// so that a label never takes a touch from the button or area it lies on.
ui::Text& MakeText(GameObject& parent, const std::string& name, const ui::Box& box, const std::string& text, float size,
                   ui::Color colour = ui::Theme::Current().text) {
    ui::Text& t = *ui::CreateText(parent, name, box, text, size).GetComponent<ui::Text>();
    t.color = colour;
    t.raycastTarget = false;
    return t;
}

// A badge with its turn clock: the ring empties while the player may shoot.
Snooker_Avartar_Controller& Badge(GameObject& bar, const char* name, float anchorX, float x, ui::Image*& clock) {
    // anchorX serves as both anchor and pivot, so x is the gap between the bar's edge and the
    // badge's own edge: 0 with 20 puts the left badge 20 units in, and 1 with -20 mirrors it on
    // the right.
    const ui::Box box{{anchorX, 0.5f}, {anchorX, 0.5f}, {anchorX, 0.5f}, {x, 0}, {420, 100}};
    auto& object = ui::CreateImage(bar, name, box, ui::Color{0, 0, 0, 0});
    auto& badge = object.AddComponent<Snooker_Avartar_Controller>();
    // Mirrors the offsets inside the badge. The ring takes the first 96 units from the outer edge,
    // and the name starts at 110 on the left or -110 on the right, 14 clear of it.
    const float side = anchorX < 0.5f ? 1.0f : -1.0f;
    const ui::Box ringBox{{anchorX, 0.5f}, {anchorX, 0.5f}, {anchorX, 0.5f}, {0, 0}, {96, 96}};
    auto& ring = ui::CreateImage(object, "Clock", ringBox, ui::Color::Rgba8(60, 220, 90));
    // The caller's pointer is set here, which is how the ring reaches the component that runs the
    // turn clocks.
    clock = ring.GetComponent<ui::Image>();
    clock->type = ui::Image::Type::Filled;
    clock->fillMethod = ui::Image::FillMethod::Radial360;
    // 80 wide inside the 96 ring, so a rim of 8 units stays visible all round to show the time
    // left.
    ui::CreateImage(ring, "IMG_Avartar", ui::Centre(80, 80), ui::Color::Rgba8(200, 208, 220));
    const ui::TextAnchor align = anchorX < 0.5f ? ui::TextAnchor::MiddleLeft : ui::TextAnchor::MiddleRight;
    badge.TXT_Name = &MakeText(object, "TXT_Name", {{anchorX, 0.5f}, {anchorX, 0.5f}, {anchorX, 0.5f}, {side * 110, 18}, {300, 44}}, "", 30);
    badge.TXT_Name->alignment = align;
    badge.TXT_Status = &MakeText(object, "TXT_Status", {{anchorX, 0.5f}, {anchorX, 0.5f}, {anchorX, 0.5f}, {side * 110, -22}, {300, 34}}, "", 22);
    badge.TXT_Status->richText = true;
    badge.TXT_Status->alignment = align;
    badge.TXT_PlayingTime = &MakeText(object, "TXT_PlayingTime", {{anchorX, 0.5f}, {anchorX, 0.5f}, {anchorX, 0.5f}, {side * 330, 0}, {100, 40}}, "", 26);
    auto& reconnecting = ui::CreateImage(object, "IMG_Reconnecting", ui::Centre(30, 30, side * 60, -40), ui::Color::Rgba8(240, 150, 20));
    reconnecting.SetActive(false);
    badge.IMG_Reconnecting = &reconnecting;
    // Anchored to the badge's bottom edge with its own pivot at the top, so the bubble hangs 10
    // units below the badge.
    auto& bubble = ui::CreateImage(object, "ChatBubble", {{anchorX, 0}, {anchorX, 0}, {anchorX, 1}, {side * 120, -10}, {320, 80}}, ui::Color::White());
    auto& chat = bubble.AddComponent<Game_ChatItem>();
    chat.Canvas_Group = bubble.AddComponent<ui::CanvasGroup>();
    // The bubble starts invisible through its alpha and not by being deactivated, so the object
    // with the chat component stays active.
    chat.Canvas_Group->alpha = 0;
    chat.TXTPRO = MakeText(bubble, "TXTPRO", ui::Fill(8), "", 25, ui::Color::Black());
    badge.ChatItem = &chat;
    return badge;
}

void BuildTopBar(GameObject& canvas, Snooker_GameViewManager& views, Snooker_GameControllerScript& clocks) {
    const ui::Theme& theme = ui::Theme::Current();
    // The anchors run from 0 to 1 across the top with a width of 0 added, so the bar is as wide as
    // the canvas and 110 high.
    auto& bar = ui::CreateImage(canvas, "Panel_Top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 110}}, theme.bar);
    auto& top = bar.AddComponent<Snooker_GameTopViewManager>();
    auto& prize = ui::CreateImage(bar, "IMG_PRIZE", ui::Centre(300, 76), ui::Color::Rgba8(255, 196, 0));
    top.TXT_Prize = &MakeText(prize, "TXT_Prize", ui::Fill(), "", 36, ui::Color::Black());
    top.TXT_Prize->bold = true;
    auto& cup = ui::CreateImage(bar, "IMG_CUP", ui::Centre(60, 60, -190, 0), ui::Color::Rgba8(255, 196, 0));
    top.IMG_CUP = &cup;
    top.PLAYER_MY = &Badge(bar, "AvatarClock1", 0, 20, clocks.imageClock1);
    top.PLAYER_OPPONENT = &Badge(bar, "AvatarClock2", 1, -20, clocks.imageClock2);
    // The action is captured by value because it is a parameter that is gone once the helper
    // returns; views is a component on the canvas and is captured by reference. The listener is
    // registered with views as its owner.
    auto button = [&](const char* name, const char* label, float x, void (Snooker_GameViewManager::*action)()) {
        auto& b = ui::CreateButton(bar, name, ui::Centre(120, 70, x, 0), label);
        b.GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(views), [&views, action] { (views.*action)(); });
        return b.GetComponent<ui::Button>();
    };
    top.BTN_Menu = button("BTN_Menu", "MENU", -300, &Snooker_GameViewManager::Click_Menu);
    top.BTN_CHAT = button("BTN_CHAT", "CHAT", 300, &Snooker_GameViewManager::Click_Chat);
    top.BTN_EMOJI = button("BTN_EMOJI", "EMOJI", 430, &Snooker_GameViewManager::Click_Emoji);
}

void BuildControls(GameObject& canvas) {
    // The power slider: its cue starts at the top and is pulled down.
    auto& power = ui::MakePassThroughPanel(canvas, "Panel_Power", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, -40}, {90, 520}});
    ui::CreateImage(power, "Slider", ui::Centre(30, 500), ui::Color::Rgba8(40, 40, 50));
    auto& sliderCue = ui::CreateImage(power, "SliderCue", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {60, 90}}, ui::Color::Rgba8(214, 170, 110));
    auto& shot = sliderCue.AddComponent<Snooker_ShotPowerScript>();
    shot.cue = &sliderCue;
    shot.mainObject = &power;
    // shownX repeats the x of the panel's own box, and the two must change together. At -120 the
    // panel, 90 wide and placed by its left edge, ends at -30 and so lies wholly outside the
    // canvas.
    shot.shownX = 30;
    shot.hiddenX = -120;
    // The rest position has to match the y of the slider cue's box. From there to endY the cue has
    // 400 units of travel.
    shot.initialY = -10;
    shot.endY = -410;

    // The spin icon and the big ball with its knob.
    auto& icon = ui::CreateButton(canvas, "BTN_Spin", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, -200}, {90, 90}});
    icon.GetComponent<ui::Image>()->color = ui::Color::Rgba8(246, 246, 238);
    auto& marker = ui::CreateImage(icon, "circle2", ui::Centre(16, 16), ui::Color::Rgba8(220, 30, 30));
    // The dot lies on the icon and must let a tap through to the button under it. The knob on the
    // big ball does the same for the spin controller.
    marker.GetComponent<ui::Image>()->raycastTarget = false;
    auto& panel = ui::MakeBlockingPanel(canvas, "Panel_Spin");
    panel.GetComponent<ui::Image>()->color = ui::Color{0, 0, 0, 0.6f};
    auto& big = ui::CreateImage(panel, "cueSpinBallBig", ui::Centre(400, 400), ui::Color::Rgba8(246, 246, 238));
    auto& spin = big.AddComponent<Snooker_SpinController>();
    auto& knob = ui::CreateImage(big, "circle1", ui::Centre(50, 50), ui::Color::Rgba8(220, 30, 30));
    knob.GetComponent<ui::Image>()->raycastTarget = false;
    spin.panel = &panel;
    spin.circle1 = &knob;
    spin.circle2 = &marker;
    // The big ball's radius, half of its 400 units, stands for kSpinRadius + 0.35, so an offset of
    // the full kSpinRadius still falls inside the rim. A change to the ball's size has to change
    // the 200 too.
    spin.unitsToCanvas = 200 / (aim::kSpinRadius + 0.35f);
    // A fifth of the big ball's 200 radius is 40, which stays inside the icon's half-width of 45.
    spin.markerScale = 0.2f;
    // Hidden only after its parts are wired up. Open is reached through the icon, which lies
    // outside the panel and can therefore be pressed while the panel is hidden.
    panel.SetActive(false);
    icon.GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(spin), [&spin] { spin.Open(); });

    // The hand over a cue ball in hand.
    auto& hand = ui::CreateImage(canvas, "BallHand", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {70, 70}}, ui::Color{1, 1, 1, 0.25f});
    hand.AddComponent<Snooker_BallHand>();

    // The order gives the pockets their numbers: 1 to 3 along the top from left to right, then 4
    // to 6 along the bottom. The cue controller is read and called with these numbers, so
    // reordering the list would send a press to the wrong pocket. It must hold at least
    // kPocketCount points.
    constexpr std::array<ui::Vec2, 6> pockets = {ui::Vec2{PoolTable::kLeft, PoolTable::kTop}, ui::Vec2{0.019f, PoolTable::kTop},
                                                 ui::Vec2{PoolTable::kRight, PoolTable::kTop}, ui::Vec2{PoolTable::kLeft, PoolTable::kBottom},
                                                 ui::Vec2{0.019f, PoolTable::kBottom}, ui::Vec2{PoolTable::kRight, PoolTable::kBottom}};
    for (int i = 0; i < kPocketCount; ++i) {
        auto& b = ui::CreateButton(canvas, "BTN_Pocket" + std::to_string(i + 1), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {90, 90}});
        auto& pocket = b.AddComponent<Snooker_CallPocketButtonController>();
        pocket.potNumber = i + 1;
        pocket.at = pockets[static_cast<std::size_t>(i)];
        b.GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(pocket), [&pocket] {
            // The cue controller is looked up at the moment of the press, so a press without one
            // is simply ignored.
            if (auto* cue = Snooker_CueController::Instance.get()) cue->PocketPressed(pocket.potNumber);
        });
    }
}

}  // namespace

// The physics settings and the match data in the game manager are put in place before any scene
// object is created, so the components added afterwards find them ready. The canvas comes next,
// then the realtime callbacks that reach into it, and last the frame laid round it.
void BuildSnookerGame(const AppConfig&) {
    SetTablePhysics();
    Snooker_GameManager& gm = Snooker_GameManager::Instance();
    // Calling the pocket for the 8 is a rule of multiplayer matches only; the game against the bot
    // is played without it.
    gm.callPocketBlack = Global::IsMultiMode;
    // Ids that are already set are kept, here and for the bot below; the defaults only fill empty
    // ones.
    if (gm.idMy.empty()) gm.idMy = Global::UserId;
    if (!Global::IsMultiMode) {
        // With no second device in the match, this one takes the owner's role.
        gm.roomOwner = true;
        if (gm.idOpponent.empty()) gm.idOpponent = "BOT_OPPONENT";
    } else {
        // The match's own name for the opponent until the badge has the cached nickname.
        const auto& ids = Global::PlayerIdList;
        // Stops at the end of the shorter list, since ids and names are matched by position. If no
        // id fits, nameOpponent keeps its earlier value.
        for (std::size_t i = 0; i < ids.size() && i < Global::PlayerNameList.size(); ++i)
            if (ids[i] == gm.idOpponent) gm.nameOpponent = Global::PlayerNameList[i];
    }
    // A match takes its table from its GameID and not from anything local to this device.
    // Otherwise the frame count serves as a cheap pick from 0 to 2: frame 100 gives table 1.
    gm.tableNumber = Global::IsMultiMode ? TableNumberOf(Global_Snooker::GameID) : static_cast<int>(engine::Time::frameCount() % 3);

    auto& root = GameObject::Create("Snooker_Table");
    root.AddComponent<Snooker_SpawnBallsScript>();
    root.AddComponent<Snooker_CueController>();
    root.AddComponent<Snooker_TableView>();
    auto& results = root.AddComponent<Snooker_GameViewManager_WinLose>();
    // The order matters to anyone indexing the list: the win sound comes first, the loss sound
    // second.
    results.AudioClipList = {engine::audio::AudioClips::Get("snooker_win", 2), engine::audio::AudioClips::Get("snooker_lose", 2)};
    GameObject::Create("PotedBallsGUI").AddComponent<Snooker_PotedBallsGUIController>();

    auto& canvas = ui::CreateCanvas("Canvas_GamePlay", ui::kLandscape, 0);
    auto& views = canvas.AddComponent<Snooker_GameViewManager>();
    auto& clocks = canvas.AddComponent<Snooker_GameControllerScript>();
    // Transparent but still touchable over the whole canvas. It is created before the bar and the
    // controls so that they lie above it and get their touches first.
    auto& touch = ui::CreateImage(canvas, "TouchArea", ui::Fill(), ui::Color{0, 0, 0, 0});
    touch.AddComponent<Snooker_TouchArea>();
    BuildTopBar(canvas, views, clocks);
    BuildControls(canvas);

    // Hung 125 below the top edge, which clears the 110-high bar by 15.
    auto& bubble = ui::CreateImage(canvas, "MessageBubble", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -125}, {760, 64}}, ui::Color{0, 0, 0, 0.65f});
    bubble.GetComponent<ui::Image>()->raycastTarget = false;
    clocks.messageBubble = &bubble;
    clocks.messageBubbleText = &MakeText(bubble, "BubbleText", ui::Fill(6), "", 30);
    bubble.SetActive(false);

    auto& groups = ui::CreateImage(canvas, "BallsMessage", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {620, 110}},
                                   ui::Color{0.05f, 0.05f, 0.08f, 0.85f});
    groups.GetComponent<ui::Image>()->raycastTarget = false;
    // Switches raycasts off for the whole group, children included, so the message never stands in
    // the way of a shot.
    groups.AddComponent<ui::CanvasGroup>().blocksRaycasts = false;
    auto& groupMessage = groups.AddComponent<Snooker_ChangeBallsMessageText>();
    groupMessage.label = &MakeText(groups, "TXT_Group", ui::Fill(8), Snooker_ChangeBallsMessageText::kStripes, 56);
    groupMessage.label->alignment = ui::TextAnchor::MiddleCenter;

    // Starts fully transparent; Snooker_EndBanner colours it and its label once play has ended.
    auto& banner = ui::CreateImage(canvas, "IMG_Banner", ui::Centre(700, 160), ui::Color{0, 0, 0, 0});
    banner.GetComponent<ui::Image>()->raycastTarget = false;
    auto& end = banner.AddComponent<Snooker_EndBanner>();
    end.image = banner.GetComponent<ui::Image>();
    end.label = &MakeText(banner, "Text", ui::Fill(), "8", 90, ui::Color{0, 0, 0, 0});

    auto& rtObject = GameObject::Create("RT_Manager");
    auto& rt = rtObject.AddComponent<Snooker_GameRealTimeManager>();
    // The top bar is looked up for each message and not captured, so a message that arrives
    // without a bar or without that player's badge is dropped.
    rt.showBubble = [](bool own, const std::string& text) {
        auto* top = Snooker_GameTopViewManager::Instance.get();
        if (!top) return;
        if (Snooker_Avartar_Controller* badge = own ? top->PLAYER_MY : top->PLAYER_OPPONENT) badge->Show_Message(text);
    };
    // Refers to the canvas's view manager directly, so that component has to outlive any call to
    // this callback.
    rt.hideMenuChat = [&views] { views.Hide_AllMenuChat(); };

    InGameFrameOptions options;
    options.gamePlay = &canvas;
    options.roundResult = true;
    options.followButton = true;
    // Only the address is kept, so the frame has to live as long as the view manager uses it.
    views.frame = &BuildInGameFrame(options);
}

}  // namespace app::scenes
