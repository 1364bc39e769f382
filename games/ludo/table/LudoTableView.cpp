/*
 * Builds the scene objects of a Ludo table and keeps them in step with the controller. Build draws
 * the shared pictures, creates each seat's dice, clock, avatar, chat bubble and seeds, and stores
 * pointers to them by seat index. LateUpdate then re-reads the controller and sets positions,
 * sprites, visibility and texts from it, so the view keeps hardly any game state beyond the seed
 * its chooser is open for. Taps go the other way, through TapSeed, Click_Step or the roll button
 * into the controller, which decides whether they count. Build needs a controller that has been
 * initialized, and the controller must outlive the view.
 */
#include "games/ludo/table/LudoTableView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"
#include "games/ludo/table/LudoBoardLayout.h"
#include "games/ludo/table/LudoGameController.h"
#include "match/ingame/ChatLine.h"
#include "platform/engine/render/Painter.h"
#include "platform/engine/render/TextureStore.h"
#include "platform/engine/ui/Builders.h"
#include "platform/engine/ui/RectTransform.h"

namespace LUDO {

namespace {

namespace ui = engine::ui;
using engine::render::Painter;
using engine::render::TextureStore;
using ui::Color;
using ui::Vec2;

constexpr int kBoardPixels = 900;
// 900 / 15 gives 60 pixels per cell; the painting code below works in these pixels, not in the
// widgets' kCell.
constexpr float kPx = kBoardPixels / 15.0f;
const Color kLine = Color::Rgba8(60, 60, 60);
const Color kTrack = Color::Rgba8(250, 250, 245);

// Die faces' pips on a 3 x 3 grid, columns and rows -1..1.
const std::vector<std::vector<Vec2>> kPips = {
    {{0, 0}},
    {{-1, 1}, {1, -1}},
    {{-1, 1}, {0, 0}, {1, -1}},
    {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}},
    {{-1, -1}, {-1, 1}, {0, 0}, {1, -1}, {1, 1}},
    {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}},
};

// Here a cell's coordinates name its bottom-left corner, so {6, 1} becomes a 60 by 60 square at
// (360, 60).
ui::Rect CellRect(Vec2 cell) { return {cell.x * kPx, cell.y * kPx, kPx, kPx}; }

// The half cell moves from the corner to the middle: {6, 1} gives (390, 90). Yard places such as
// {1.5, 1.5} go through the same sum and land at (120, 120).
Vec2 CellCentre(Vec2 cell) { return {(cell.x + 0.5f) * kPx, (cell.y + 0.5f) * kPx}; }

// Ten points, 0.6283 radians (36 degrees) apart, start at 1.5708 (90 degrees) and alternate
// between the full radius and 0.45 of it, which makes five tips and five notches.
void PaintStar(Painter& p, Vec2 centre, float radius, Color colour) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? radius : radius * 0.45f;
        const float a = 1.5708f + static_cast<float>(i) * 0.6283f;
        points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    p.FillPolygon(points, colour);
}

