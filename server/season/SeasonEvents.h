#pragma once
#include "server/events/EventTable.h"
#include "server/events/Services.h"

namespace server::season {

// The season's player data, registration, first-visit confirmation and boards.
void AddSeasonEvents(events::EventTable& table, events::Services& services);

}  // namespace server::season
