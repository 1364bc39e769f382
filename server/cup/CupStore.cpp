/*
 * Keeps brackets in two tables, one row per cup and one per group, with seats and arrivals joined
 * into ID lists. Create turns a started entry match into a running cup, SaveGroups writes
 * progress, and Finish closes the cup and books its prizes. Each of these works in one
 * transaction, and the two that change a state do so conditionally, so repeating them has no
 * second effect. Load rebuilds the bracket from the rows.
 */
#include "server/cup/CupStore.h"

#include "protocol/IdList.h"

namespace server::cup {

bool CupStore::Create(const Bracket& bracket, std::int64_t nowMs) {
    store::Transaction tx(db);
    // The state condition lets only one call turn a match into a cup; a second finds it SETTLED,
    // changes no row and gets false.
    db.Prepare("UPDATE matches SET state = 'SETTLED', updated_ms = ? WHERE id = ? AND state = 'STARTED'")
        .BindAll(nowMs, bracket.cupId)
        .Run();
    if (db.Changes() != 1) return false;
    db.Prepare("INSERT INTO cups(id, game, stake, state, payout_transaction_id, created_ms, updated_ms) "
               "VALUES(?, ?, ?, 'RUNNING', '', ?, ?)")
        .BindAll(bracket.cupId, bracket.game, bracket.stake, nowMs, nowMs)
        .Run();
    // The rows are inserted blank because WriteGroups only updates: it needs one row for every
    // round and group to exist.
    for (int round = 0; round <= kFinalRound; ++round)
        for (int g = 0; g < kGroupsOfRound[round]; ++g)
            db.Prepare("INSERT INTO cup_groups(cup_id, round, grp, game_id, winner, participate) VALUES(?, ?, ?, '', '', '')")
                .BindAll(bracket.cupId, round, g)
                .Run();
    WriteGroups(bracket);
    tx.Commit();
    return true;
}

std::optional<Bracket> CupStore::Load(std::string_view cupId) const {
    Bracket bracket;
    {
        auto q = db.Prepare("SELECT game, stake, state, payout_transaction_id FROM cups WHERE id = ?");
        q.Bind(1, cupId);
        if (!q.Step()) return std::nullopt;
        bracket.cupId = std::string(cupId);
        bracket.game = q.Text(0);
        bracket.stake = q.Int(1);
        bracket.finished = q.Text(2) == "FINISHED";
        bracket.payoutTransactionId = q.Text(3);
    }
    // Every round gets its full number of groups before rows are read, so they can arrive in any
    // order and a missing one leaves an undecided group without seats.
    for (int round = 0; round <= kFinalRound; ++round) bracket.rounds[round].resize(kGroupsOfRound[round]);
    auto q = db.Prepare("SELECT round, grp, game_id, winner, participate, called_ms, came FROM cup_groups WHERE cup_id = ?");
    q.Bind(1, cupId);
    while (q.Step()) {
        const int round = static_cast<int>(q.Int(0));
        const int group = static_cast<int>(q.Int(1));
        // A row outside the bracket's shape would index past the arrays, so it is skipped.
        if (!IsRoundAndGroup(round, group)) continue;
        bracket.rounds[round][group] = {q.Text(2), q.Text(3), protocol::SplitIds(q.Text(4)), q.Int(5),
                                        protocol::SplitIds(q.Text(6))};
    }
    return bracket;
}

std::vector<std::string> CupStore::RunningCupsOf(std::string_view game) const {
    std::vector<std::string> ids;
    auto q = db.Prepare("SELECT id FROM cups WHERE game = ? AND state = 'RUNNING' ORDER BY created_ms");
    q.Bind(1, game);
    while (q.Step()) ids.push_back(q.Text(0));
    return ids;
}

// Finds the cups worth loading for a deadline check. With a cutoff of now minus the deadline, the
// comparison agrees with OverdueGroups: at 1500 with a deadline of 500, a group called at 1000 is
// included. Seats are not examined here; OverdueGroups does that on the loaded bracket.
std::vector<std::string> CupStore::CupsCalledBefore(std::int64_t cutoffMs) const {
    std::vector<std::string> ids;
    // DISTINCT because the join yields a cup once for each of its waiting groups.
    auto q = db.Prepare("SELECT DISTINCT c.id FROM cups c JOIN cup_groups g ON g.cup_id = c.id "
                        "WHERE c.state = 'RUNNING' AND g.round > 0 AND g.winner = '' AND g.called_ms > 0 "
                        "AND g.called_ms <= ? ORDER BY c.created_ms");
    q.Bind(1, cutoffMs);
    while (q.Step()) ids.push_back(q.Text(0));
    return ids;
}

// Opens no transaction itself; its callers hold one, so the groups change together with the cup's
// own row.
void CupStore::WriteGroups(const Bracket& bracket) {
    for (int round = 0; round <= kFinalRound; ++round)
        for (int g = 0; g < kGroupsOfRound[round]; ++g) {
            const CupGroupState& group = bracket.rounds[round][g];
            db.Prepare("UPDATE cup_groups SET game_id = ?, winner = ?, participate = ?, called_ms = ?, came = ? "
                       "WHERE cup_id = ? AND round = ? AND grp = ?")
                .BindAll(group.gameId, group.winner, protocol::JoinIds(group.seats), group.calledMs,
                         protocol::JoinIds(group.came), bracket.cupId, round, g)
                .Run();
        }
}

// Writes the groups and the update time only; the cup's state and payout ID change in Finish.
void CupStore::SaveGroups(const Bracket& bracket, std::int64_t nowMs) {
    store::Transaction tx(db);
    WriteGroups(bracket);
    db.Prepare("UPDATE cups SET updated_ms = ? WHERE id = ?").BindAll(nowMs, bracket.cupId).Run();
    tx.Commit();
}

// None means the cup was not running, so nothing was booked; an empty ID means it finished without
// prizes. Callers must tell the two apart.
std::optional<std::string> CupStore::Finish(const Bracket& bracket, const std::vector<CupPayout>& payouts,
                                            std::int64_t nowMs) {
    store::Transaction tx(db);
    // Claiming the state comes before any booking: a second call changes no row and returns before
    // it could pay the prizes again.
    db.Prepare("UPDATE cups SET state = 'FINISHED', updated_ms = ? WHERE id = ? AND state = 'RUNNING'")
        .BindAll(nowMs, bracket.cupId)
        .Run();
    if (db.Changes() != 1) return std::nullopt;
    WriteGroups(bracket);
    std::vector<store::LedgerEntry> entries;
    for (const CupPayout& p : payouts) entries.push_back({p.playerId, store::Currency::Cash, p.amount});
    // All prizes are booked in one call and share its transaction ID; with no payouts the ledger
    // is not touched.
    std::string transactionId = entries.empty() ? "" : store::Ledger(db).Book(entries, "payout", nowMs);
    for (const CupPayout& p : payouts) {
        // Booked against the entry match, so the cup's prizes read like any match's payouts.
        db.Prepare("INSERT INTO match_payouts(match_id, player_id, place, amount, transaction_id) VALUES(?, ?, ?, ?, ?)")
            .BindAll(bracket.cupId, p.playerId, p.place, p.amount, transactionId)
            .Run();
        db.Prepare("UPDATE players SET total_winning = total_winning + ? WHERE id = ?").BindAll(p.amount, p.playerId).Run();
    }
    // Stored last, since the ID is known only after booking; Load reads it back into the bracket.
    db.Prepare("UPDATE cups SET payout_transaction_id = ? WHERE id = ?").BindAll(transactionId, bracket.cupId).Run();
    tx.Commit();
    return transactionId;
}

}  // namespace server::cup
