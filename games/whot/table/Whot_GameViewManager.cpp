/*
 * Draws the table: the card art, the hands, the market and played piles, the turn clock, pop-ups,
 * the shape panel and the flying cards. The refresh methods hold no card state of their own; they
 * destroy what a container shows and build it again from the list they are given. Taps travel the
 * other way, from a card or a shape button to the dealer, which decides what happens. Scene
 * references are mostly tested before use, so a missing panel or container just shows nothing.
 */
#include "games/whot/table/Whot_GameViewManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <random>

#include "core/Backend_Manager.h"
#include "core/CommonSoundManager.h"
#include "core/Global.h"
#include "core/ShellCalls.h"
#include "games/whot/rules/Whot_Intents.h"
#include "games/whot/table/Whot_DealerSystem.h"
#include "games/whot/table/Whot_GameRealTimeManager.h"
#include "games/whot/table/Whot_PlayerSystem.h"
#include "match/contexts/Global_Whot.h"
#include "match/ingame/InGameFrame.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Painter.h"
#include "platform/engine/render/TextureStore.h"
#include "platform/engine/ui/Builders.h"
#include "platform/engine/ui/Tween.h"

namespace Whot_Game {
namespace {

namespace ui = engine::ui;
using engine::GameObject;
using engine::render::Painter;
using engine::render::TextureStore;
using enum Whot_CardShap;

const ui::Color kInk = ui::Color::Rgba8(128, 18, 32);    // shapes and numbers on a face
const ui::Color kFace = ui::Color::Rgba8(252, 248, 236);
const ui::Color kBack = ui::Color::Rgba8(120, 16, 30);

// AddArt stores a shape under this key and ShapeImage looks it up, so both have to build it here.
std::string ShapeTexture(Whot_CardShap shape) { return "whot/shape/" + std::to_string(static_cast<int>(shape)); }

// Ten corners 36 degrees apart, starting at 90 degrees and alternating between the two radii: i =
// 0 is an outer point at 90 degrees, i = 1 an inner one at 126.
std::vector<ui::Vec2> StarPoints(ui::Vec2 c, float outer, float inner) {
    std::vector<ui::Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return points;
}

void PaintShape(Painter& p, Whot_CardShap shape, float w, float h, ui::Color ink) {
    const ui::Vec2 c{w / 2, h / 2};
    // On a 64 by 64 texture r is 26.88, and even the star's points, at 1.1 times that, reach 29.6
    // and stay inside the half width of 32.
    const float r = std::min(w, h) * 0.42f;
    switch (shape) {
        case TRIANGLE: {
            const std::array<ui::Vec2, 3> t{ui::Vec2{c.x - r, c.y - r * 0.8f}, ui::Vec2{c.x + r, c.y - r * 0.8f}, ui::Vec2{c.x, c.y + r}};
            p.FillPolygon(t, ink);
            break;
        }
        case SQUARE: p.FillRect({c.x - r * 0.85f, c.y - r * 0.85f, r * 1.7f, r * 1.7f}, ink); break;
        case CIRCLE: p.FillCircle(c, r, ink); break;
        case CROSS:
            p.FillRect({c.x - r, c.y - r * 0.3f, 2 * r, r * 0.6f}, ink);
            p.FillRect({c.x - r * 0.3f, c.y - r, r * 0.6f, 2 * r}, ink);
            break;
        case STAR: {
            const auto points = StarPoints(c, r * 1.1f, r * 0.45f);
            p.FillPolygon(points, ink);
            break;
        }
        // BACK and WHOT have no figure of their own, so nothing is drawn for them.
        default: break;
    }
}

void AddArt() {
    // The face stands for the whole set, since all textures are added together. MakeCard can
    // therefore call this for each card at the cost of one lookup.
    if (TextureStore::Has("whot/face")) return;
    TextureStore::AddDrawn("whot/face", 96, 136, [](Painter& p, int w, int h) {
        const ui::Rect r{1, 1, static_cast<float>(w) - 2, static_cast<float>(h) - 2};
        p.FillRoundedRect(r, 10, kFace);
        p.DrawRoundedRect(r, 10, kInk, 2);
    });
    TextureStore::AddDrawn("whot/back", 96, 136, [](Painter& p, int w, int h) {
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        p.FillRoundedRect({1, 1, fw - 2, fh - 2}, 10, kBack);
        p.DrawRoundedRect({7, 7, fw - 14, fh - 14}, 7, kFace, 2);
        for (int i = 0; i < 4; ++i) p.DrawCircle({fw / 2, fh / 2}, 8.0f + 8.0f * static_cast<float>(i), kFace, 1.5f);
    });
    for (Whot_CardShap shape : {TRIANGLE, SQUARE, CIRCLE, CROSS, STAR}) {
        // Drawn in white, so the colour of the image that shows the shape becomes its ink.
        TextureStore::AddDrawn(ShapeTexture(shape), 64, 64, [shape](Painter& p, int w, int h) {
            PaintShape(p, shape, static_cast<float>(w), static_cast<float>(h), ui::Color::White());
        });
    }
    TextureStore::AddDrawn("whot/ring", 128, 128, [](Painter& p, int w, int h) {
        p.DrawCircle({static_cast<float>(w) / 2, static_cast<float>(h) / 2}, static_cast<float>(w) / 2 - 6, ui::Color::White(), 10);
    });
}

ui::Image& ShapeImage(GameObject& parent, const std::string& name, Whot_CardShap shape, const ui::Box& box, ui::Color ink) {
    auto& image = *ui::CreateImage(parent, name, box, ink).GetComponent<ui::Image>();
    image.sprite = TextureStore::MakeSprite(ShapeTexture(shape));
    // A tap has to pass through the shape to the card below, which carries the button.
    image.raycastTarget = false;
    return image;
}

// The pop-up keys and what each pop-up says.
const std::map<std::string, std::string>& PopUpTexts() {
    static const std::map<std::string, std::string> kTexts = {
        {"SPECIAL_1", "HOLD ON"},      {"SPECIAL_2", "PICK TWO"},   {"SPECIAL_8", "SUSPENSION"},
        {"SPECIAL_14", "GENERAL MARKET"}, {"SPECIAL_20", "WHOT!"},  {"FOUL", "FOUL"},
        {"CHECK", "CHECK UP!"},        {"YOURTURN", "YOUR TURN"},   {"LASTCARD", "LAST CARD"},
        {"CIRCLE", "CIRCLE"},          {"CROSS", "CROSS"},          {"SQUARE", "SQUARE"},
        {"STAR", "STAR"},              {"TRIANGLE", "TRIANGLE"}};
    return kTexts;
}

void Clear(GameObject* container) {
    if (!container) return;
    const auto children = container->Children();
    // The walk is over a copy of the child list, from the last to the first, so destroying a child
    // does not disturb it.
    for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Destroy(*it);
}

// The result is not tested, so the object must be one with a RectTransform.
ui::RectTransform& Rect(GameObject& o) { return *o.GetComponent<ui::RectTransform>(); }

}  // namespace

// --- Cards -----------------------------------------------------------------------------------

void Whot_Card::SetCard(const Whot_CardInfo& card, bool isFront) {
    CardInfo = card;
    IsFront = isFront;
    if (IMG) IMG->sprite = TextureStore::MakeSprite(isFront ? "whot/face" : "whot/back");
    // The numbers and the shape are children of the card, so switching them off is what leaves a
    // bare back.
    for (GameObject* child : gameObject().Children()) child->SetActive(isFront);
}

void Whot_Card::SetButton() {
    auto& button = gameObject().AddComponent<ui::Button>();
    // The listener keeps a plain pointer to this card, which works because the button sits on the
    // same object.
    button.onClick.AddListener([this] { Click_Card(); });
}

void Whot_Card::Click_Card() {
    // CardInfo is empty until SetCard has run, and a tap before that does nothing.
    if (CardInfo && Whot_DealerSystem::Instance) Whot_DealerSystem::Instance->PLAY_CARD_USER(*CardInfo);
}

GameObject& MakeCard(GameObject& parent, const Whot_CardInfo& card, bool isFront) {
    AddArt();
    GameObject& object = ui::CreateImage(parent, "Card_" + CardText(card), ui::Centre(kCardWidth, kCardHeight));
    auto& view = object.AddComponent<Whot_Card>();
    view.IMG = *object.GetComponent<ui::Image>();
    if (card.IsWhot()) {
        auto& word = *ui::CreateText(object, "TXT_Whot", ui::Centre(90, 40, 0, 4), "WHOT", 26).GetComponent<ui::Text>();
        word.color = kInk;
        word.bold = true;
        word.alignment = ui::TextAnchor::MiddleCenter;
    } else {
        ShapeImage(object, "IMG_Shape", card.GetShap(), ui::Centre(54, 54, 0, -4), kInk);
    }
    const std::string number = std::to_string(card.GetNumber());
    for (auto [name, x, y, align] : {std::tuple{"TXT_Number", -26.0f, 50.0f, ui::TextAnchor::UpperLeft},
                                     std::tuple{"TXT_Number2", 26.0f, -50.0f, ui::TextAnchor::LowerRight}}) {
        auto& text = *ui::CreateText(object, name, ui::Centre(44, 34, x, y), number, 28).GetComponent<ui::Text>();
        text.color = kInk;
        text.bold = true;
        text.alignment = align;
    }
    // Comes last because it shows or hides the children made above.
    view.SetCard(card, isFront);
    return object;
}

// Cards keep three quarters of a card width between them while that fits, and are squeezed
// otherwise. With cards 100 wide in a width of 400, three cards stand 75 apart at 112.5, 37.5 and
// -37.5, tilted 7.5, 2.5 and -2.5 degrees. Nine cards get 400 / 10 = 40 each and run from 200 to
// -120. A d of -1 mirrors the positions. n must be at least 1, because the squeezed branch divides
// by it.
FanPlace FanLayout(int i, int n, float width, float cardWidth, float d) {
    const float s = 0.75f * cardWidth;
    const float fi = static_cast<float>(i), fn = static_cast<float>(n);
    if (width / (fn + 1) < s) {
        const float p = width / (fn + 1);
        return {d * (width / 2 - p * fi), 10 - (20 / fn) * fi};
    }
    return {d * (fn * s / 2 - s * fi), fn * 2.5f - 5 * fi * d};
}

// The tilt comes from the card itself, so a redrawn pile keeps each card at its old angle. A shape
// of value 2 with number 5 lies at 72 + 100 = 172 degrees.
float PlayedTilt(const Whot_CardInfo& card) {
    return static_cast<float>(static_cast<int>(card.GetShap()) * 36 + card.GetNumber() * 20);
}

// Turns time used into time left, dropping the fraction first: 12.7 seconds used shows 08s.
// Anything past 20 shows 00s.
std::string ClockText(float seconds) {
    const int left = std::max(0, 20 - static_cast<int>(seconds));
    char text[16];
    std::snprintf(text, sizeof text, "%02ds", left);
    return text;
}

// --- The table view --------------------------------------------------------------------------

void Whot_GameViewManager::Awake() {
    Instance = this;
    AddArt();
}

void Whot_GameViewManager::Start() {
    if (Whot_GameRealTimeManager* rt = Whot_GameRealTimeManager::Instance.get()) {
        rt->Reset_AllData();
        if (Global::IsMultiMode) {
            // Stays up until the first server state arrives and PROCESS_START hides it.
            Show_Loading();
            rt->StartCoroutine(rt->OnReadyOnline());
        }
    }
    if (!Global::IsMultiMode) {
        Hide_Loading();
        shell::HideLoading();
    }
    if (CommonSoundManager::Instance) CommonSoundManager::Instance->Stop_Music();
    if (Backend_Manager::Instance) Backend_Manager::Instance->UpdatePlayerStatus("GAME", Global_Whot::GameID);
}

void Whot_GameViewManager::Show_Loading() {
    if (frame) frame->Show_Loading();
}

void Whot_GameViewManager::Hide_Loading() {
    if (frame) frame->Hide_Loading();
}

void Whot_GameViewManager::Refresh_MARKETCONTENT(const Whot_CardList& cards) {
    Clear(MARKET_CONTENT.get());
    if (MARKET_CONTENT) {
        for (std::size_t i = 0; i < cards.size(); ++i) {
            GameObject& card = MakeCard(*MARKET_CONTENT, cards[i], false);
            // The small shift per card lets the stack show how many are left: the tenth card lies
            // 5.4 units off the first on both axes.
            Rect(card).anchoredPosition = {static_cast<float>(i) * 0.6f, static_cast<float>(i) * 0.6f};
        }
    }
    // The count is written even when there is no container for the pile.
    if (TXT_MarketCards) TXT_MarketCards->text = "Market : " + std::to_string(cards.size());
}

void Whot_GameViewManager::Refresh_PLAYEDCONTENT(const Whot_CardList& cards) {
    Clear(PLAYED_CONTENT.get());
    if (!PLAYED_CONTENT) return;
    for (const Whot_CardInfo& c : cards) Rect(MakeCard(*PLAYED_CONTENT, c, true)).SetRotation(PlayedTilt(c));
}

void Whot_GameViewManager::RefreshView_UserCards(const Whot_CardList& cards) {
    Clear(ContentPanel_User.get());
    if (!ContentPanel_User) return;
    const float width = Rect(*ContentPanel_User).size().x;
    const float n = static_cast<float>(cards.size());
    // The step spreads the cards over the panel within two limits. With a panel of 500 and cards
    // 100 wide, five cards are 100 apart, three would be 200 apart but stop at 110, and twenty-one
    // would be 20 apart but keep 25. A single card skips the division by zero.
    const float step = std::clamp(n > 1 ? (width - kCardWidth) / (n - 1) : 0.0f, kCardWidth / 4, kCardWidth + 10);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        GameObject& card = MakeCard(*ContentPanel_User, cards[i], true);
        // Centres the row: four cards stand at -1.5, -0.5, 0.5 and 1.5 steps.
        Rect(card).anchoredPosition = {(static_cast<float>(i) - (n - 1) / 2) * step, 0};
        // These are the cards that can be tapped; the fans of the other seats get no button.
        card.GetComponent<Whot_Card>()->SetButton();
    }
}

