#pragma once
#include <cstdint>

#include "server/common/Clock.h"
#include "server/net/PlayerPush.h"
#include "server/store/Db.h"

namespace server::season {

// The season's daily and weekly draws, held by the clock: each day's and each week's draw falls
// due when its period ends in the championship's time zone (UTC+1) and is held once, whoever
// looks at the boards or not; every winner credited hears of it through "TRANSACTION" (when
// online; the balance is booked either way).
class SeasonDraws {
public:
    SeasonDraws(store::Db& db, const Clock& clock, net::PlayerPush& push) : db(db), clock(clock), push(push) {}

    // Holds every due draw of the current season not held yet: the periods that ended while the
    // server was down are held on the first call after a start. Returns the number held now.
    int HoldDue();
    // How long until the next draws fall due (the next day's start), in ms.
    std::int64_t MsUntilNextDue() const;

private:
    store::Db& db;
    const Clock& clock;
    net::PlayerPush& push;
};

}  // namespace server::season