// Paints in layers, so the order matters: ground, yards and coloured squares first, then the
// track, then outlines, stars and the centre's triangles, and the border last. The colours' places
// depend on boardTurn, so each turn needs a picture of its own.
void PaintBoard(Painter& p, int boardTurn) {
    p.FillRect({0, 0, kBoardPixels, kBoardPixels}, Color::Rgba8(235, 228, 210));
    for (int c = 0; c < kPlayersMax; ++c) {
        const auto colour = static_cast<SeedColour>(c);
        const Color paint = SeatColour(colour);
        // The yard: a coloured block with a pale court holding four places.
        const int corner = CornerOf(colour, boardTurn);
        // Corners run clockwise from the bottom left, so 2 and 3 are on the right and 1 and 2 at
        // the top. A yard is 6 cells wide and the far ones start at cell 9, since 9 + 6 = 15.
        const float x0 = corner >= 2 ? 9.0f : 0.0f, y0 = corner == 1 || corner == 2 ? 9.0f : 0.0f;
        p.FillRect({x0 * kPx, y0 * kPx, 6 * kPx, 6 * kPx}, paint);
        // An inset of 0.8 on both sides leaves 6 - 1.6 = 4.4 cells for the court.
        p.FillRoundedRect({(x0 + 0.8f) * kPx, (y0 + 0.8f) * kPx, 4.4f * kPx, 4.4f * kPx}, 20, Color::White());
        for (int s = 0; s < kSeedsPerPlayer; ++s) {
            const Vec2 place = CellCentre(YardCell(colour, s, boardTurn));
            p.FillCircle(place, kPx * 0.42f, paint);
            p.DrawCircle(place, kPx * 0.42f, kLine, 2);
        }
        // The home column and the start square carry the colour.
        for (int i = 0; i + 1 < kHomeColumnLength; ++i) p.FillRect(CellRect(ColumnCell(colour, i, boardTurn)), paint);
        p.FillRect(CellRect(TrackCell(StartTrackSquare(colour), boardTurn)), paint);
    }
    for (int t = 0; t < kTrackLength; ++t) {
        const ui::Rect r = CellRect(TrackCell(t, boardTurn));
        // Multiples of kStartSpacing (0, 13 and so on) are the start squares, already painted in
        // their colours above; filling them here would cover that. They still get the outline.
        if (t % kStartSpacing != 0) p.FillRect(r, kTrack);
        p.DrawRect(r, kLine, 1.5f);
    }
    // A second pass over the colours, because stars drawn in the first one would be covered or
    // crossed by the track's outlines.
    for (int c = 0; c < kPlayersMax; ++c) {
        const auto colour = static_cast<SeedColour>(c);
        for (int i = 0; i + 1 < kHomeColumnLength; ++i) p.DrawRect(CellRect(ColumnCell(colour, i, boardTurn)), kLine, 1.5f);
        // Start squares are marked with a star, where each colour's seeds come out.
        PaintStar(p, CellCentre(TrackCell(StartTrackSquare(colour), boardTurn)), kPx * 0.36f, Color::White());
        // The centre's triangle of the colour, pointing at the middle, is its home square.
        const Vec2 home = CellCentre(ColumnCell(colour, kHomeColumnLength - 1, boardTurn));
        const Vec2 mid{7.5f * kPx, 7.5f * kPx};
        // The home square lies off the middle, so this length is not zero. For corner 0, home is
        // (450, 402) and mid (450, 450), which gives 48.
        const float length = std::hypot(home.x - mid.x, home.y - mid.y);
        const Vec2 out{(home.x - mid.x) / length * 1.5f * kPx, (home.y - mid.y) / length * 1.5f * kPx};
        // `side` is `out` turned a quarter and equally long, so the triangle's base spans the
        // centre's full 3 cells. For corner 0, out is (0, -90) and side (-90, 0), and the base
        // runs from (360, 360) to (540, 360).
        const Vec2 side{out.y, -out.x};
        std::vector<Vec2> tri = {mid, {mid.x + out.x + side.x, mid.y + out.y + side.y}, {mid.x + out.x - side.x, mid.y + out.y - side.y}};
        p.FillPolygon(tri, SeatColour(colour));
        p.DrawPolygon(tri, kLine, 1.5f);
    }
    p.DrawRect({0, 0, kBoardPixels, kBoardPixels}, kLine, 4);
}

// Painted in white and greys because one picture serves all seats: Build sets the seat's colour on
// the image that shows it. The clock uses the same disc.
void PaintSeed(Painter& p, int w, int h) {
    const Vec2 c{w * 0.5f, h * 0.5f};
    p.FillCircle(c, w * 0.46f, Color::Rgba8(30, 30, 30));
    p.FillCircle(c, w * 0.40f, Color::White());
    p.FillCircle({c.x, c.y + h * 0.04f}, w * 0.22f, Color::Rgba8(225, 225, 225));
    p.FillCircle({c.x - w * 0.08f, c.y + h * 0.12f}, w * 0.07f, Color::White());
}