void Whot_GameViewManager::RefreshView_Players(const Whot_CardList& cards, bool isShowCard, int sitIndex) {
    // Seats 3 and 4 fan the other way round from the rest.
    const bool mirrored = sitIndex == 3 || sitIndex == 4;
    const auto k = static_cast<std::size_t>(sitIndex);
    GameObject* container = k < ContentPanel_Players.size() ? ContentPanel_Players[k] : nullptr;
    // A seat without a fan container is drawn as the user's row, face up whatever isShowCard says.
    if (!container) return RefreshView_UserCards(cards);
    Clear(container);
    const float width = Rect(*container).size().x;
    const int n = static_cast<int>(cards.size());
    for (int i = 0; i < n; ++i) {
        GameObject& card = MakeCard(*container, cards[static_cast<std::size_t>(i)], isShowCard);
        auto& rect = Rect(card);
        // Anchor and pivot at the bottom centre make x = 0 the middle of the container and turn
        // each card about its lower edge.
        rect.anchorMin = rect.anchorMax = {0.5f, 0};
        rect.pivot = {0.5f, 0};
        const FanPlace place = FanLayout(i, n, width, kCardWidth, mirrored ? -1.0f : 1.0f);
        rect.anchoredPosition = {place.x, 0};
        rect.SetRotation(place.degrees);
    }
}

