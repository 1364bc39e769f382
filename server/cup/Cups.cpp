/*
 * Moves each cup's bracket along as its games start, end or miss their deadline. Nearly every
 * entry point loads the bracket from the store, changes that copy and writes it back, so no
 * bracket is kept in memory between calls. A recorded winner and a sweep that decides groups both
 * end in Advance, which saves or pays and then notifies. The one shared state in memory is
 * openGames: GroupGameFormed fills it, GroupGameClosed empties it, and the sweep leaves the groups
 * listed there alone.
 */
#include "server/cup/Cups.h"

#include <algorithm>

#include "match/rules/PrizeRules.h"
#include "protocol/IdList.h"
#include "protocol/Messages.h"
#include "server/events/EventTable.h"
#include "server/match/ShortCodes.h"
#include "server/money/MatchMoney.h"
#include "server/store/Ledger.h"

namespace server::cup {
namespace {

constexpr const char* kCupGames[] = {"SNOOKER", "SOCCER", "DICE", "LUDO"};

std::vector<std::string> PlayerIds(const relay::SessionServices& session) {
    std::vector<std::string> ids;
    for (const relay::SessionPlayer& p : session.Players()) ids.push_back(p.id);
    return ids;
}

}  // namespace

// The sweep runs inside the constructor, so it relies on the store, settings and timer being
// initialised by then. No game has been registered in openGames yet, so it holds back no overdue
// group in this first pass.
Cups::Cups(boost::asio::io_context& io, store::Db& database, const Clock& clk, net::PlayerPush& pusher, CupSettings s)
    : db(database), clock(clk), push(pusher), settings(s), store(database), sweepTimer(io) {
    // A restart finds the groups whose deadline passed while the server was down.
    ScheduleSweep();
}

// Builds one flat array, ordered by round and then by group. Only the final's row can carry a
// TransactionID, and only once a payout has been recorded.
protocol::Json Cups::Rows(const Bracket& bracket) {
    protocol::Json rows = protocol::Json::array();
    for (int round = 0; round <= kFinalRound; ++round)
        for (int g = 0; g < kGroupsOfRound[round]; ++g) {
            const CupGroupState& group = bracket.rounds[round][g];
            protocol::Json row{{"Round", round},
                               {"Group", g},
                               {"GameID", group.gameId},
                               {"Winner", group.winner},
                               {"Participate", protocol::JoinIds(group.seats)}};
            if (round == kFinalRound && !bracket.payoutTransactionId.empty())
                row["TransactionID"] = bracket.payoutTransactionId;
            rows.push_back(std::move(row));
        }
    return rows;
}

void Cups::AddEvents(events::EventTable& table) {
    // Each handler serves its own game: a LUDO cup asked for through the SNOOKER event gets
    // unknownTournament, as a missing cup does. The handlers capture this, so the Cups object must
    // outlive the table's use of them.
    for (const char* game : kCupGames)
        table.Add(std::string(game) + "_TOURNAMENT_LOAD", [this, name = std::string(game)](events::EventCall& call) {
            auto cupId = call.Text("TournamentID", 64);
            if (!cupId) return;
            auto bracket = store.Load(*cupId);
            // Only the cup's own entrants see its bracket.
            if (!bracket || bracket->game != name) return call.Fail(protocol::MakeErrorRecord("unknownTournament"));
            const auto& entrants = bracket->Entrants();
            if (std::find(entrants.begin(), entrants.end(), call.PlayerId()) == entrants.end())
                return call.Fail(protocol::MakeErrorRecord("notInTournament"));
            call.Ok(protocol::Json{{"RESULTS", Rows(*bracket)}});
        });
}

std::optional<match::CupGroup> Cups::Group(std::string_view cupId, int round, int group) const {
    // Round 0 is part of the bracket and appears in Rows, but it is refused here. The range check
    // has to come before the rounds are indexed, as the round and group come from the caller.
    if (round < 1 || !IsRoundAndGroup(round, group)) return std::nullopt;
    auto bracket = store.Load(cupId);
    if (!bracket || bracket->finished) return std::nullopt;
    auto members = PlayableMembers(bracket->rounds[round][group]);
    if (!members) return std::nullopt;
    return match::CupGroup{bracket->game, bracket->stake, std::move(*members)};
}

void Cups::StartCup(const relay::SessionServices& entry) {
    const match::MatchKind& kind = entry.Kind();
    std::vector<std::string> entrants = PlayerIds(entry);
    // IsCupEntry is tested first because the entrant count dereferences kind.cup.
    if (!kind.IsCupEntry() || static_cast<int>(entrants.size()) != prize::CupEntrants(*kind.cup)) return;
    Bracket bracket = FormBracket(entry.MatchId(), kind.game, entry.Stake(), entrants);
    // Groups are called before Create, so the first stored bracket already holds the call times
    // that the deadline sweep looks for.
    CallFilledGroups(bracket, clock.NowMs());
    store.Create(bracket, clock.NowMs());
}

// A session is matched by its game and its players alone, against the running cups in the order
// the store lists them; the first playable group that fits wins. The result owns its bracket, so
// callers may change it freely, but nothing is kept until they save.
std::optional<Cups::Located> Cups::Locate(const relay::SessionServices& game) const {
    const std::vector<std::string> players = PlayerIds(game);
    for (const std::string& cupId : store.RunningCupsOf(game.Kind().game)) {
        auto bracket = store.Load(cupId);
        if (!bracket) continue;
        if (auto where = PlayableGroupOf(*bracket, players)) return Located{std::move(*bracket), where->first, where->second};
    }
    return std::nullopt;
}

void Cups::GroupGameStarted(const relay::SessionServices& game) {
    auto located = Locate(game);
    if (!located) return;
    located->bracket.rounds[located->round][located->group].gameId = game.MatchId();
    store.SaveGroups(located->bracket, clock.NowMs());
}

std::string Cups::GroupGameEnded(const relay::SessionServices& game, const std::string& winner) {
    auto located = Locate(game);
    if (!located) return "";
    Bracket& bracket = located->bracket;
    bracket.rounds[located->round][located->group].gameId = game.MatchId();
    // When RecordWinner refuses, the changed copy is dropped, game ID included, and the stored
    // bracket stays as it was.
    if (!RecordWinner(bracket, located->round, located->group, winner)) return "";
    return Advance(bracket);
}

void Cups::Searched(std::string_view cupId, int round, int group, const std::string& playerId) {
    if (round < 1 || !IsRoundAndGroup(round, group)) return;
    auto bracket = store.Load(cupId);
    if (!bracket || bracket->finished) return;
    if (MarkCame(bracket->rounds[round][group], playerId)) store.SaveGroups(*bracket, clock.NowMs());
}

// Remembers the group under the match ID, so that the close can find it again without matching
// players. A session that belongs to no cup group adds nothing, and its close is then ignored.
void Cups::GroupGameFormed(const relay::SessionServices& game) {
    if (auto located = Locate(game))
        openGames[game.MatchId()] = GroupKey{located->bracket.cupId, located->round, located->group};
}

void Cups::GroupGameClosed(const std::string& matchId, const std::vector<std::string>& absent) {
    auto open = openGames.find(matchId);
    if (open == openGames.end()) return;
    // The key is copied because erasing invalidates the iterator. The entry goes before any of the
    // checks below, so a closed game stops holding back the deadline even when the bracket needs
    // no change.
    const GroupKey key = open->second;
    openGames.erase(open);
    auto bracket = store.Load(key.cupId);
    if (!bracket || bracket->finished || absent.empty()) return;
    CupGroupState& group = bracket->rounds[key.round][key.group];
    if (!group.winner.empty()) return;
    // The size tells whether anyone was removed: with A and B in came, an absent B leaves A and is
    // saved, while an absent C changes nothing and skips the write.
    const std::size_t before = group.came.size();
    std::erase_if(group.came, [&](const std::string& id) { return std::find(absent.begin(), absent.end(), id) != absent.end(); });
    if (group.came.size() != before) store.SaveGroups(*bracket, clock.NowMs());
}

// Scans the values because openGames is keyed by match ID, while the sweep asks by group.
bool Cups::GameUnderWay(const GroupKey& key) const {
    return std::any_of(openGames.begin(), openGames.end(), [&](const auto& open) { return open.second == key; });
}

void Cups::DecideOverdueGroups() {
    const std::int64_t now = clock.NowMs();
    // With now at 100000 and a deadline of 60000, the cutoff is 40000: groups called at 40000 or
    // earlier are due.
    for (const std::string& cupId : store.CupsCalledBefore(now - settings.groupDeadlineMs)) {
        auto bracket = store.Load(cupId);
        if (!bracket) continue;
        bool changed = false;
        // A walkover can fill and call a group of the next round; its own deadline starts now.
        for (auto [round, group] : OverdueGroups(*bracket, now, settings.groupDeadlineMs))
            if (!GameUnderWay({cupId, round, group}) && DecideByArrival(*bracket, round, group)) changed = true;
        // One Advance covers all the groups decided in this cup, so its entrants get one message
        // per sweep.
        if (changed) Advance(*bracket);
    }
}

void Cups::ScheduleSweep() {
    DecideOverdueGroups();
    // Waits a quarter of the deadline, kept within 10 to 1000 ms: a deadline of 2000 gives 500,
    // 60000 gives 1000 and 20 gives 10. The timer fires once, so each run has to arm the next.
    sweepTimer.expires_after(std::chrono::milliseconds(std::clamp<std::int64_t>(settings.groupDeadlineMs / 4, 10, 1000)));
    sweepTimer.async_wait([this](const boost::system::error_code& error) {
        if (!error) ScheduleSweep();  // aborted: the cups may be gone
    });
}

std::string Cups::Advance(Bracket& bracket) {
    // A new winner may have filled a group of the next round, and its call time must be set before
    // the bracket is saved.
    CallFilledGroups(bracket, clock.NowMs());
    std::string paid;
    // PayPrizes stores the decided groups itself through Finish, so SaveGroups is needed only
    // while the final is open. The push follows either write, so an entrant who reloads on it
    // finds the new state.
    if (FinalPlaces(bracket)) paid = PayPrizes(bracket);
    else store.SaveGroups(bracket, clock.NowMs());
    PushChanged(bracket);
    return paid;
}

std::string Cups::PayPrizes(Bracket& bracket) {
    auto places = FinalPlaces(bracket);
    auto cup = match::CupOfGame(bracket.game);
    std::vector<CupPayout> payouts;
    if (places && cup) {
        auto [first, second] = prize::CupPrizes(*cup, static_cast<int>(bracket.stake));
        for (const PrizePlace& p : *places) {
            const int amount = p.place == 1 ? first : second;
            // Zero prizes are left out, so a cup without prizes still reaches Finish, with an
            // empty list.
            if (amount > 0) payouts.push_back({p.playerId, p.place, amount});
        }
    }
    auto transactionId = store.Finish(bracket, payouts, clock.NowMs());
    // None means the cup was finished earlier, so no balance is pushed a second time.
    if (!transactionId) return "";
    bracket.finished = true;
    bracket.payoutTransactionId = *transactionId;
    // The balances go out before the final's deciding packet, which the game sends after this.
    store::Ledger ledger(db);
    for (const CupPayout& p : payouts)
        push.PushScriptMessage(p.playerId, money::TransactionRecord({p.playerId, *transactionId, ledger.BalancesOf(p.playerId)}));
    return *transactionId;
}

// The message names just the cup and game; the rows themselves come from the load event.
void Cups::PushChanged(const Bracket& bracket) {
    for (const std::string& entrant : bracket.Entrants())
        push.PushScriptMessage(entrant, protocol::Json{{"TOURNAMENT", bracket.cupId}, {"GAME_NAME", bracket.game}});
}

}  // namespace server::cup
