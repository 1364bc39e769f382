#pragma once
// The player-count page of a match scene, written once and fed by the game's row: online it
// opens the stake page, in practice it builds the game's computer players and loads the game.

#include <cstdint>
#include <vector>

#include "match/main/GameTraits.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Selectable.h"

class Main_Players : public engine::Component {
public:
    // Set in the scene: the count buttons in the order of the game's row, and the back button.
    std::vector<engine::Ref<engine::ui::Button>> BTN_Counts;
    engine::Ref<engine::ui::Button> BTN_Back;

    void Start() override;
    void OnEnable() override;

    void Click_Players(std::int32_t players, std::int32_t min_place);
    void Click_Back();
    void Play_Practice();

    const match_main::GameTraits& gameRow() const { return traits_; }

protected:
    explicit Main_Players(const match_main::GameTraits& gameRow) : traits_(gameRow) {}

private:
    const match_main::GameTraits& traits_;
};

class Whot_Main_Players final : public Main_Players {
public:
    Whot_Main_Players() : Main_Players(match_main::kWhotTraits) {}
};
class Ludo_Main_Players final : public Main_Players {
public:
    Ludo_Main_Players() : Main_Players(match_main::kLudoTraits) {}
    void click_back() { Click_Back(); }
};
class Dice_Main_Players final : public Main_Players {
public:
    Dice_Main_Players() : Main_Players(match_main::kDiceTraits) {}
    void click_back() { Click_Back(); }
};
class Snooker_Main_Players final : public Main_Players {
public:
    Snooker_Main_Players() : Main_Players(match_main::kSnookerTraits) {}
};

// Whether a count button is usable: online it needs its minimum stake in spendable balance;
// practice offers every count but a cup's.
bool CountEnabled(const match_main::CountButton& count, bool online, double spendable);