// Takes the seconds used, not those left, against a turn of 20. The ticking covers the last five.
void Whot_GameViewManager::SetTimeVal(float seconds) {
    if (IMG_PROGRESS) IMG_PROGRESS->fillAmount = seconds / 20;
    if (TXT_TIMECOUNT) TXT_TIMECOUNT->text = ClockText(seconds);
    const bool tick = seconds >= 15;
    // Only a change goes further, so repeated calls during the countdown do not start the sound
    // again.
    if (tick == TickPlaying) return;
    TickPlaying = tick;
    auto* source = IMG_PROGRESS ? IMG_PROGRESS->gameObject().GetComponent<engine::audio::AudioSource>() : nullptr;
    if (!source) return;
    if (!tick) return source->Stop();
    if (Global::IsSoundEffect) source->Play();
}

void Whot_GameViewManager::Show_Dialog(const std::string& text) {
    if (TXT_MESSAGE) TXT_MESSAGE->text = text;
    if (PANEL_DIALOG) PANEL_DIALOG->SetActive(true);
}

void Whot_GameViewManager::Hide_Dialog() {
    if (PANEL_DIALOG) PANEL_DIALOG->SetActive(false);
}

bool Whot_GameViewManager::DialogShown() const { return PANEL_DIALOG && PANEL_DIALOG->activeSelf(); }