void PaintRing(Painter& p, int w, int h) {
    p.DrawCircle({w * 0.5f, h * 0.5f}, w * 0.44f, Color::White(), w * 0.08f);
}

void PaintDie(Painter& p, int w, int h, int face) {
    p.FillRoundedRect({2, 2, w - 4.0f, h - 4.0f}, w * 0.16f, Color::White());
    p.DrawRoundedRect({2, 2, w - 4.0f, h - 4.0f}, w * 0.16f, Color::Rgba8(40, 40, 40), 3);
    if (face == 0) {  // spinning: a blur of pips
        for (int i = 0; i < 6; ++i)
            p.FillCircle({w * (0.3f + 0.08f * static_cast<float>(i)), h * (0.3f + 0.08f * static_cast<float>((i * 7) % 6))}, w * 0.05f,
                         Color::Rgba8(140, 140, 140));
        // Face 0 has to leave here, since the lookup below reads entry face - 1.
        return;
    }
    // Needs a face from 1 to 6; a 3 reads entry 2 with its three pips. Grid columns -1, 0 and 1
    // fall at 0.24, 0.5 and 0.76 of the width.
    for (const Vec2& pip : kPips[static_cast<std::size_t>(face - 1)])
        p.FillCircle({w * (0.5f + pip.x * 0.26f), h * (0.5f + pip.y * 0.26f)}, w * 0.09f, Color::Rgba8(30, 30, 30));
}

std::string BoardTexture(int boardTurn) { return "ludo/board" + std::to_string(boardTurn); }
std::string DieTexture(int face) { return "ludo/die" + std::to_string(face); }

// Registers the pictures under the names that Build and LateUpdate later make sprites from. The
// board is checked by itself because another table may have a different turn.
void AddPictures(int boardTurn) {
    if (!TextureStore::Has(BoardTexture(boardTurn)))
        TextureStore::AddDrawn(BoardTexture(boardTurn), kBoardPixels, kBoardPixels,
                               [boardTurn](Painter& p, int, int) { PaintBoard(p, boardTurn); });
    // The seed, ring and dice are added together, so finding the seed means the others are there
    // too.
    if (TextureStore::Has("ludo/seed")) return;
    TextureStore::AddDrawn("ludo/seed", 96, 96, PaintSeed);
    TextureStore::AddDrawn("ludo/ring", 96, 96, PaintRing);
    for (int face = 0; face <= kDieFaces; ++face)
        TextureStore::AddDrawn(DieTexture(face), 96, 96, [face](Painter& p, int w, int h) { PaintDie(p, w, h, face); });
}

// Offsets, in cells, of the seeds that share a square, and the size they shrink to.
Vec2 HuddleOffset(int index, int count) {
    // A seed alone on its square stays in the middle.
    if (count <= 1) return {};
    static constexpr Vec2 k[] = {{-0.22f, 0.22f}, {0.22f, -0.22f}, {0.22f, 0.22f}, {-0.22f, -0.22f}};
    // The first two seeds take opposite corners, and a fifth would share the first one's place. At
    // 0.62 of its size a seed is about 0.53 cells wide, so a 0.22 offset keeps it inside the
    // square: 0.22 + 0.26 = 0.48.
    return k[index % 4];
}

}  // namespace

Color SeatColour(SeedColour colour) {
    switch (colour) {
        case SeedColour::Yellow: return Color::Rgba8(247, 202, 5);
        case SeedColour::Green: return Color::Rgba8(0, 104, 57);
        case SeedColour::Red: return Color::Rgba8(143, 3, 13);
        case SeedColour::Blue: return Color::Rgba8(44, 57, 145);
    }
    // Reached only when the value is none of the four named colours.
    return Color::White();
}

