#pragma once
// Widgets the match scenes share: the look of the pre-game pages in one place, the player
// slot with its searching reel, the seat rows and the cup's lights, and the pictures drawn in
// code for them.

#include <string>

#include "app/scenes/SceneBuilders.h"
#include "match/main/GameSpec.h"
#include "match/main/SeatGrid.h"

namespace app::scenes::match {

// The colours of the match scenes, until the theme takes them.
struct Palette {
    static constexpr engine::ui::Color kBar = engine::ui::Color::Rgba8(8, 46, 32, 235);
    static constexpr engine::ui::Color kCard = engine::ui::Color::Rgba8(12, 56, 40, 235);
    static constexpr engine::ui::Color kSeat = engine::ui::Color::Rgba8(30, 96, 70);
    static constexpr engine::ui::Color kSeatFrame = engine::ui::Color::Rgba8(240, 180, 40);
    static constexpr engine::ui::Color kVersus = engine::ui::Color::Rgba8(240, 180, 40);
    static constexpr engine::ui::Color kMarker = engine::ui::Color::Rgba8(240, 180, 40);
    static constexpr engine::ui::Color kText = engine::ui::Color::White();
};

// A full-screen page panel of a canvas, hidden, with its title.
engine::GameObject& Page(engine::GameObject& canvas, const std::string& name, const std::string& title);
// A player slot: avatar, nickname, stake, and the reel shown while the seat is empty.
engine::GameObject& SeatItem(engine::GameObject& parent, const std::string& name, const engine::ui::Box& box);
// Rows of slots with versus marks between them, centred in `parent`, wired into `grid`.
void SeatRows(engine::GameObject& parent, const ::match_main::GameSpec& spec, ::match_main::SeatGrid& grid, float y = -20);
// The cup's lights, row by row.
void LightGrid(engine::GameObject& parent, const ::match_main::GameSpec& spec, ::match_main::CupLights& lights);
// The pictures of the reel and the default avatar, drawn once.
void AddMatchPictures();
engine::ui::Sprite DefaultAvatar();

}  // namespace app::scenes::match