void Whot_GameViewManager::Show_PopUp(const std::string& key) {
    if (!IMG_POPUP) return;
    const auto& texts = PopUpTexts();
    // An unknown key still opens the pop-up, with the text it had before.
    if (const auto it = texts.find(key); it != texts.end()) {
        PopUpKey = key;
        if (TXT_POPUP) TXT_POPUP->text = it->second;
    }
    IMG_POPUP->SetActive(true);
    auto& rect = Rect(*IMG_POPUP);
    // A tween still running from the last pop-up would pull against the new starting scale.
    ui::tween::Kill(rect);
    rect.SetLocalScale({0.1f, 0.1f});
    ui::tween::Scale(rect, {1, 1}, 0.3f);
    // The earlier hide must be stopped, or it would close this pop-up before its time.
    if (routine_popup.IsRunning()) StopCoroutine(routine_popup);
    routine_popup = StartCoroutine(HidePopUp());
}

engine::Routine Whot_GameViewManager::HidePopUp() {
    co_await engine::WaitForSeconds{1};
    if (IMG_POPUP) ui::tween::Scale(Rect(*IMG_POPUP), {0.1f, 0.1f}, 0.3f);
    // As long as the shrink, so the object is switched off only once it is small. The reference is
    // tested again after each wait, as the pop-up may be gone by then.
    co_await engine::WaitForSeconds{0.3f};
    if (IMG_POPUP) IMG_POPUP->SetActive(false);
}

