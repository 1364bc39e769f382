#pragma once
// Widgets the match scenes share: the player
// slot with its searching reel, the seat rows and the cup's lights, and the pictures drawn in
// code for them.

#include <string>

#include "app/scenes/SceneBuilders.h"
#include "match/main/GameTraits.h"
#include "match/main/SeatGrid.h"

namespace app::scenes::match {

// A full-screen page panel of a canvas, hidden, with its title.
engine::GameObject& Page(engine::GameObject& canvas, const std::string& name, const std::string& title);
// A side page (friends, profile, ...) with its title and a back button.
void SidePage(engine::GameObject& canvas, const std::string& name, const std::string& title,
              engine::Ref<engine::GameObject>& field, std::function<void()> back, const engine::Object& owner);
// A player slot: avatar, nickname, stake, and the reel shown while the seat is empty.
engine::GameObject& SeatItem(engine::GameObject& parent, const std::string& name, const engine::ui::Box& box);
// Rows of slots with versus marks between them, centred in `parent`, wired into `grid`.
void SeatRows(engine::GameObject& parent, const ::match_main::GameTraits& gameRow, ::match_main::SeatGrid& grid, float y = -20);
// The cup's lights, row by row.
void LightGrid(engine::GameObject& parent, const ::match_main::GameTraits& gameRow, ::match_main::CupLights& lights);
// The pictures of the reel and the default avatar, drawn once.
void AddMatchPictures();
engine::ui::Sprite DefaultAvatar();

}  // namespace app::scenes::match
