#pragma once
// The stake page, written once and fed by the game's row: it proposes a stake from the stake
// list, steps through it, shows the prize (and the game's rules text), and on confirm checks
// the spendable balance before opening the search.

#include <array>

#include "match/main/GameTraits.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class Main_Place : public engine::Component {
public:
    // Set in the scene. The blue panel holds up to three prize texts (each text's first child
    // is its place marker), the yellow panel the cup's prizes.
    engine::Ref<engine::ui::Button> BTN_Back;
    engine::Ref<engine::ui::Text> TXT_Place;
    engine::Ref<engine::ui::Text> TXT_Rule;
    engine::Ref<engine::GameObject> Panel_Blue, Panel_Yellow;
    std::array<engine::Ref<engine::ui::Text>, 3> TXT_Prize_Blue;
    std::array<engine::Ref<engine::ui::Text>, 2> TXT_Prize_Yellow;

    int index = 0;
    int index_min = 0;

    void Start() override;
    void OnEnable() override;

    void process_entry();
    void click_inc();
    void click_dec();
    void click_next();
    void click_back();
    int getPrize() const;
    // The stake at `index`.
    int Stake() const;

protected:
    explicit Main_Place(const match_main::GameTraits& gameRow) : traits_(gameRow) {}

private:
    void ShowPrizes();
    const match_main::GameTraits& traits_;
};

class Whot_Main_Place final : public Main_Place {
public:
    Whot_Main_Place() : Main_Place(match_main::kWhotTraits) {}
};
class Ludo_Main_Place final : public Main_Place {
public:
    Ludo_Main_Place() : Main_Place(match_main::kLudoTraits) {}
};
class Dice_Main_Place final : public Main_Place {
public:
    Dice_Main_Place() : Main_Place(match_main::kDiceTraits) {}
};
class Snooker_Main_Place final : public Main_Place {
public:
    Snooker_Main_Place() : Main_Place(match_main::kSnookerTraits) {}
    void Click_Back() { click_back(); }
};
class Soccer_PlaceManager final : public Main_Place {
public:
    Soccer_PlaceManager() : Main_Place(match_main::kSoccerTraits) {}
    void Click_Back() { click_back(); }
    std::pair<int, int> getGoalAndTime() const { return match_main::GoalAndTime(Stake()); }
};

// The notification of a stake the spendable balance does not cover.
inline constexpr const char* kNotEnoughBalance = "<color=red>Not Enough Balance\nPlease Top Up</color>";