void Whot_GameViewManager::Show_Symbol() {
    if (!PANEL_SYMBOL) return;
    PANEL_SYMBOL->SetActive(true);
    auto& rect = Rect(*PANEL_SYMBOL);
    // Ends a hide that is still sliding, which would otherwise switch the panel off again after it
    // was opened.
    ui::tween::Kill(rect);
    rect.anchoredPosition = TRAN_LEFT_HIDE;
    ui::tween::MoveLocal(rect, TRAN_LEFT_SHOW, 0.3f);
}

void Whot_GameViewManager::Hide_Symbol() {
    // The game manager may ask for a hide on each state it applies, so a closed panel returns at
    // once and does not slide out again.
    if (!PANEL_SYMBOL || !PANEL_SYMBOL->activeSelf()) return;
    auto& rect = Rect(*PANEL_SYMBOL);
    ui::tween::Kill(rect);
    rect.anchoredPosition = TRAN_LEFT_SHOW;
    // The callback holds the panel by reference and tests it, because the panel may be destroyed
    // before the slide ends.
    engine::Ref<GameObject> panel = PANEL_SYMBOL;
    ui::tween::MoveLocal(rect, TRAN_LEFT_HIDE, 0.3f).OnComplete([panel] {
        if (panel) panel->SetActive(false);
    });
}