// Turns a cell into an offset from the board's middle, in widget units. LateUpdate adds
// boardCentre_ to it, because the seeds are children of the table and not of the board.
Vec2 LudoTableView::CellPosition(Vec2 cell) const {
    return {(cell.x + 0.5f) * kCell - kBoardSize / 2, (cell.y + 0.5f) * kCell - kBoardSize / 2};
}

LudoTableView& LudoTableView::Build(engine::GameObject& parent, LudoGameController& controller, Vec2 boardCentre,
                                    const std::vector<std::string>& names) {
    const int turn = controller.boardTurn();
    // Comes before the sprites are made, since they refer to these pictures by name.
    AddPictures(turn);
    auto& table = ui::MakePassThroughPanel(parent, "Ludo_Table");
    auto& view = table.AddComponent<LudoTableView>();
    view.controller_ = &controller;
    view.names_ = names;
    view.boardCentre_ = boardCentre;
    auto& board = ui::CreateImage(table, "IMG_Board", ui::Centre(kBoardSize, kBoardSize, boardCentre.x, boardCentre.y), Color::White());
    board.GetComponent<ui::Image>()->sprite = TextureStore::MakeSprite(BoardTexture(turn));
    board.GetComponent<ui::Image>()->raycastTarget = false;
    view.board_ = &board;

    const GameState& state = controller.State();
    const int count = static_cast<int>(state.players.size());
    for (int seat = 0; seat < count; ++seat) {
        const SeedColour colour = state.players[static_cast<std::size_t>(seat)].colour;
        const int corner = CornerOf(colour, turn);
        // Each seat's dice, clock and name sit beside its yard, outside the board.
        const float side = corner == 0 || corner == 1 ? -1.0f : 1.0f;
        const float up = corner == 1 || corner == 2 ? 1.0f : -1.0f;
        // The seat's centre lies 170 beyond the board's edge. The dice panel is 230 wide, so 170 -
        // 115 = 55 stays free between it and the board.
        const Vec2 at{boardCentre.x + side * (kBoardSize / 2 + 170), boardCentre.y + up * 300};
        Seat s;
        auto& dice = ui::MakePassThroughPanel(table, "Dice" + std::to_string(seat), ui::Centre(230, 120, at.x, at.y));
        for (int d = 0; d < 2; ++d) {
            auto& face = ui::CreateImage(dice, "Die" + std::to_string(d + 1), ui::Centre(100, 100, d == 0 ? -55.0f : 55.0f, 0));
            s.faces[static_cast<std::size_t>(d)] = face.GetComponent<ui::Image>();
            s.faces[static_cast<std::size_t>(d)]->sprite = TextureStore::MakeSprite(DieTexture(1));
            s.faces[static_cast<std::size_t>(d)]->raycastTarget = false;
        }
        s.dice = &dice;
        // Subtracting up * 150 places the avatar nearer the board's middle height than the dice,
        // for upper and lower seats alike.
        auto& avatar = ui::MakePassThroughPanel(table, "Seat" + std::to_string(seat), ui::Centre(230, 150, at.x, at.y - up * 150));
        auto& clock = ui::CreateImage(avatar, "IMG_Clock", ui::Centre(110, 110, 0, 20), SeatColour(colour));
        auto* clockImage = clock.GetComponent<ui::Image>();
        clockImage->sprite = TextureStore::MakeSprite("ludo/seed");
        // A radial fill lets LateUpdate run the clock by fillAmount alone. The picture on top is
        // 84 wide against the disc's 110, so a rim of 13 shows the time left.
        clockImage->type = ui::Image::Type::Filled;
        clockImage->fillMethod = ui::Image::FillMethod::Radial360;
        clockImage->raycastTarget = false;
        s.clock = clockImage;
        auto& picture = ui::CreateImage(avatar, "IMG_Avatar", ui::Centre(84, 84, 0, 20), Color::White());
        s.picture = picture.GetComponent<ui::Image>();
        s.picture->raycastTarget = false;
        // Hidden until ShowPlayer has a picture to put in it.
        picture.SetActive(false);
        const std::string name = seat < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(seat)] : std::string();
        s.name = ui::CreateText(avatar, "TXT_Name", ui::Centre(300, 40, 0, -60), name, 30).GetComponent<ui::Text>();
        s.avatar = &avatar;
        auto& bubble = ui::CreateImage(avatar, "ChatBubble", ui::Centre(300, 90, 0, 120), Color::White());
        bubble.GetComponent<ui::Image>()->raycastTarget = false;
        auto& chat = bubble.AddComponent<Game_ChatItem>();
        auto& line = ui::CreateText(bubble, "TXT_Chat", ui::Fill(6), "", kTextFontSize);
        line.GetComponent<ui::Text>()->color = Color::Black();
        line.GetComponent<ui::Text>()->alignment = ui::TextAnchor::MiddleCenter;
        chat.TXTPRO = *line.GetComponent<ui::Text>();
        chat.Canvas_Group = bubble.AddComponent<ui::CanvasGroup>();
        chat.Canvas_Group->alpha = 0;
        s.bubble = &chat;
        // The list receives a copy of `s`, so its pointers must be filled in before this; later
        // changes to `s` would not reach the view.
        view.seats_.push_back(s);

        std::array<ui::Button*, kSeedsPerPlayer> buttons{};
        std::array<engine::GameObject*, kSeedsPerPlayer> lit{};
        for (int i = 0; i < kSeedsPerPlayer; ++i) {
            auto& seed = ui::CreateButton(table, "Seed_" + std::to_string(seat) + "_" + std::to_string(i), ui::Centre(kCell * 0.85f, kCell * 0.85f));
            seed.GetComponent<ui::Image>()->sprite = TextureStore::MakeSprite("ludo/seed");
            seed.GetComponent<ui::Image>()->color = SeatColour(colour);
            if (auto* label = seed.GetComponentInChildren<ui::Text>(true)) label->gameObject().SetActive(false);
            auto& ring = ui::CreateImage(seed, "Lit", ui::Fill(-8), Color::Rgba8(255, 255, 255));
            ring.GetComponent<ui::Image>()->sprite = TextureStore::MakeSprite("ludo/ring");
            ring.GetComponent<ui::Image>()->raycastTarget = false;
            ring.SetActive(false);
            auto* button = seed.GetComponent<ui::Button>();
            // Only the user's own seeds react to a tap. The other seats' buttons serve as
            // pictures, and LateUpdate never makes them interactable because IsLit refuses other
            // seats.
            if (seat == controller.myIndex()) button->onClick.AddListener(ui::OwnedBy(view), [&view, i] { view.TapSeed(i); });
            buttons[static_cast<std::size_t>(i)] = button;
            lit[static_cast<std::size_t>(i)] = &ring;
        }
        view.seeds_.push_back(buttons);
        view.lit_.push_back(lit);
    }
    // The user's dice are the roll button.
    auto& mine = *view.seats_[static_cast<std::size_t>(controller.myIndex())].dice;
    auto& roll = ui::CreateButton(mine, "BTN_Roll", ui::Fill(), "");
    // Fully transparent, so the dice show through. As a child of the user's dice panel, the button
    // also disappears with it when another seat is playing.
    roll.GetComponent<ui::Image>()->color = Color::Rgba8(0, 0, 0, 0);
    roll.GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(view), [&controller] { controller.RollDice(); });
    view.roll_ = roll.GetComponent<ui::Button>();

    auto& chooser = ui::MakePassThroughPanel(table, "Panel_Step", ui::Centre(200, 90));
    for (int v = 0; v < 2; ++v) {
        auto& b = ui::CreateButton(chooser, v == 0 ? "BTN_STEP1" : "BTN_STEP2", ui::Centre(90, 80, v == 0 ? -48.0f : 48.0f, 0), "");
        // `v` is the position in the controller's list of values, not the value itself; TapSeed
        // writes the matching number on the button each time the chooser opens.
        b.GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(view), [&view, v] { view.Click_Step(v); });
        view.chooserButtons_[static_cast<std::size_t>(v)] = b.GetComponent<ui::Button>();
    }
    chooser.SetActive(false);
    view.chooser_ = &chooser;
    // Whose turn, in the seat's colour on a pale badge so that every colour reads.
    auto& badge = ui::CreateImage(table, "IMG_Turn", ui::Centre(400, 110, boardCentre.x + kBoardSize / 2 + 400, boardCentre.y),
                                  Color::Rgba8(245, 240, 225));
    badge.GetComponent<ui::Image>()->raycastTarget = false;
    view.turn_ = ui::CreateText(table, "TXT_Turn", ui::Centre(380, 100, boardCentre.x + kBoardSize / 2 + 400, boardCentre.y), "", 44)
                     .GetComponent<ui::Text>();
    view.turn_->bold = true;
    view.turn_->alignment = ui::TextAnchor::MiddleCenter;
    // Sets the first look at once. It has to stay at the end because it uses the seats, seeds,
    // roll button, chooser and turn text made above.
    view.LateUpdate();
    return view;
}

