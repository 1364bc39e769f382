/*
 * Draws the reel and avatar pictures in code and builds the slots, versus rows and lights from
 * which the match pages are put together. AddMatchPictures registers the textures under fixed
 * names, and SeatItem later makes sprites from those names, so it has to run first. SeatRows calls
 * SeatItem for each place and records rows, seats and marks in the caller's grid under matching
 * row indices, while LightGrid does the same for the lights in reading order. The objects hang
 * under the given parent, and the grids only refer to them, so pages can later fill seats without
 * searching the scene.
 */
#include "app/scenes/MatchPieces.h"

#include <array>
#include <cmath>

#include "match/main/SearchVisuals.h"
#include "platform/engine/render/Painter.h"
#include "platform/engine/render/TextureStore.h"

#include "platform/engine/ui/Theme.h"

namespace ui = engine::ui;
using engine::render::Painter;
using engine::render::TextureStore;

namespace app::scenes::match {
namespace {

// The order must match the paintings array in AddMatchPictures, which pairs name and painter by
// index. A sixth picture needs an entry in both and a higher loop bound there.
constexpr const char* kReel[] = {"match/reel_whot", "match/reel_ludo", "match/reel_dice", "match/reel_snooker",
                                 "match/reel_soccer"};
// Seats repeat every 220 + 110 = 330 units, and a versus mark is exactly as wide as the gap.
constexpr float kSeatWidth = 220, kSeatHeight = 260, kSeatGap = 110;

// Positions scale with the texture size, but the corner radius of 10 and the outline of 4 do not.
// At 128 by 128 the card is about 77 by 102.
void PaintWhot(Painter& p, int w, int h) {
    p.FillRoundedRect({w * 0.2f, h * 0.1f, w * 0.6f, h * 0.8f}, 10, ui::Color::White());
    p.DrawRoundedRect({w * 0.2f, h * 0.1f, w * 0.6f, h * 0.8f}, 10, ui::Color::Rgba8(150, 20, 40), 4);
    p.FillCircle({w * 0.5f, h * 0.5f}, w * 0.16f, ui::Color::Rgba8(150, 20, 40));
}

void PaintLudo(Painter& p, int w, int h) {
    const ui::Color colours[] = {ui::Color::Rgba8(220, 50, 50), ui::Color::Rgba8(40, 160, 60), ui::Color::Rgba8(240, 200, 40),
                                 ui::Color::Rgba8(40, 90, 220)};
    // i % 2 picks the column and i / 2 the row, so i = 3 lands in the second of both. Squares of
    // 0.38 at steps of 0.42 leave a gap of 0.04 between them.
    for (int i = 0; i < 4; ++i)
        p.FillRect({w * (0.1f + 0.42f * static_cast<float>(i % 2)), h * (0.1f + 0.42f * static_cast<float>(i / 2)), w * 0.38f, h * 0.38f},
                   colours[i]);
}

void PaintDice(Painter& p, int w, int h) {
    p.FillRoundedRect({w * 0.15f, h * 0.15f, w * 0.7f, h * 0.7f}, 14, ui::Color::White());
    // Five pips, one in each corner and one in the centre, kept inside the body that spans 0.15 to
    // 0.85.
    for (auto [x, y] : std::array<std::pair<float, float>, 5>{{{0.32f, 0.32f}, {0.68f, 0.32f}, {0.5f, 0.5f}, {0.32f, 0.68f}, {0.68f, 0.68f}}})
        p.FillCircle({w * x, h * y}, w * 0.06f, ui::Color::Black());
}

void PaintSnooker(Painter& p, int w, int h) {
    p.FillCircle({w * 0.5f, h * 0.5f}, w * 0.36f, ui::Color::Black());
    p.FillCircle({w * 0.5f, h * 0.5f}, w * 0.16f, ui::Color::White());
}

void PaintSoccer(Painter& p, int w, int h) {
    p.FillCircle({w * 0.5f, h * 0.5f}, w * 0.38f, ui::Color::White());
    p.FillCircle({w * 0.5f, h * 0.5f}, w * 0.12f, ui::Color::Black());
    for (int i = 0; i < 5; ++i) {
        // 1.2566 radians is a fifth of a full turn, so the five patches are spread evenly. Their
        // outer reach, 0.27 + 0.07 = 0.34, stays within the ball's radius of 0.38.
        const float a = static_cast<float>(i) * 1.2566f;
        p.FillCircle({w * (0.5f + 0.27f * std::cos(a)), h * (0.5f + 0.27f * std::sin(a))}, w * 0.07f, ui::Color::Black());
    }
}

void PaintAvatar(Painter& p, int w, int h) {
    p.FillCircle({w * 0.5f, h * 0.5f}, w * 0.48f, ui::Color::Rgba8(200, 215, 225));
    // The circle at 0.62 of the height is the head and the wide ellipse at 0.22 the shoulders.
    // They are drawn after the backdrop, which would otherwise cover them.
    p.FillCircle({w * 0.5f, h * 0.62f}, w * 0.18f, ui::Color::Rgba8(90, 110, 130));
    p.FillEllipse({w * 0.5f, h * 0.22f}, {w * 0.3f, h * 0.2f}, ui::Color::Rgba8(90, 110, 130));
}

}  // namespace

void AddMatchPictures() {
    // The avatar is registered last, so finding it means the five reel pictures are there too, and
    // later scenes can call this again at no cost. Anything new should be added before the avatar
    // to keep that true.
    if (TextureStore::Has("match/avatar_default")) return;
    TextureStore::Painting paintings[] = {PaintWhot, PaintLudo, PaintDice, PaintSnooker, PaintSoccer};
    for (int i = 0; i < 5; ++i) TextureStore::AddDrawn(kReel[i], 128, 128, paintings[i]);
    TextureStore::AddDrawn("match/avatar_default", 128, 128, PaintAvatar);
}

ui::Sprite DefaultAvatar() { return TextureStore::MakeSprite("match/avatar_default"); }

// An empty title leaves the heading out. The page is returned hidden, so the caller can add its
// content and decide when to show it.
engine::GameObject& Page(engine::GameObject& canvas, const std::string& name, const std::string& title) {
    auto& page = ui::MakePassThroughPanel(canvas, name);
    if (!title.empty()) Title(page, title, 330, 52);
    page.SetActive(false);
    return page;
}

// The page is stored in the caller's field instead of being returned, and the back action is moved
// into the button, so the local copy must not be used afterwards.
void SidePage(engine::GameObject& canvas, const std::string& name, const std::string& title,
              engine::Ref<engine::GameObject>& field, std::function<void()> back, const engine::Object& owner) {
    auto& page = Page(canvas, name, title);
    field = page;
    Button(page, "BTN_Back", "BACK", ui::Centre(220, 80, -820, 420), std::move(back), owner);
}

engine::GameObject& SeatItem(engine::GameObject& parent, const std::string& name, const ui::Box& box) {
    auto& seat = ui::CreateImage(parent, name, box, ui::Theme::Current().button);
    // The inner panel is inset by 4 on each side, which leaves the outer image visible as a thin
    // frame in the button colour.
    auto& inner = ui::CreateImage(seat, "Inner", ui::Fill(4), ui::Theme::Current().dialog);
    auto& item = seat.AddComponent<Normal_Main_SearchItem>();
    // The default picture is kept in the item as well as shown at once, so the item can go back to
    // it when a player has no picture or leaves.
    item.DefaultSprite = DefaultAvatar();
    auto& pic = ui::CreateImage(inner, "IMG_PIC", ui::Centre(150, 150, 0, 35));
    pic.GetComponent<ui::Image>()->sprite = item.DefaultSprite;
    item.IMG_PIC = pic.GetComponent<ui::Image>();
    item.TXT_Name = Label(inner, "TXT_Name", "", ui::Centre(210, 40, 0, -65), 26).GetComponent<ui::Text>();
    item.TXT_Fee = Label(inner, "TXT_Fee", "", ui::Centre(210, 34, 0, -105), 24).GetComponent<ui::Text>();
    // The reel has the same box as the avatar, 150 by 150 at (0, 35), and is created after it, so
    // it covers the picture while active. The mask clips cells that move past its edge.
    auto& reel = ui::MakePassThroughPanel(inner, "AnimatedPanel", ui::Centre(150, 150, 0, 35));
    reel.AddComponent<ui::RectMask>();
    auto& anim = reel.AddComponent<Normal_Main_SearchingAnim>();
    for (const char* picture : kReel) anim.sprites.push_back(TextureStore::MakeSprite(picture));
    // The three cells start stacked on the same spot without a sprite; spacing and pictures are
    // left to the animation, which receives all five reel pictures whatever the game.
    for (std::size_t i = 0; i < 3; ++i)
        anim.Images[i] = ui::CreateImage(reel, "Cell" + std::to_string(i), ui::Centre(150, 150)).GetComponent<ui::Image>();
    anim.Speed_Move = 30;
    item.AnimatedPanel = reel;
    return seat;
}

// Appends to the grid without clearing it, so pass an empty one. The y argument shifts one or two
// rows; with more rows it is ignored and the block is centred on 0.
void SeatRows(engine::GameObject& parent, const ::match_main::GameTraits& gameRow, ::match_main::SeatGrid& grid, float y) {
    const int rows = gameRow.seatRows, perRow = gameRow.seatsPerRow;
    const float pitch = kSeatWidth + kSeatGap;
    // Four rows of twenty players take smaller slots.
    const float rowHeight = rows > 2 ? 140 : kSeatHeight + 30;
    if (rows > 2) y = 0;
    const float scale = rows > 2 ? 0.55f : 1.0f;
    for (int r = 0; r < rows; ++r) {
        // Rows are centred around y and go downwards. Two rows at the default y of -20 are 290
        // apart and land at 125 and -165; four rows are 140 apart, at 210, 70, -70 and -210.
        const float rowY = y + (static_cast<float>(rows - 1) / 2 - static_cast<float>(r)) * rowHeight;
        auto& row = ui::MakePassThroughPanel(parent, "Row" + std::to_string(r), ui::Centre(pitch * perRow, kSeatHeight, 0, rowY));
        // Scaling the row shrinks slots, gaps and marks together, so the x positions below are
        // computed at full size for either case.
        row.transform.localScale = {scale, scale, 1};
        // The three lists grow together once per row, so index r refers to the same row in each. A
        // row with a single seat still gets an empty list of marks.
        grid.rows.push_back(row);
        grid.seats.emplace_back();
        grid.marks.emplace_back();
        for (int c = 0; c < perRow; ++c) {
            // A row shows its first seats, so they sit from the left.
            const float x = (static_cast<float>(c) - static_cast<float>(perRow - 1) / 2) * pitch;
            auto& seat = SeatItem(row, "Seat" + std::to_string(c), ui::Centre(kSeatWidth, kSeatHeight, x, 0));
            grid.seats.back().push_back(seat.GetComponent<Normal_Main_SearchItem>());
            // There is one mark fewer than seats: mark c stands between seat c and seat c + 1.
            // With two seats at -165 and 165 the only mark is at 0.
            if (c == perRow - 1) continue;
            auto& mark = Label(row, "VS" + std::to_string(c), "VS", ui::Centre(kSeatGap, 60, x + pitch / 2, 0), 40);
            mark.GetComponent<ui::Text>()->color = ui::Theme::Current().button;
            mark.GetComponent<ui::Text>()->bold = true;
            grid.marks.back().push_back(mark);
        }
    }
}

void LightGrid(engine::GameObject& parent, const ::match_main::GameTraits& gameRow, ::match_main::CupLights& lights) {
    // More than five lights in a row are drawn at 44 with a gap of 17.6; otherwise 80 with a gap
    // of 32, so five lights sit at x -224, -112, 0, 112 and 224.
    const float size = gameRow.lightsPerRow > 5 ? 44 : 80, gap = size * 0.4f;
    for (int r = 0; r < gameRow.lightRows; ++r)
        for (int c = 0; c < gameRow.lightsPerRow; ++c) {
            const float x = (static_cast<float>(c) - static_cast<float>(gameRow.lightsPerRow - 1) / 2) * (size + gap);
            const float yy = 10 + (static_cast<float>(gameRow.lightRows - 1) / 2 - static_cast<float>(r)) * (size + gap);
            // The number in the name is the light's place in reading order: with five per row, row
            // 1 and column 2 give Light7. It equals the index in lights.lights as long as that
            // list was empty at the start.
            auto& light = ui::CreateImage(parent, "Light" + std::to_string(r * gameRow.lightsPerRow + c), ui::Centre(size, size, x, yy));
            lights.lights.push_back(light.GetComponent<ui::Image>());
        }
}

}  // namespace app::scenes::match