void Whot_GameViewManager::Click_Random() {
    static std::mt19937 generator{std::random_device{}()};
    // A random shape takes the same way as a tapped one and so passes the same checks.
    EVENT_CLICK_SYMBOL(RandomShap(MakeRandomIndex(generator)));
}

void Whot_GameViewManager::EVENT_CLICK_SYMBOL(Whot_CardShap shape) {
    Whot_DealerSystem* dealer = Whot_DealerSystem::Instance.get();
    if (!dealer || !dealer->IsPrepare_Symbol) return;
    // Fetched before the shape is applied, since applying it may move the current index to another
    // seat.
    Whot_PlayerSystem* mover = dealer->Mover();
    dealer->PROCESS_PLAY_SYMBOL(shape);
    // Stops the clock at once for the user's own seat; other seats change when the dealer gives
    // the next turn.
    if (mover && mover->SIT_INDEX == 0) mover->SetPlay(false, 0);
    Hide_Symbol();
}

void Whot_GameViewManager::Show_WIN(int prize) {
    if (frame) frame->Show_Win(prize);
}

void Whot_GameViewManager::Show_LOST(const std::vector<std::string>& winners, const std::vector<int>& prizes) {
    if (frame) frame->Show_Lost(winners, prizes);
}

void Whot_GameViewManager::Click_Menu() {
    if (frame) frame->Show_Menu();
}

void Whot_GameViewManager::Click_Chat() {
    if (frame) frame->Show_ChatNormal();
}

void Whot_GameViewManager::Click_Emoji() {
    if (frame) frame->Show_ChatEmoji();
}

void Whot_GameViewManager::Hide_AllMenuChat() {
    if (frame) frame->Hide_AllMenuChat();
}

// The card destroys itself on landing, so the returned reference must not be kept longer than the
// flight.
GameObject& Whot_GameViewManager::FlyCard(const Whot_CardInfo& card, bool faceUp, ui::Vec2 from, ui::Vec2 to, float seconds) {
    GameObject& parent = FLY_LAYER ? *FLY_LAYER : gameObject();
    GameObject& flying = MakeCard(parent, card, false);
    auto& rect = Rect(flying);
    rect.SetPosition(from);
    if (faceUp) {
        // A quarter turn about the vertical axis, drawn as a squeeze, then the face.
        rect.SetLocalScale({0.05f, 1});
        engine::Ref<Whot_Card> view = *flying.GetComponent<Whot_Card>();
        // The card stays narrow for 0.2 seconds and then widens over another 0.2. The face is put
        // on when the value below reaches 1, also after 0.2 seconds, so the swap happens while the
        // card is at its narrowest.
        ui::tween::Scale(rect, {1, 1}, 0.2f).SetDelay(0.2f);
        ui::tween::Value(flying, 0.0f, 1.0f, 0.2f, [view, card](float t) {
            if (view && t >= 1 && !view->IsFront) view->SetCard(card, true);
        });
    }
    // ClearFlights may have removed the card before it lands, so the landing tests the reference
    // first.
    engine::Ref<GameObject> self = flying;
    ui::tween::Move(rect, to, seconds).OnComplete([self] {
        if (self) engine::Destroy(*self);
    });
    return flying;
}

// Reaches only cards under FLY_LAYER; without that layer they hang on the view itself and go when
// they land.
void Whot_GameViewManager::ClearFlights() { Clear(FLY_LAYER.get()); }

}  // namespace Whot_Game
