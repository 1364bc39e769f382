// "WHOT_Game": the Whot table (six seats, the piles, the clock, the dialog, the pop-up and the shape
// chooser), its top bar, the dealer, the sound board, the result step and "RT_Manager", inside
// the shared in-game frame.
#include <array>

#include "app/scenes/InGameFrame.h"
#include "app/scenes/MatchPieces.h"
#include "app/scenes/SceneBuilders.h"
#include "games/whot/table/Whot_DealerSystem.h"
#include "games/whot/table/Whot_GameRealTimeManager.h"
#include "games/whot/table/Whot_GameViewManager.h"
#include "games/whot/table/Whot_PlayerSystem.h"
#include "games/whot/table/Whot_TableParts.h"
#include "match/ingame/ChatLine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/TextureStore.h"
#include "platform/engine/ui/Builders.h"

namespace ui = engine::ui;
using engine::GameObject;
using namespace Whot_Game;

namespace app::scenes {
namespace {

// Builds the object tree of a six-seat card table and wires the made objects into the components
// that run it. BuildWhotGame makes the canvas, the shared frame and the stand-alone managers, then
// a view that is passed to Seat, Piles and Messages, which create panels and store references to
// them in its fields. Parts shown at times, such as the dialog or the crown, are made here and
// switched off, so game code just has to switch them on. Seats come before the piles, whose market
// button needs seat 0, and the dealer comes last because it takes the whole seat list.
const ui::Color kHighlight = ui::Color::Rgba8(255, 214, 60);
const ui::Color kFelt = ui::Color::Rgba8(16, 92, 58);

// Where each seat's badge and cards sit; seat 0 is the user's at the bottom.
struct SeatPlace {
    ui::Vec2 badge;
    ui::Vec2 cards;
    // Sets just the width of the hand's panel; Seat gives each panel the same height of 150.
    float cardsWidth;
};
// Indexed by seat number, with offsets from the table's centre and y growing upwards. The numbers
// do not run round the table: 2 and 3 are the upper right and left corners, 4 and 5 the right and
// left sides.
constexpr std::array<SeatPlace, 6> kSeats = {{
    {{-760, -400}, {0, -400}, 1000},
    {{-260, 330}, {80, 250}, 520},
    {{600, 330}, {600, 110}, 380},
    {{-600, 330}, {-600, 110}, 380},
    {{760, -110}, {760, -260}, 300},
    {{-760, -110}, {-760, -260}, 300},
}};

ui::Text& TextOf(GameObject& parent, const std::string& name, const std::string& text, const ui::Box& box, float size,
                 ui::TextAnchor align = ui::TextAnchor::MiddleCenter) {
    // The alignment is set after creation, and the label itself is returned so that callers can
    // store it or restyle it in the same statement.
    auto& label = *ui::CreateText(parent, name, box, text, size).GetComponent<ui::Text>();
    label.alignment = align;
    return label;
}

Game_ChatItem& Bubble(GameObject& parent, ui::Vec2 at) {
    auto& bubble = ui::MakePassThroughPanel(parent, "Chat_Item", ui::Centre(260, 80, at.x, at.y));
    auto& item = bubble.AddComponent<Game_ChatItem>();
    item.Canvas_Group = bubble.AddComponent<ui::CanvasGroup>();
    // The bubble starts hidden twice over: its group has alpha 0 and its text object is inactive.
    // Showing a line means undoing both.
    item.Canvas_Group->alpha = 0;
    auto& back = ui::CreateImage(bubble, "Back", ui::Fill(), ui::Color::White());
    back.GetComponent<ui::Image>()->raycastTarget = false;
    auto& text = TextOf(back, "TXTPRO", "", ui::Fill(6), 13);
    text.color = ui::Color::Black();
    item.TXTPRO = text;
    text.gameObject().SetActive(false);
    return item;
}

// Builds one seat in two separate places: the badge with its status parts, and the panel for its
// cards. The index picks the place in kSeats and becomes SIT_INDEX, so it must lie in 0 to 5.
Whot_PlayerSystem& Seat(GameObject& table, int index, Whot_GameViewManager& view) {
    const SeatPlace& place = kSeats[static_cast<std::size_t>(index)];
    auto& badge = ui::MakePassThroughPanel(table, "Seat_" + std::to_string(index), ui::Centre(220, 150, place.badge.x, place.badge.y));
    auto& seat = badge.AddComponent<Whot_PlayerSystem>();
    seat.SIT_INDEX = index;
    auto& out = *ui::CreateImage(badge, "IMG_OUT", ui::Centre(112, 112, 0, 20), kHighlight).GetComponent<ui::Image>();
    // The highlight is hidden through its alpha and the object stays active, unlike the crown and
    // the connection labels below, which are switched off as objects.
    out.color.a = 0;
    out.raycastTarget = false;
    seat.IMG_OUT = out;
    auto& pic = *ui::CreateImage(badge, "IMG_PIC", ui::Centre(96, 96, 0, 20)).GetComponent<ui::Image>();
    pic.sprite = match::DefaultAvatar();
    seat.IMG_PIC = pic;
    seat.TXT_PlayerName = TextOf(badge, "TXT_PlayerName", "", ui::Centre(220, 36, 0, -48), 24);
    auto& count = ui::CreateImage(badge, "Count", ui::Centre(48, 48, 70, 60), ui::Color::Rgba8(20, 20, 24));
    seat.TXT_CARD_COUNT = TextOf(count, "TXT_CARD_COUNT", "0", ui::Fill(), 24);
    auto& crown = ui::CreateImage(badge, "IMG_Crown", ui::Centre(80, 40, 0, 90), kHighlight);
    TextOf(crown, "Text", "WINNER", ui::Fill(), 18).color = ui::Color::Black();
    crown.SetActive(false);
    seat.IMG_Crown = crown;
    auto& reconnect = ui::CreateImage(badge, "OBJ_Reconnect", ui::Centre(200, 36, 0, 20), ui::Color{0, 0, 0, 0.7f});
    TextOf(reconnect, "Text", "Reconnecting...", ui::Fill(), 20);
    reconnect.SetActive(false);
    seat.OBJ_Reconnect = reconnect;
    auto& left = ui::CreateImage(badge, "OBJ_Disconnected", ui::Centre(200, 36, 0, 20), ui::Color::Rgba8(150, 20, 20, 220));
    TextOf(left, "Text", "LEFT", ui::Fill(), 22);
    left.SetActive(false);
    seat.OBJ_Disconnected = left;
    seat.Chat_Item = Bubble(badge, {0, 120});

    // This panel hangs on the table and not on the badge, so place.cards is measured from the
    // table's centre, as place.badge is.
    auto& cards = ui::MakePassThroughPanel(table, index == 0 ? "ContentPanel_User" : "ContentPanel_Player" + std::to_string(index),
                                           ui::Centre(place.cardsWidth, 150, place.cards.x, place.cards.y));
    seat.CARD_TRANSFORM = ui::MakePassThroughPanel(cards, "CARD_TRANSFORM", ui::Centre(10, 10));
    // Seat 0 goes into a field of its own, which leaves slot 0 of ContentPanel_Players null. The
    // other seats write by index, so the list must already have its six slots.
    if (index == 0) view.ContentPanel_User = cards;
    else view.ContentPanel_Players[static_cast<std::size_t>(index)] = &cards;
    return seat;
}

void Piles(GameObject& table, Whot_GameViewManager& view, Whot_PlayerSystem& user) {
    auto& market = ui::MakePassThroughPanel(table, "MARKET", ui::Centre(kCardWidth, kCardHeight, -180, 40));
    view.MARKET_CONTENT = ui::MakePassThroughPanel(market, "MARKET_CONTENT");
    view.MARKET_CARD_POSITION = ui::MakePassThroughPanel(market, "MARKET_CARD_POSITION", ui::Centre(10, 10));
    // An invisible button covers the whole market pile: the image's alpha is 0, and a press
    // anywhere on the pile asks seat 0 to pick a card.
    auto& pick = ui::CreateButton(market, "BTN_Market", ui::Fill(), "");
    pick.GetComponent<ui::Image>()->color = ui::Color{0, 0, 0, 0};
    // The listener keeps a Ref and tests it on each press, instead of holding the plain reference
    // that was passed in.
    engine::Ref<Whot_PlayerSystem> seat = user;
    pick.GetComponent<ui::Button>()->onClick.AddListener([seat] {
        if (seat) seat->Event_PICK_CARD();
    });
    view.TXT_MarketCards = TextOf(table, "TXT_MarketCards", "Market : 0", ui::Centre(260, 40, -180, -50), 28);

    auto& played = ui::MakePassThroughPanel(table, "PLAYED", ui::Centre(kCardWidth, kCardHeight, 180, 40));
    view.PLAYED_CONTENT = ui::MakePassThroughPanel(played, "PLAYED_CONTENT");
    view.PLAYED_CARD_POSITION = ui::MakePassThroughPanel(played, "PLAYED_CARD_POSITION", ui::Centre(10, 10));

    auto& clock = ui::CreateImage(table, "IMG_PROGRESS_BACK", ui::Centre(120, 120, 0, 40), ui::Color{0, 0, 0, 0.35f});
    clock.GetComponent<ui::Image>()->sprite = engine::render::TextureStore::MakeSprite("whot/ring");
    // The same ring picture is used twice: dimly behind, and here as a filled image on top whose
    // fillAmount shows the time. It starts at 0, so no arc is drawn until the clock is set.
    auto& ring = *ui::CreateImage(clock, "IMG_PROGRESS", ui::Fill(), kHighlight).GetComponent<ui::Image>();
    ring.sprite = engine::render::TextureStore::MakeSprite("whot/ring");
    ring.type = ui::Image::Type::Filled;
    ring.fillAmount = 0;
    // The ticking sound sits on the ring's own object. The clip loops, so whatever starts it must
    // also stop it; nothing here plays it.
    auto& tick = ring.gameObject().AddComponent<engine::audio::AudioSource>();
    tick.clip = engine::audio::AudioClips::Get("Clip_Tick");
    tick.loop = true;
    view.IMG_PROGRESS = ring;
    view.TXT_TIMECOUNT = TextOf(clock, "TXT_TIMECOUNT", "20s", ui::Fill(), 36);
    view.TXT_TIMECOUNT->bold = true;
}

void Messages(GameObject& table, Whot_GameViewManager& view) {
    auto& dialog = ui::CreateImage(table, "PANEL_DIALOG", ui::Centre(560, 60, 0, -105), ui::Color{0, 0, 0, 0.55f});
    dialog.GetComponent<ui::Image>()->raycastTarget = false;
    view.TXT_MESSAGE = TextOf(dialog, "TXT_MESSAGE", "", ui::Fill(), 30);
    dialog.SetActive(false);
    view.PANEL_DIALOG = dialog;

    auto& chooser = ui::MakeBlockingPanel(table, "PANEL_SYMBOL", ui::Centre(760, 150, 0, -215), ui::Color{0, 0, 0, 0.6f});
    TextOf(chooser, "TXT_Title", "I NEED", ui::Centre(740, 30, 0, 56), 24);
    const std::array<std::pair<const char*, Whot_CardShap>, 5> shapes = {{{"BTN_Circle", Whot_CardShap::CIRCLE},
                                                                         {"BTN_Triangle", Whot_CardShap::TRIANGLE},
                                                                         {"BTN_Cross", Whot_CardShap::CROSS},
                                                                         {"BTN_Square", Whot_CardShap::SQUARE},
                                                                         {"BTN_Star", Whot_CardShap::STAR}}};
    engine::Ref<Whot_GameViewManager> self = view;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const auto [name, shape] = shapes[i];
        // Five buttons 148 apart are centred on the panel: x runs -296, -148, 0, 148, 296. Being
        // 120 wide, they reach 356 either side, inside the panel's half width of 380. Another
        // shape would need new numbers.
        auto& button = ui::CreateButton(chooser, name, ui::Centre(120, 100, -296 + 148 * static_cast<float>(i), -12), "");
        button.GetComponent<ui::Image>()->color = ui::Color::Rgba8(252, 248, 236);
        auto& icon = ui::CreateImage(button, "Icon", ui::Centre(70, 70), ui::Color::Rgba8(128, 18, 32));
        // The picture's name is made from the number behind the enum value, so renumbering
        // Whot_CardShap changes which picture each button asks for.
        icon.GetComponent<ui::Image>()->sprite = engine::render::TextureStore::MakeSprite("whot/shape/" + std::to_string(static_cast<int>(shape)));
        icon.GetComponent<ui::Image>()->raycastTarget = false;
        // The shape is captured by value because the loop variable ends with each turn; the
        // listener runs much later.
        button.GetComponent<ui::Button>()->onClick.AddListener([self, s = shape] {
            if (self) self->EVENT_CLICK_SYMBOL(s);
        });
    }
    // The shown position repeats the centre the chooser was created with, so the two must change
    // together. The hidden one is 1400 further left at the same height, which makes the move
    // between them purely sideways.
    view.TRAN_LEFT_SHOW = {0, -215};
    view.TRAN_LEFT_HIDE = {-1400, -215};
    chooser.SetActive(false);
    view.PANEL_SYMBOL = chooser;

