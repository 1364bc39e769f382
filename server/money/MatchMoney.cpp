/*
 * Moves a match's stakes from the players' balances and back to them as refunds or winnings. A
 * match is recorded with its seats first, then debited, then settled or cancelled. Every state
 * change goes through one conditional update, whose result tells Settle and Cancel whether money
 * may move. The split of coins and cash saved at the debit is what a refund later gives back.
 * Leaving a step before its commit rolls back all its writes.
 */
#include "server/money/MatchMoney.h"

#include <algorithm>
#include <stdexcept>

namespace server::money {
namespace {
using store::Currency;
using store::LedgerEntry;
}  // namespace

protocol::Json TransactionRecord(const MatchMoney::Movement& m) {
    return protocol::Json{{"TRANSACTION", ""}, {"ID", m.transactionId}, {"COIN", m.balances.coins}, {"CASH", m.balances.cash}};
}

// The match row and its seats are written together, so a match is never stored with some of its
// players. No money moves yet.
void MatchMoney::Record(std::string_view matchId, std::string_view shortCode, std::string_view group, std::int64_t stake,
                        const std::vector<Seat>& seats) {
    store::Transaction tx(db);
    const std::int64_t now = clock.NowMs();
    db.Prepare("INSERT INTO matches(id, short_code, match_group, stake, state, created_ms, updated_ms) "
               "VALUES(?, ?, ?, ?, 'FORMED', ?, ?)")
        .BindAll(matchId, shortCode, group, stake, now, now)
        .Run();
    for (const Seat& seat : seats)
        db.Prepare("INSERT INTO match_players(match_id, player_id, peer_id) VALUES(?, ?, ?)")
            .BindAll(matchId, seat.playerId, static_cast<std::int64_t>(seat.peerId))
            .Run();
    tx.Commit();
}

// Seat order makes the debit check players in the same order each time.
std::vector<std::string> MatchMoney::PlayersOf(std::string_view matchId) {
    std::vector<std::string> players;
    auto q = db.Prepare("SELECT player_id FROM match_players WHERE match_id = ? ORDER BY peer_id");
    q.Bind(1, matchId);
    while (q.Step()) players.push_back(q.Text(0));
    return players;
}

// The old state is part of the condition, so the update changes one row only if the match is still
// in that state. False means another step came first, or there is no such match.
bool MatchMoney::MoveState(std::string_view matchId, std::string_view from, std::string_view to) {
    db.Prepare("UPDATE matches SET state = ?, updated_ms = ? WHERE id = ? AND state = ?")
        .BindAll(to, clock.NowMs(), matchId, from)
        .Run();
    return db.Changes() == 1;
}

std::optional<std::string> MatchMoney::State(std::string_view matchId) {
    auto q = db.Prepare("SELECT state FROM matches WHERE id = ?");
    q.Bind(1, matchId);
    if (!q.Step()) return std::nullopt;
    return q.Text(0);
}

// The pot follows from the stake and the number of seats: 4 players at 100 give 400.
std::int64_t MatchMoney::PotOf(std::string_view matchId) {
    auto q = db.Prepare("SELECT m.stake * COUNT(p.player_id) FROM matches m JOIN match_players p ON p.match_id = m.id "
                        "WHERE m.id = ?");
    q.Bind(1, matchId);
    return q.Step() ? q.Int(0) : 0;
}

// Reads the balance as it stands now, so it must run after the booking it reports.
MatchMoney::Movement MatchMoney::MovementOf(const std::string& playerId, const std::string& transactionId) {
    return {playerId, transactionId, store::Ledger(db).BalancesOf(playerId)};
}

MatchMoney::StartOutcome MatchMoney::DebitStakes(std::string_view matchId) {
    StartOutcome outcome;
    store::Transaction tx(db);
    std::int64_t stake = 0;
    {
        auto q = db.Prepare("SELECT stake FROM matches WHERE id = ? AND state = 'FORMED'");
        q.Bind(1, matchId);
        // Not started and no refused player: the match is unknown or has left FORMED. A player
        // short of money is named instead.
        if (!q.Step()) return outcome;
        stake = q.Int(0);
    }
    const std::vector<std::string> players = PlayersOf(matchId);
    store::Ledger ledger(db);
    std::vector<LedgerEntry> entries;
    std::vector<std::pair<std::int64_t, std::int64_t>> split;  // coins, cash per player
    for (const std::string& player : players) {
        store::Balances b = ledger.BalancesOf(player);
        // With 30 coins, 100 cash and a stake of 50, this takes 30 coins and 20 cash.
        const std::int64_t coins = std::min(b.coins, stake);
        const std::int64_t cash = stake - coins;
        if (cash > b.cash) {
            outcome.refusedPlayer = player;
            return outcome;  // rolled back: nothing is taken from anyone
        }
        if (coins > 0) entries.push_back({player, Currency::Coin, -coins});
        if (cash > 0) entries.push_back({player, Currency::Cash, -cash});
        split.emplace_back(coins, cash);
    }
    // A free match has nothing to book and keeps an empty transaction id, but still gets its stake
    // rows and starts.
    std::string transactionId = entries.empty() ? "" : ledger.Book(entries, "stake", clock.NowMs());
    // Refund reads these rows, so coins go back as coins and cash as cash.
    for (std::size_t i = 0; i < players.size(); ++i)
        db.Prepare("INSERT INTO match_stakes(match_id, player_id, coins, cash, transaction_id) VALUES(?, ?, ?, ?, ?)")
            .BindAll(matchId, players[i], split[i].first, split[i].second, transactionId)
            .Run();
    MoveState(matchId, "FORMED", "STARTED");
    tx.Commit();
    outcome.started = true;
    if (stake > 0)
        for (const std::string& player : players) outcome.moved.push_back(MovementOf(player, transactionId));
    return outcome;
}

// Opens no transaction of its own: it relies on Cancel's, so that the refund and the state change
// are stored together. Stakes that already have a refund row are left out.
std::vector<MatchMoney::Movement> MatchMoney::Refund(std::string_view matchId) {
    std::vector<LedgerEntry> entries;
    std::vector<std::string> players;
    auto q = db.Prepare("SELECT s.player_id, s.coins, s.cash FROM match_stakes s WHERE s.match_id = ? AND NOT EXISTS "
                        "(SELECT 1 FROM match_refunds r WHERE r.match_id = s.match_id AND r.player_id = s.player_id)");
    q.Bind(1, matchId);
    while (q.Step()) {
        std::string player = q.Text(0);
        if (q.Int(1) > 0) entries.push_back({player, Currency::Coin, q.Int(1)});
        if (q.Int(2) > 0) entries.push_back({player, Currency::Cash, q.Int(2)});
        players.push_back(std::move(player));
    }
    // Nothing was staked or all of it is already refunded; no refund rows are written.
    if (entries.empty()) return {};
    std::string transactionId = store::Ledger(db).Book(entries, "refund", clock.NowMs());
    std::vector<Movement> moved;
    for (const std::string& player : players) {
        db.Prepare("INSERT INTO match_refunds(match_id, player_id, transaction_id) VALUES(?, ?, ?)")
            .BindAll(matchId, player, transactionId)
            .Run();
        moved.push_back(MovementOf(player, transactionId));
    }
    return moved;
}

std::vector<MatchMoney::Movement> MatchMoney::Cancel(std::string_view matchId) {
    store::Transaction tx(db);
    std::vector<Movement> moved;
    // Only a started match has stakes to return, so that state is tried first. A formed match just
    // changes state, and a settled or cancelled one matches neither update and stays as it is.
    if (MoveState(matchId, "STARTED", "CANCELLED")) moved = Refund(matchId);
    else MoveState(matchId, "FORMED", "CANCELLED");
    tx.Commit();
    return moved;
}

// The payouts are checked before the state, so a bad list throws even for a match already settled.
// An empty list is valid and settles the match without a booking.
MatchMoney::SettleOutcome MatchMoney::Settle(std::string_view matchId, const std::vector<Payout>& payouts) {
    SettleOutcome outcome;
    store::Transaction tx(db);
    const std::vector<std::string> players = PlayersOf(matchId);
    std::int64_t total = 0;
    for (const Payout& p : payouts) {
        if (p.amount <= 0 || std::find(players.begin(), players.end(), p.playerId) == players.end())
            throw std::invalid_argument("payout to a player not in the match");
        total += p.amount;
    }
    // The sum may be below the pot: from a pot of 400, payouts of 250 and 110 pass, and the
    // remaining 40 is not booked here.
    if (total > PotOf(matchId)) throw std::invalid_argument("payouts exceed the pot");
    // Taking the state before booking is what stops a second payout: a repeated call finds the
    // match no longer STARTED and leaves without writing.
    if (!MoveState(matchId, "STARTED", "SETTLED")) {
        outcome.alreadyDone = true;
        return outcome;
    }
    std::vector<LedgerEntry> entries;
    // Winnings are booked as cash, even where the stake was paid in coins.
    for (const Payout& p : payouts) entries.push_back({p.playerId, Currency::Cash, p.amount});
    std::string transactionId = entries.empty() ? "" : store::Ledger(db).Book(entries, "payout", clock.NowMs());
    for (const Payout& p : payouts) {
        db.Prepare("INSERT INTO match_payouts(match_id, player_id, place, amount, transaction_id) VALUES(?, ?, ?, ?, ?)")
            .BindAll(matchId, p.playerId, p.place, p.amount, transactionId)
            .Run();
        // Adds the full payout; the player's own stake is not subtracted.
        db.Prepare("UPDATE players SET total_winning = total_winning + ? WHERE id = ?").BindAll(p.amount, p.playerId).Run();
    }
    // If the hook throws, the commit below is not reached, and the state, bookings and payout rows
    // all roll back.
    if (settlementHook) settlementHook();
    tx.Commit();
    outcome.settled = true;
    // Read after all payouts are booked, so a player paid twice is listed twice, both times with
    // the final balance.
    for (const Payout& p : payouts) outcome.moved.push_back(MovementOf(p.playerId, transactionId));
    return outcome;
}

// Cancels every match not yet ended, so it must run before new ones are formed. Each match has its
// own transaction; if a run is cut short, the next one picks up the rest.
int MatchMoney::RecoverUnfinished() {
    std::vector<std::string> ids;
    {
        // The ids are collected first, so the query is finished before Cancel changes the states
        // it selects by.
        auto q = db.Prepare("SELECT id FROM matches WHERE state IN ('FORMED', 'STARTED')");
        while (q.Step()) ids.push_back(q.Text(0));
    }
    for (const std::string& id : ids) Cancel(id);
    return static_cast<int>(ids.size());
}

}  // namespace server::money
