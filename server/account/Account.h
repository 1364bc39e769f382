#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/common/Clock.h"
#include "server/events/EventTable.h"
#include "server/events/Services.h"
#include "server/net/PlayerPush.h"
#include "server/store/Db.h"
#include "server/web/HttpServer.h"

namespace server::account {

struct AccountSettings {
    // The key the voucher and transfer-account services expect in the "apiKey" header. Empty:
    // the services refuse every request.
    std::string servicesApiKey;
    // Phone numbers of the accounts allowed to administer the bot accounts.
    std::vector<std::string> adminPhones;
    // The smallest stake the weekly play statistics count.
    std::int64_t challengeMinEntry = 100;
};

// The weekly statistics window: Monday 00:00 to Sunday 23:59:59.999 in UTC+1, numbered by its
// ISO-8601 week.
struct ChallengeWindow {
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
    int week = 0;
};
ChallengeWindow WeekOf(std::int64_t nowMs);

// Bot names: "bot" and four more visible ASCII characters.
bool IsBotName(std::string_view name);

// The transaction history, weekly statistics and bot administration events.
void AddAccountEvents(events::EventTable& table, events::Services& services, const AccountSettings& settings);

// The voucher and transfer-account services as POST routes of the HTTP channel.
void AddAccountRoutes(web::HttpServer& http, store::Db& db, const Clock& clock, net::PlayerPush& push,
                      const AccountSettings& settings);

}  // namespace server::account