    view.FLY_LAYER = ui::MakePassThroughPanel(table, "FLY_LAYER");

    auto& popUp = ui::CreateImage(table, "IMG_POPUP", ui::Centre(640, 130, 0, 230), ui::Color::Rgba8(128, 18, 32, 235));
    popUp.GetComponent<ui::Image>()->raycastTarget = false;
    view.TXT_POPUP = TextOf(popUp, "TXT_POPUP", "", ui::Fill(), 64);
    view.TXT_POPUP->bold = true;
    popUp.SetActive(false);
    view.IMG_POPUP = popUp;
}

void TopBar(GameObject& table, Whot_GameViewManager& view) {
    // The anchors span the parent's full width at its top edge, so the width of 0 means no change
    // to that span, and 80 is the bar's real height.
    auto& bar = ui::CreateImage(table, "TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, ui::Theme::Current().bar);
    auto& top = bar.AddComponent<Whot_GameTopViewManager>();
    top.IMG_Status = *ui::CreateImage(bar, "IMG_Status", ui::Centre(24, 24, -920, 0)).GetComponent<ui::Image>();
    top.TXT_NAME = TextOf(bar, "TXT_NAME", "", ui::Centre(300, 60, -740, 0), 28, ui::TextAnchor::MiddleLeft);
    top.TXT_RealCoins = TextOf(bar, "TXT_RealCoins", "", ui::Centre(240, 60, -420, 0), 28);
    top.TXT_KZCoins = TextOf(bar, "TXT_KZCoins", "", ui::Centre(200, 60, -200, 0), 28);
    top.TXT_Prize = TextOf(bar, "TXT_Prize", "", ui::Centre(240, 60, 60, 0), 30);
    auto& box = ui::CreateImage(bar, "WP_BOX", ui::Centre(120, 60, 260, 0), kHighlight);
    TextOf(box, "Text", "WP", ui::Fill(), 24).color = ui::Color::Black();
    top.WP_BOX = box;
    // Captures the bar by reference, which is fine as the helper is not kept beyond this function.
    // Buttons are 150 wide and placed 170 apart, leaving gaps of 20.
    auto button = [&bar](const char* name, const char* text, float x) -> ui::Button& {
        return *ui::CreateButton(bar, name, ui::Centre(150, 60, x, 0), text).GetComponent<ui::Button>();
    };
    top.BTN_EMOJI = button("BTN_EMOJI", "EMOJI", 520);
    top.BTN_CHAT = button("BTN_CHAT", "CHAT", 690);
    top.BTN_Menu = button("BTN_Menu", "MENU", 860);
    (void)view;
}

}  // namespace

void BuildWhotGame(const AppConfig&) {
    match::AddMatchPictures();
    auto& gamePlay = ui::CreateCanvas("Canvas_GamePlay", ui::kLandscape);
    ui::CreateImage(gamePlay, "Background", ui::Fill(), kFelt).GetComponent<ui::Image>()->raycastTarget = false;
    InGameFrame& frame = BuildInGameFrame({.gamePlay = &gamePlay});

    auto& rt = GameObject::Create("RT_Manager");
    rt.AddComponent<Whot_GameRealTimeManager>();
    auto& sound = GameObject::Create("Whot_GameSoundManager");
    // The right side of an assignment is evaluated first, so the audio source is added to the
    // object before the manager that refers to it.
    sound.AddComponent<Whot_GameSoundManager>().audio_self = sound.AddComponent<engine::audio::AudioSource>();
    GameObject::Create("Whot_GameWinLoseManager").AddComponent<Whot_GameWinLoseManager>();

    auto& view = gamePlay.AddComponent<Whot_GameViewManager>();
    view.Canvas_GamePlay = gamePlay;
    view.frame = &frame;
    // Must come before the seats are built, since Seat assigns into this list by index and does
    // not grow it.
    view.ContentPanel_Players.assign(6, nullptr);
    auto& table = ui::MakePassThroughPanel(gamePlay, "Table");
    std::vector<Whot_PlayerSystem*> seats;
    // All six seats are built whatever the number of players. Pushing them in order keeps a seat's
    // position in the list equal to its SIT_INDEX, which also makes seats[0] the user's.
    for (int i = 0; i < 6; ++i) seats.push_back(&Seat(table, i, view));
    Piles(table, view, *seats[0]);
    Messages(table, view);
    TopBar(gamePlay, view);

    auto& dealer = GameObject::Create("Whot_DealerSystem").AddComponent<Whot_DealerSystem>();
    dealer.BasePlayerSystemList = seats;
}

}  // namespace app::scenes
