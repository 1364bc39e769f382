#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/cup/Bracket.h"
#include "server/store/Db.h"
#include "server/store/Ledger.h"

namespace server::cup {

struct CupPayout {
    std::string playerId;
    int place = 1;
    std::int64_t amount = 0;
};

// The cups' brackets in storage. A cup's pot passes from its entry match to the cup in the
// same storage transaction that creates the cup, so a later end of the entry session refunds
// nothing; the prizes leave the cup once, in the transaction that finishes it.
class CupStore {
public:
    explicit CupStore(store::Db& db) : db(db) {}

    // False (nothing written) unless the entry match has its stakes booked and no cup yet.
    bool Create(const Bracket& bracket, std::int64_t nowMs);
    std::optional<Bracket> Load(std::string_view cupId) const;
    std::vector<std::string> RunningCupsOf(std::string_view game) const;
    // Running cups with an undecided group called at or before the cutoff.
    std::vector<std::string> CupsCalledBefore(std::int64_t cutoffMs) const;
    void SaveGroups(const Bracket& bracket, std::int64_t nowMs);
    // Saves the decided bracket, marks the cup finished and books the prizes, all at once.
    // Returns the payout's transaction ID ("" when nothing was paid), or none when the cup was
    // already finished.
    std::optional<std::string> Finish(const Bracket& bracket, const std::vector<CupPayout>& payouts, std::int64_t nowMs);

private:
    void WriteGroups(const Bracket& bracket);

    store::Db& db;
};

}  // namespace server::cup
