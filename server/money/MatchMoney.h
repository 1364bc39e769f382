#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/Json.h"
#include "server/common/Clock.h"
#include "server/store/Db.h"
#include "server/store/Ledger.h"

namespace server::money {

// The money of one match, over the ledger. Each step is one storage transaction guarded by the
// match row's state, so a step repeated (an end triggered twice, a cancel after a cancel) or cut
// short by a crash books nothing twice and nothing half:
//   FORMED --DebitStakes--> STARTED --Settle--> SETTLED
//   FORMED/STARTED --Cancel--> CANCELLED (a started match refunds every stake)
class MatchMoney {
public:
    struct Seat {
        std::string playerId;
        std::uint32_t peerId = 0;
    };
    // A balance that changed, for the "TRANSACTION" message.
    struct Movement {
        std::string playerId;
        std::string transactionId;
        store::Balances balances;
    };
    struct StartOutcome {
        bool started = false;
        std::string refusedPlayer;  // whose balance did not cover the stake
        std::vector<Movement> moved;
    };
    struct Payout {
        std::string playerId;
        int place = 1;
        std::int64_t amount = 0;
    };
    struct SettleOutcome {
        bool settled = false;       // this call paid
        bool alreadyDone = false;   // an earlier call paid or the match was cancelled
        std::vector<Movement> moved;
    };

    MatchMoney(store::Db& db, const Clock& clock) : db(db), clock(clock) {}

    void Record(std::string_view matchId, std::string_view shortCode, std::string_view group, std::int64_t stake,
                const std::vector<Seat>& seats);
    // Debits every seat's stake, coins first and cash for the rest, all or nothing.
    StartOutcome DebitStakes(std::string_view matchId);
    std::vector<Movement> Cancel(std::string_view matchId);
    // Pays out in one transaction with the state change. Payees must be seated, amounts positive
    // and their sum within the pot; anything else throws std::invalid_argument and pays nothing.
    SettleOutcome Settle(std::string_view matchId, const std::vector<Payout>& payouts);
    // At start-up: a match a crash left started refunds its stakes; a formed one is cancelled.
    int RecoverUnfinished();

    std::optional<std::string> State(std::string_view matchId);
    std::int64_t PotOf(std::string_view matchId);

    // Runs inside the settlement transaction, after the payout rows, before commit: the test
    // build's crash point. Nothing in the server sets it.
    void SetSettlementHook(std::function<void()> hook) { settlementHook = std::move(hook); }

private:
    std::vector<std::string> PlayersOf(std::string_view matchId);
    bool MoveState(std::string_view matchId, std::string_view from, std::string_view to);
    Movement MovementOf(const std::string& playerId, const std::string& transactionId);
    std::vector<Movement> Refund(std::string_view matchId);

    store::Db& db;
    const Clock& clock;
    std::function<void()> settlementHook;
};

// The "TRANSACTION" script message record of a movement.
protocol::Json TransactionRecord(const MatchMoney::Movement& movement);

}  // namespace server::money
