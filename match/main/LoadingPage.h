#pragma once
// The versus and loading page: the found match's players in their seats and the prize, and,
// in a match scene, the game scene loading underneath. The game scene's loading overlay shows
// the same component, which there loads nothing.

#include "match/main/GameTraits.h"
#include "match/main/SeatGrid.h"
#include "platform/engine/Component.h"
#include "platform/engine/ui/Graphic.h"

class Main_Loading : public engine::Component {
public:
    // Set in the scene.
    match_main::SeatGrid Seats;
    engine::Ref<engine::ui::Text> TXT_PRIZE;

    void Show_Loading();
    void Show_Players_Normal();
    void Show_Prize_Normal();
    void PlayGame();

protected:
    explicit Main_Loading(const match_main::GameTraits& gameRow);

private:
    const match_main::GameTraits& traits_;
};

class Whot_Main_Loading final : public Main_Loading {
public:
    Whot_Main_Loading() : Main_Loading(match_main::kWhotTraits) {}
};
class Ludo_Main_Loading final : public Main_Loading {
public:
    Ludo_Main_Loading() : Main_Loading(match_main::kLudoTraits) {}
    void Show_Prizes_Normal() { Show_Prize_Normal(); }
};
class Dice_Main_Loading final : public Main_Loading {
public:
    Dice_Main_Loading() : Main_Loading(match_main::kDiceTraits) {}
    void Show_Prizes_Normal() { Show_Prize_Normal(); }
};
class Snooker_Main_Loading final : public Main_Loading {
public:
    Snooker_Main_Loading() : Main_Loading(match_main::kSnookerTraits) {}
};
