#pragma once

// The 8-ball table seen from above, drawn in code: the rails and cushions, the cloth in the
// match's colour, the pockets, the numbered solid and striped balls with their shadows, the cue
// and its guide lines and ring, the ball-in-hand area, the called pocket and the tray of potted
// balls; and the rack of small ball icons under the top bar.

#include "games/snooker/rules/SnookerTable.h"
#include "platform/engine/render/Camera2D.h"
#include "platform/engine/render/Drawable.h"
#include "platform/engine/ui/Color.h"

namespace SNOOKER {

// 14 table units always fit across the screen; on screens at least 16:9 wide, 8 fit from top
// to bottom instead.
engine::render::Camera2D TableCamera();
// Where a potted ball is drawn in the tray beside the right rail: its place there, `rolled` from
// 0 (coming in at the top end) to 1 (resting against the balls before it).
TablePoint TrayPoint(int place, float rolled);

engine::ui::Color BallColour(int ball);

class Snooker_TableView : public engine::render::Drawable {
public:
    void Draw(engine::render::Painter& painter) override;
};

}  // namespace SNOOKER
