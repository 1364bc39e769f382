/*
 * Judges amounts and times at 64 bits, settling overflow before any narrowing or clamping.
 */
#include "server/money/Amounts.h"

#include <algorithm>
#include <limits>

#include "match/rules/PrizeRules.h"

namespace server::money {

bool IsListedStake(std::int64_t amount) {
    if (amount < std::numeric_limits<int>::min() || amount > std::numeric_limits<int>::max()) return false;
    return prize::IsListedStake(static_cast<int>(amount));
}

bool Covers(const store::Balances& balances, std::int64_t stake) {
    std::int64_t spendable = 0;
    if (__builtin_add_overflow(balances.coins, balances.cash, &spendable)) return true;
    return spendable >= stake;
}

std::int64_t RemainingMs(std::int64_t endMs, std::int64_t nowMs, std::int64_t maxMs) {
    std::int64_t left = 0;
    // The difference overflows only when the two times are very far apart, so their order alone
    // decides: the full limit or nothing. Otherwise 5000 - 2000 with a limit of 1000 gives 1000.
    if (__builtin_sub_overflow(endMs, nowMs, &left)) left = endMs > nowMs ? maxMs : 0;
    return std::clamp<std::int64_t>(left, 0, maxMs);
}

}  // namespace server::money
