/*
 * Keeps each key's event times oldest first and counts those still inside the window. Allows drops
 * aged times before counting, Record appends one without checking, and Take joins the two.
 */
#include "server/common/RateLimiter.h"

namespace server {

bool RateLimiter::Allows(std::string_view key, std::int64_t nowMs) {
    Sweep(nowMs);
    auto it = recent.find(key);
    if (it == recent.end()) return count > 0;
    auto& times = it->second;
    while (!times.empty() && times.front() <= nowMs - windowMs) times.pop_front();
    return static_cast<int>(times.size()) < count;
}

void RateLimiter::Record(std::string_view key, std::int64_t nowMs) {
    auto it = recent.find(key);
    if (it == recent.end()) it = recent.emplace(std::string(key), std::deque<std::int64_t>()).first;
    it->second.push_back(nowMs);
}

bool RateLimiter::Take(std::string_view key, std::int64_t nowMs) {
    if (!Allows(key, nowMs)) return false;
    Record(key, nowMs);
    return true;
}

// Runs at most once per window, so most calls skip the walk over all keys. A key goes when even
// its newest event has aged out.
void RateLimiter::Sweep(std::int64_t nowMs) {
    if (nowMs < nextSweepMs) return;
    nextSweepMs = nowMs + windowMs;
    std::erase_if(recent, [&](const auto& entry) { return entry.second.empty() || entry.second.back() <= nowMs - windowMs; });
}

}  // namespace server
