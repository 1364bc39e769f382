#pragma once
#include <cstdint>

#include "server/store/Ledger.h"

namespace server::money {

// Amounts from requests arrive as 64-bit numbers; they are judged at that width, because the
// prize rules work in int and a narrowed value (100 - 2^32 becomes 100) would pass as listed.
bool IsListedStake(std::int64_t amount);

// Whether coins and cash together cover the stake. Balances are never negative, so a sum
// beyond 64 bits covers every stake.
bool Covers(const store::Balances& balances, std::int64_t stake);

// The time left until a client's end time, within [0, maxMs], for any pair of 64-bit values.
std::int64_t RemainingMs(std::int64_t endMs, std::int64_t nowMs, std::int64_t maxMs);

}  // namespace server::money
