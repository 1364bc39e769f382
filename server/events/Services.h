#pragma once
#include <cstdint>
#include <string>

#include "protocol/Json.h"
#include "server/common/Clock.h"
#include "server/net/Router.h"
#include "server/net/Sessions.h"
#include "server/store/Db.h"
#include "server/store/Project.h"

namespace server::events {

struct MessageLimits {
    std::size_t maxContentChars = 500;
    std::size_t maxReceivers = 50;
    int maxPerWindow = 10;
    std::int64_t windowMs = 60 * 1000;
};

// What the event handlers work with. One instance, owned by the server, on its one thread.
struct Services {
    store::Db& db;
    const Clock& clock;
    net::Sessions& sessions;
    std::string requiredVersion;
    MessageLimits messageLimits;
};

class EventTable;

void AddPlayerEvents(EventTable& table, Services& services);
void AddProjectEvents(EventTable& table, Services& services);
void AddMessageEvents(EventTable& table, Services& services);
void AddFriendEvents(EventTable& table, Services& services);
// Refuses every event but the record load and the status report for a blocked account, and
// every other authenticated request of one.
void AddBlockedGuard(EventTable& table, net::Router& router, Services& services);

// The season record as every season reply carries it ("SeasonData").
protocol::Json SeasonJson(const store::SeasonRecord& season);

// Nicknames: 1 to 10 characters (code points) of well-formed UTF-8, none of them a control,
// blank, invisible or direction-changing character or rich-text markup.
inline constexpr std::size_t kMaxNickNameChars = 10;
bool IsValidNickName(std::string_view nick);

}  // namespace server::events