// Gets a player's name and picture in steps: each call goes as far as the caches allow and
// returns, and LateUpdate calls again. An id is asked for only while its cache does not know it,
// so the repeated calls do not pile up requests.
void LudoTableView::ShowPlayer(std::size_t seat, const std::string& playerId) {
    std::string lower = playerId;
    // The character is taken as unsigned because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    // Bots keep the names of the practice lists; players are asked of the caches once each.
    DownloadPlayerInfoManager* names = DownloadPlayerInfoManager::Instance.get();
    if (playerId.empty() || lower.find("bot") != std::string::npos || !names) return;
    if (!names->IsKnown(playerId)) return names->Insert_PlayerID(playerId);
    if (!names->IsLoaded(playerId)) return;
    Seat& s = seats_[seat];
    const auto& [nickname, imageId] = names->PlayerInfoDic.at(playerId);
    if (!nickname.empty()) {
        // names_ is updated as well as the label, since the turn and winner texts are built from
        // it.
        if (seat < names_.size()) names_[seat] = nickname;
        if (s.name) s.name->text = nickname;
    }
    DownloadTextureManager* avatars = DownloadTextureManager::Instance.get();
    if (!avatars || imageId.empty() || !s.picture) return;
    if (!avatars->IsAsked(imageId)) return avatars->Insert_ImageID(imageId);
    const auto picture = avatars->ImageDic.find(imageId);
    // Asked for but not there yet: the picture stays hidden and a later call tries again.
    if (picture == avatars->ImageDic.end()) return;
    s.picture->sprite = picture->second;
    s.picture->gameObject().SetActive(true);
}

