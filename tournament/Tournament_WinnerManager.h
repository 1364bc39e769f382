#pragma once

// The cup's bar and its winner screens. The bar shows the user, the connection dot and the
// balances and leads home; a winner screen shows the prize and counts the cash up from its
// value before the payout to the balance the server's transaction brought.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Graphic.h"
#include "tournament/CupRow.h"

class Tournament_WinnerManager : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TXT_PRIZE, TXT_CASHS, TXT_COINS;
    engine::Ref<engine::GameObject> BTN_HOME;
    engine::RoutineHandle routine;
    double RealCoins = 0, KZCoins = 0, tmpRealCoins = 0, tmpKZCoins = 0;

    void Start() override;
    void Update() override;
    void Show_Win(int prize);
    void Click_Home();

private:
    engine::Routine Show_UserBalances(int prize);
    void Show_Buttons();
};

// The winner and runner-up screens are the same in every cup and in both places.
namespace SNOOKER {
class Snooker_WinnerFirstManager final : public Tournament_WinnerManager {};
class Snooker_WinnerSecondManager final : public Tournament_WinnerManager {};
}  // namespace SNOOKER
namespace SOCCER {
class Soccer_WinnerFirstManager final : public Tournament_WinnerManager {};
class Soccer_WinnerSecondManager final : public Tournament_WinnerManager {};
}  // namespace SOCCER
namespace DICE {
class Dice_WinnerFirstManager final : public Tournament_WinnerManager {};
class Dice_WinnerSecondManager final : public Tournament_WinnerManager {};
}  // namespace DICE
namespace LUDO {
class Ludo_WinnerFirstManager final : public Tournament_WinnerManager {};
class Ludo_WinnerSecondManager final : public Tournament_WinnerManager {};
}  // namespace LUDO

class TournamentTopViewManager : public engine::Component {
public:
    engine::Ref<engine::ui::Image> IMG_USER, IMG_Status;
    engine::Ref<engine::ui::Text> TXT_USERName, TXT_Balance_Real, TXT_Balance_KZ;
    engine::Ref<engine::GameObject> BTN_Refresh;
    double RealCoins = 0, KZCoins = 0, tmpRealCoins = 0, tmpKZCoins = 0;

    void Start() override;
    void Update() override;
    void SetProperties();
    void GoToHome();

protected:
    explicit TournamentTopViewManager(const tournament::CupRow& cupRow) : cupRow_(cupRow) {}

private:
    void Show_Status();
    void Show_Balance();
    void Show_Image();

    const tournament::CupRow& cupRow_;
};

namespace SNOOKER {
class Snooker_TournamentTopViewManager final : public TournamentTopViewManager {
public:
    Snooker_TournamentTopViewManager() : TournamentTopViewManager(tournament::kSnookerCup) {}
};
}  // namespace SNOOKER
namespace SOCCER {
class Soccer_TournamentTopViewManager final : public TournamentTopViewManager {
public:
    Soccer_TournamentTopViewManager() : TournamentTopViewManager(tournament::kSoccerCup) {}
};
}  // namespace SOCCER
namespace DICE {
class Dice_TournamentTopViewManager final : public TournamentTopViewManager {
public:
    Dice_TournamentTopViewManager() : TournamentTopViewManager(tournament::kDiceCup) {}
};
}  // namespace DICE
namespace LUDO {
class Ludo_TournamentTopViewManager final : public TournamentTopViewManager {
public:
    Ludo_TournamentTopViewManager() : TournamentTopViewManager(tournament::kLudoCup) {}
};
}  // namespace LUDO
