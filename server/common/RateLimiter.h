#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace server {

// At most `count` events per key within any `windowMs` (a sliding window). Keys whose events
// have all aged out are forgotten, so a stream of one-time keys does not pile up.
class RateLimiter {
public:
    RateLimiter(int count, std::int64_t windowMs) : count(count), windowMs(windowMs) {}

    // Whether another event of the key would stay within the limit.
    bool Allows(std::string_view key, std::int64_t nowMs);
    void Record(std::string_view key, std::int64_t nowMs);
    // Allows, and records the event when it does.
    bool Take(std::string_view key, std::int64_t nowMs);

private:
    void Sweep(std::int64_t nowMs);

    int count;
    std::int64_t windowMs;
    std::map<std::string, std::deque<std::int64_t>, std::less<>> recent;
    std::int64_t nextSweepMs = 0;
};

}  // namespace server