// Decides whether a tap needs a question. Usable values {4, 2} open the chooser, {5, 5} plays
// index 0 without asking, and {0, 3} plays index 1. With {0, 0} the seed is not lit and the tap is
// dropped.
void LudoTableView::TapSeed(int seed) {
    const auto [first, second] = controller_->ValuesFor(seed);
    if (first == 0 && second == 0) return;
    if (first != 0 && second != 0 && first != second) {
        // Two different values fit: the chooser asks which one.
        chooserSeed_ = seed;
        const int seat = controller_->myIndex();
        const Color colour = seeds_[static_cast<std::size_t>(seat)][static_cast<std::size_t>(seed)]->GetComponent<ui::Image>()->color;
        auto* at = seeds_[static_cast<std::size_t>(seat)][static_cast<std::size_t>(seed)]->GetComponent<ui::RectTransform>();
        // Seeds and chooser are both children of the table, so the seed's position can be used
        // directly, raised by one cell and 20 more.
        chooser_->GetComponent<ui::RectTransform>()->anchoredPosition = {at->anchoredPosition.x, at->anchoredPosition.y + kCell + 20};
        const int values[] = {first, second};
        for (int v = 0; v < 2; ++v) {
            auto* button = chooserButtons_[static_cast<std::size_t>(v)];
            button->GetComponent<ui::Image>()->color = colour;
            if (auto* text = button->gameObject().GetComponentInChildren<ui::Text>(true)) {
                text->text = std::to_string(values[v]);
                // Yellow is too light for white figures, so it alone gets black ones. The
                // comparison works because Build gave the seed exactly this colour.
                text->color = colour == SeatColour(SeedColour::Yellow) ? Color::Black() : Color::White();
            }
        }
        chooser_->SetActive(true);
        return;
    }
    // The index is 0 whenever the first value fits, which also covers a double.
    controller_->TapSeed(seed, first != 0 ? 0 : 1);
}

