#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio.hpp>

#include "protocol/Json.h"
#include "server/common/Clock.h"
#include "server/common/RateLimiter.h"
#include "server/match/Groups.h"
#include "server/net/PlayerPush.h"
#include "server/store/Db.h"

namespace server::challenge {

// Private friend challenges. The challenger names the players; each of them is issued the
// challenge, and once all have accepted it starts, and its instance ID becomes the match group
// in which exactly those players are matched at the challenge's stake. A decline (or the
// challenger withdrawing) ends it for everyone; one not started by its end time expires.
// Challenges live in memory: they last two minutes at most.
class Challenges final : public match::ChallengeGroups {
public:
    struct Created {
        std::optional<std::string> error;
        std::string instanceId;
    };

    Challenges(boost::asio::io_context& io, store::Db& db, const Clock& clock, net::PlayerPush& push);

    // request: the CreateChallengeRequest's fields.
    Created Create(const std::string& challengerId, const protocol::Json& request);
    std::optional<std::string> Accept(const std::string& playerId, std::string_view instanceId);
    std::optional<std::string> Decline(const std::string& playerId, std::string_view instanceId);

    std::optional<match::AcceptedChallenge> StartedChallenge(std::string_view instanceId) const override;

    static constexpr std::int64_t kMaxLifetimeMs = 120 * 1000;
    // Challenges one player may make, and be issued, per window. Beyond them a challenge is
    // refused "rateLimited" and reaches nobody: a flood must not fill a victim's link.
    static constexpr int kMadePerWindow = 10;
    static constexpr int kIssuedPerWindow = 20;
    static constexpr std::int64_t kRateWindowMs = 60 * 1000;

private:
    enum class State { Issued, Started, Declined, Expired };
    struct Challenge {
        std::string id;
        std::string challenger;
        std::string text;
        match::AcceptedChallenge group;
        std::vector<std::string> challenged;
        std::vector<std::string> accepted;  // the challenger first: creating is accepting
        std::vector<std::string> declined;
        State state = State::Issued;
        std::unique_ptr<boost::asio::steady_timer> timer;
    };

    std::optional<std::string> Named(const std::string& challengerId, const protocol::Json& users,
                                     std::vector<std::string>& named) const;
    bool Covers(const std::string& playerId, std::int64_t stake) const;
    protocol::Json Message(const char* messageClass, const Challenge& challenge) const;
    void PushToAll(const char* messageClass, const Challenge& challenge);
    void ArmEnd(Challenge& challenge, std::int64_t delayMs);
    void OnEnd(const std::string& id);

    boost::asio::io_context& io;
    store::Db& db;
    const Clock& clock;
    net::PlayerPush& push;
    std::map<std::string, Challenge, std::less<>> challenges;
    RateLimiter made{kMadePerWindow, kRateWindowMs};
    RateLimiter issued{kIssuedPerWindow, kRateWindowMs};
};

}  // namespace server::challenge
