/*
 * Slides the menu and chat panels between pairs of marker positions and switches off whatever has
 * come to rest outside the view. No open or closed flag is kept: a panel's state is read from
 * where it stands between its markers, so a panel caught in mid-slide can be judged too. Each Show
 * step toggles its own panel and sends the other two away, and each slide away leads to
 * CompleteMovement, which switches off the panels that are out and then the layer itself.
 */
#include "match/ingame/Game_SliderPanelsController.h"

#include "platform/engine/Log.h"
#include "platform/engine/ui/Tween.h"

namespace ui = engine::ui;

engine::Ref<Game_SliderPanelsController> Game_SliderPanelsController::_Instance;

namespace {
ui::RectTransform* RectOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<ui::RectTransform>() : nullptr;
}
}  // namespace

void Game_SliderPanelsController::Awake() {
    // The latest instance to wake replaces any earlier one.
    _Instance = this;
    if (BTN_FULLSCREEN) BTN_FULLSCREEN->onClick.AddListener(ui::OwnedBy(*this), [this] { Hide_All(); });
}

float Game_SliderPanelsController::Along(const ui::RectTransform& t, Side side) {
    return side == Side::Top ? t.position().y : t.position().x;
}

const engine::Ref<ui::RectTransform>& Game_SliderPanelsController::ShownMarker(Side side) const {
    return side == Side::Top ? TRAN_TOP_SHOW : TRAN_LEFT_SHOW;
}

const engine::Ref<ui::RectTransform>& Game_SliderPanelsController::HiddenMarker(Side side) const {
    return side == Side::Top ? TRAN_TOP_HIDE : TRAN_LEFT_HIDE;
}

// With the menu's shown marker at y 400 and the hidden one at 800, the midpoint is 600: a menu at
// 800 slides in, one at 400 slides away, and one exactly at 600 counts as shown. The panel is
// activated first, because CompleteMovement may have switched it off. If a marker is missing it
// stays active where it is.
void Game_SliderPanelsController::Toggle(engine::GameObject& panel, Side side) {
    panel.SetActive(true);
    auto* rect = panel.GetComponent<ui::RectTransform>();
    if (!rect || !ShownMarker(side) || !HiddenMarker(side)) return;
    const float shown = Along(*ShownMarker(side), side), hidden = Along(*HiddenMarker(side), side);
    const float middle = (shown + hidden) / 2;
    // The menu's shown side is below the midpoint, the chat panels' to the right of it.
    const float at = Along(*rect, side);
    const bool isShown = side == Side::Top ? at <= middle : at >= middle;
    if (isShown) {
        SlideAway(engine::Ref<engine::GameObject>(&panel), side);
        return;
    }
    // A slide still running would pull the panel towards its old goal, so it is stopped before the
    // new one starts.
    ui::tween::Kill(*rect);
    ui::tween::Move(*rect, ShownMarker(side)->position(), kSlideSeconds);
    if (BTN_FULLSCREEN) BTN_FULLSCREEN->gameObject().SetActive(true);
}

// Called for panels that are already out as well; they simply move to where they are and still
// trigger the completion check.
void Game_SliderPanelsController::SlideAway(const engine::Ref<engine::GameObject>& panel, Side side) {
    ui::RectTransform* rect = RectOf(panel);
    if (!rect || !HiddenMarker(side)) return;
    ui::tween::Kill(*rect);
    // CompleteMovement can run twice for one slide, from the tween and from the timer. That does
    // no harm, since it goes by the panels' current positions and only switches things off.
    ui::tween::Move(*rect, HiddenMarker(side)->position(), kSlideSeconds).OnComplete([this] { CompleteMovement(); });
    // Also when the move is cut short by the next one: the layer still switches off in time.
    StartCoroutine(CompleteLater());
}

engine::Routine Game_SliderPanelsController::CompleteLater() {
    co_await engine::WaitForSeconds{kSlideSeconds};
    CompleteMovement();
}

// The hide calls also end in CompleteMovement, half a second later. The menu is not switched off
// by it, because by then it stands near its shown marker.
void Game_SliderPanelsController::Show_Menu() {
    if (PANEL_MENU) Toggle(*PANEL_MENU, Side::Top);
    Hide_ChatNormal();
    Hide_ChatEmoji();
}

void Game_SliderPanelsController::Show_ChatNormal() {
    if (Panel_ChatNormal) Toggle(*Panel_ChatNormal, Side::Left);
    Hide_Menu();
    Hide_ChatEmoji();
}

void Game_SliderPanelsController::Show_ChatEmoji() {
    if (Panel_ChatEmoji) Toggle(*Panel_ChatEmoji, Side::Left);
    Hide_Menu();
    Hide_ChatNormal();
}

void Game_SliderPanelsController::Hide_Menu() { SlideAway(PANEL_MENU, Side::Top); }
void Game_SliderPanelsController::Hide_ChatNormal() { SlideAway(Panel_ChatNormal, Side::Left); }
void Game_SliderPanelsController::Hide_ChatEmoji() { SlideAway(Panel_ChatEmoji, Side::Left); }

// The click catcher goes off at once, while the panels take their half second to slide out.
void Game_SliderPanelsController::Hide_All() {
    Hide_Menu();
    Hide_ChatNormal();
    Hide_ChatEmoji();
    if (BTN_FULLSCREEN) BTN_FULLSCREEN->gameObject().SetActive(false);
}

void Game_SliderPanelsController::Show_LeaveGame() {
    if (Panel_LeaveGame) Panel_LeaveGame->SetActive(true);
}

// Switches the whole layer off immediately, without waiting for any slide.
void Game_SliderPanelsController::Hide_LeaveGame() {
    if (Panel_LeaveGame) Panel_LeaveGame->SetActive(false);
    gameObject().SetActive(false);
}

// The sign of the fifth follows the direction of travel, so one formula serves both sides. For the
// top, with shown 400 and hidden 800, it is -80 and the panel counts as away from 720 up; for the
// left, with shown 200 and hidden -200, it is 80 and the limit is -120 or less. A panel that
// cannot be measured counts as away.
bool Game_SliderPanelsController::NearlyAway(const engine::Ref<engine::GameObject>& panel, Side side) const {
    ui::RectTransform* rect = RectOf(panel);
    if (!rect || !ShownMarker(side) || !HiddenMarker(side)) return true;
    const float shown = Along(*ShownMarker(side), side), hidden = Along(*HiddenMarker(side), side);
    const float at = Along(*rect, side);
    const float fifth = (shown - hidden) / 5;  // towards the shown marker
    return side == Side::Top ? at >= hidden + fifth : at <= hidden + fifth;
}

void Game_SliderPanelsController::CompleteMovement() {
    engine::Log::Info("CompleteSlideMovement");
    for (auto [panel, side] : {std::pair{&PANEL_MENU, Side::Top}, std::pair{&Panel_ChatNormal, Side::Left},
                               std::pair{&Panel_ChatEmoji, Side::Left}}) {
        if (*panel && NearlyAway(*panel, side)) (*panel)->SetActive(false);
    }
    // A panel not set in the scene counts as away, so it cannot keep the layer on.
    const auto away = [](const engine::Ref<engine::GameObject>& p) { return !p || !p->activeSelf(); };
    if (away(PANEL_MENU) && away(Panel_ChatNormal) && away(Panel_ChatEmoji)) gameObject().SetActive(false);
}