// The bubble is found by the id's place in the seat order, which is also the order Build filled
// seats_ in. Text from an id not at the table is ignored.
void LudoTableView::ShowChat(const std::string& playerId, const std::string& text) {
    const auto& order = controller_->SeatOrder();
    const auto it = std::find(order.begin(), order.end(), playerId);
    if (it == order.end()) return;
    Game_ChatItem* bubble = seats_[static_cast<std::size_t>(it - order.begin())].bubble;
    // Called before the font size is set, so that Ludo's own size is the one that remains.
    bubble->SetProperties(text);
    // Ludo's bubbles use larger type than the shared one.
    bubble->TXTPRO->fontSize = text.find("<sprite") != std::string::npos ? kEmojiFontSize : kTextFontSize;
}

// The controller checks seed and value again, so a click that comes after the offer has gone plays
// nothing. A chooserSeed_ of -1 means that no choice is open.
void LudoTableView::Click_Step(int valueIndex) {
    chooser_->SetActive(false);
    if (chooserSeed_ >= 0) controller_->TapSeed(chooserSeed_, valueIndex);
    chooserSeed_ = -1;
}

// Places the seeds in two passes, because a seed's size and offset depend on how many others share
// its square, which is known only once all positions have been collected.
void LudoTableView::LateUpdate() {
    const LudoGameController& c = *controller_;
    const GameState& state = c.State();
    const int turn = c.boardTurn();
    const int current = state.currentPlayerIndex;
    const bool over = c.stage() == LudoGameController::Stage::Over;
    // Seeds: where they are shown, huddled when several share a square.
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> onCell;
    std::vector<std::array<Vec2, kSeedsPerPlayer>> cells(state.players.size());
    for (std::size_t seat = 0; seat < state.players.size(); ++seat)
        for (int i = 0; i < kSeedsPerPlayer; ++i) {
            const int position = c.ShownPosition(static_cast<int>(seat), i);
            const Vec2 cell = SeedCell(state.players[seat].colour, i, position, turn);
            cells[seat][static_cast<std::size_t>(i)] = cell;
            // Yard seeds each have a place of their own and are not grouped. The keys are tenths
            // of a cell, rounded, so that a home square at 6.2 becomes 62 and small float
            // differences do not split a group.
            if (position != kYardPosition)
                onCell[{static_cast<int>(std::lround(cell.x * 10)), static_cast<int>(std::lround(cell.y * 10))}].push_back(
                    {static_cast<int>(seat), i});
        }
    for (std::size_t seat = 0; seat < state.players.size(); ++seat) {
        const bool inGame = state.players[seat].inGame;
        for (int i = 0; i < kSeedsPerPlayer; ++i) {
            Vec2 cell = cells[seat][static_cast<std::size_t>(i)];
            float scale = 1;
            const auto key = std::pair{static_cast<int>(std::lround(cell.x * 10)), static_cast<int>(std::lround(cell.y * 10))};
            if (auto it = onCell.find(key); it != onCell.end() && it->second.size() > 1) {
                const auto& group = it->second;
                // Groups are filled by seat and then by seed, so a seed's place in the huddle
                // stays the same while the group does.
                const int k = static_cast<int>(std::find(group.begin(), group.end(), std::pair{static_cast<int>(seat), i}) - group.begin());
                const Vec2 off = HuddleOffset(k, static_cast<int>(group.size()));
                cell = {cell.x + off.x, cell.y + off.y};
                scale = 0.62f;
            }
            auto* seed = seeds_[seat][static_cast<std::size_t>(i)];
            auto* rect = seed->GetComponent<ui::RectTransform>();
            const Vec2 at = CellPosition(cell);
            rect->anchoredPosition = {boardCentre_.x + at.x, boardCentre_.y + at.y};
            rect->sizeDelta = {kCell * 0.85f * scale, kCell * 0.85f * scale};
            seed->gameObject().SetActive(inGame);
            // The same answer drives the ring and the button, so a seed can be tapped exactly when
            // it looks lit.
            const bool lit = c.IsLit(static_cast<int>(seat), i);
            seed->interactable = lit;
            lit_[seat][static_cast<std::size_t>(i)]->SetActive(lit);
        }
        // Only the current player's dice show; its clock runs down.
        Seat& s = seats_[seat];
        const bool isCurrent = static_cast<int>(seat) == current && !over;
        s.dice->SetActive(isCurrent && inGame);
        const auto faces = c.Faces();
        // Two zeros mean spinning during Rolling, which shows the picture for face 0. In other
        // stages they mean that nothing has been rolled yet, and both dice rest on 1.
        s.faces[0]->sprite = engine::render::TextureStore::MakeSprite(DieTexture(faces.first == 0 && faces.second == 0 && c.stage() != LudoGameController::Stage::Rolling ? 1 : faces.first));
        s.faces[1]->sprite = engine::render::TextureStore::MakeSprite(DieTexture(faces.first == 0 && faces.second == 0 && c.stage() != LudoGameController::Stage::Rolling ? 1 : faces.second));
        // A waiting seat's clock is drawn full but faded to 0.35, so only the current one appears
        // to run.
        s.clock->fillAmount = isCurrent ? c.ClockFill() : 1;
        s.clock->color.a = isCurrent ? 1.0f : 0.35f;
        // The winner's avatar stays up even if that seat no longer counts as in the game.
        s.avatar->SetActive(inGame || state.winner == static_cast<int>(seat));
        if (seat < c.SeatOrder().size()) ShowPlayer(seat, c.SeatOrder()[seat]);
    }
    roll_->interactable = c.IsMyTurn() && c.stage() == LudoGameController::Stage::WaitingForRoll;
    // Closes a chooser whose seed has stopped being lit, for instance when the clock ran out and
    // the controller played the turn itself.
    if (chooser_->activeSelf() && (chooserSeed_ < 0 || !c.IsLit(c.myIndex(), chooserSeed_))) chooser_->SetActive(false);
    std::string text;
    if (state.winner >= 0) {
        text = state.winner == c.myIndex() ? "YOU WIN" : names_[static_cast<std::size_t>(state.winner)] + " WINS";
    } else if (c.IsMyTurn()) {
        text = "YOUR TURN";
    } else if (current >= 0 && current < static_cast<int>(names_.size())) {
        text = names_[static_cast<std::size_t>(current)] + "'S TURN";
    }
    turn_->text = text;
    // The text takes the current seat's colour; an index outside the players leaves the previous
    // colour in place.
    if (current >= 0 && current < static_cast<int>(state.players.size()))
        turn_->color = SeatColour(state.players[static_cast<std::size_t>(current)].colour);
}

}  // namespace LUDO
