// The server's schema, one numbered step per entry. Applied steps are never edited: a change
// is a new step at the end.
#include "server/store/Migrations.h"

namespace server::store {
namespace {

constexpr std::string_view kAccounts = R"sql(
CREATE TABLE players(
    id TEXT PRIMARY KEY,
    phone TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    full_name TEXT NOT NULL DEFAULT '',
    nick_name TEXT UNIQUE COLLATE NOCASE,
    image_id TEXT NOT NULL DEFAULT '',
    sex TEXT NOT NULL DEFAULT '',
    dob TEXT NOT NULL DEFAULT '',
    email TEXT NOT NULL DEFAULT '',
    referral TEXT NOT NULL DEFAULT '',
    device_id TEXT NOT NULL DEFAULT '',
    coins INTEGER NOT NULL DEFAULT 0 CHECK(typeof(coins) = 'integer' AND coins >= 0),
    cash INTEGER NOT NULL DEFAULT 0 CHECK(typeof(cash) = 'integer' AND cash >= 0),
    total_winning INTEGER NOT NULL DEFAULT 0 CHECK(total_winning >= 0),
    first_deposit INTEGER NOT NULL DEFAULT 0,
    first_login INTEGER NOT NULL DEFAULT 0,
    status INTEGER NOT NULL DEFAULT 1,
    last_game_name TEXT NOT NULL DEFAULT '',
    last_scene_name TEXT NOT NULL DEFAULT '',
    last_game_id TEXT NOT NULL DEFAULT '',
    last_version TEXT NOT NULL DEFAULT '',
    last_seen_ms INTEGER NOT NULL DEFAULT 0,
    created_ms INTEGER NOT NULL
);
CREATE TABLE otps(
    phone TEXT NOT NULL,
    purpose TEXT NOT NULL CHECK(purpose IN ('register', 'reset')),
    code_hash TEXT NOT NULL,
    expires_ms INTEGER NOT NULL,
    tries_left INTEGER NOT NULL,
    PRIMARY KEY(phone, purpose)
);
CREATE TABLE otp_sends(phone TEXT NOT NULL, sent_ms INTEGER NOT NULL);
CREATE INDEX otp_sends_phone ON otp_sends(phone, sent_ms);
CREATE TABLE login_failures(phone TEXT NOT NULL, at_ms INTEGER NOT NULL);
CREATE INDEX login_failures_phone ON login_failures(phone, at_ms);
CREATE TABLE lockouts(phone TEXT PRIMARY KEY, until_ms INTEGER NOT NULL);
)sql";

// Balances move only through ledger rows: the trigger applies each row to its player, and the
// players' CHECK constraints refuse any row that would make a balance negative, which aborts
// the insert and with it the whole booking.
constexpr std::string_view kLedger = R"sql(
CREATE TABLE ledger(
    id INTEGER PRIMARY KEY,
    transaction_id TEXT NOT NULL,
    player_id TEXT NOT NULL REFERENCES players(id),
    currency TEXT NOT NULL CHECK(currency IN ('COIN', 'CASH')),
    amount INTEGER NOT NULL CHECK(typeof(amount) = 'integer' AND amount <> 0),
    reason TEXT NOT NULL,
    created_ms INTEGER NOT NULL
);
CREATE INDEX ledger_player ON ledger(player_id);
CREATE INDEX ledger_transaction ON ledger(transaction_id);
CREATE TRIGGER ledger_apply AFTER INSERT ON ledger BEGIN
    UPDATE players SET coins = coins + NEW.amount WHERE id = NEW.player_id AND NEW.currency = 'COIN';
    UPDATE players SET cash = cash + NEW.amount WHERE id = NEW.player_id AND NEW.currency = 'CASH';
END;
CREATE TRIGGER ledger_no_update BEFORE UPDATE ON ledger BEGIN
    SELECT RAISE(ABORT, 'ledger rows are never changed');
END;
CREATE TRIGGER ledger_no_delete BEFORE DELETE ON ledger BEGIN
    SELECT RAISE(ABORT, 'ledger rows are never removed');
END;
)sql";

constexpr std::string_view kMedia = R"sql(
CREATE TABLE uploads(
    id TEXT PRIMARY KEY,
    owner_id TEXT NOT NULL REFERENCES players(id),
    content_type TEXT NOT NULL CHECK(content_type IN ('image/png', 'image/jpeg')),
    size_bytes INTEGER NOT NULL,
    created_ms INTEGER NOT NULL
);
CREATE TABLE push_devices(
    push_id TEXT PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES players(id),
    device_os TEXT NOT NULL,
    device_id TEXT NOT NULL DEFAULT '',
    updated_ms INTEGER NOT NULL
);
CREATE INDEX push_devices_player ON push_devices(player_id);
CREATE TABLE friends(
    player_id TEXT NOT NULL REFERENCES players(id),
    friend_id TEXT NOT NULL REFERENCES players(id),
    since_ms INTEGER NOT NULL,
    PRIMARY KEY(player_id, friend_id),
    CHECK(player_id <> friend_id)
);
)sql";

constexpr std::string_view kProjectAndSeasons = R"sql(
CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE seasons(
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    start_ms INTEGER NOT NULL,
    end_ms INTEGER NOT NULL,
    max_daily INTEGER NOT NULL,
    max_weekly INTEGER NOT NULL,
    prizes_daily TEXT NOT NULL,
    prizes_weekly TEXT NOT NULL,
    points_won TEXT NOT NULL,
    points_lost TEXT NOT NULL,
    enable_normal INTEGER NOT NULL,
    enable_final INTEGER NOT NULL,
    is_current INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX seasons_one_current ON seasons(is_current) WHERE is_current = 1;
CREATE TABLE season_players(
    season_id TEXT NOT NULL REFERENCES seasons(id),
    player_id TEXT NOT NULL REFERENCES players(id),
    status INTEGER NOT NULL,
    PRIMARY KEY(season_id, player_id)
);
)sql";

// A match's money: one row per formed match whose state says how far its money went. The
// primary keys of stakes, refunds and payouts are the idempotency keys (match and player), so a
// repeated start, cancel or end can never book twice.
constexpr std::string_view kMatches = R"sql(
CREATE TABLE matches(
    id TEXT PRIMARY KEY,
    short_code TEXT NOT NULL,
    match_group TEXT NOT NULL DEFAULT '',
    stake INTEGER NOT NULL CHECK(stake >= 0),
    state TEXT NOT NULL CHECK(state IN ('FORMED', 'STARTED', 'SETTLED', 'CANCELLED')),
    created_ms INTEGER NOT NULL,
    updated_ms INTEGER NOT NULL
);
CREATE INDEX matches_state ON matches(state);
CREATE TABLE match_players(
    match_id TEXT NOT NULL REFERENCES matches(id),
    player_id TEXT NOT NULL REFERENCES players(id),
    peer_id INTEGER NOT NULL,
    PRIMARY KEY(match_id, player_id)
);
CREATE TABLE match_stakes(
    match_id TEXT NOT NULL REFERENCES matches(id),
    player_id TEXT NOT NULL REFERENCES players(id),
    coins INTEGER NOT NULL CHECK(coins >= 0),
    cash INTEGER NOT NULL CHECK(cash >= 0),
    transaction_id TEXT NOT NULL,
    PRIMARY KEY(match_id, player_id)
);
CREATE TABLE match_refunds(
    match_id TEXT NOT NULL REFERENCES matches(id),
    player_id TEXT NOT NULL REFERENCES players(id),
    transaction_id TEXT NOT NULL,
    PRIMARY KEY(match_id, player_id)
);
CREATE TABLE match_payouts(
    match_id TEXT NOT NULL REFERENCES matches(id),
    player_id TEXT NOT NULL REFERENCES players(id),
    place INTEGER NOT NULL,
    amount INTEGER NOT NULL CHECK(amount > 0),
    transaction_id TEXT NOT NULL,
    PRIMARY KEY(match_id, player_id)
);
)sql";

constexpr std::string_view kResumeTokens = R"sql(
CREATE TABLE resume_tokens(
    player_id TEXT PRIMARY KEY REFERENCES players(id),
    token_hash TEXT NOT NULL UNIQUE,
    expires_ms INTEGER NOT NULL
);
)sql";

// The season's scores per player and period ('DAY' with its yyyyMMdd key, 'WEEK' with its
// year-and-week key, 'TOTAL' with an empty key), and the draws held for finished periods: one row
// per place, whose key keeps a draw (and its prize) from ever being held twice.
constexpr std::string_view kSeasonScores = R"sql(
CREATE TABLE season_scores(
    season_id TEXT NOT NULL REFERENCES seasons(id),
    player_id TEXT NOT NULL REFERENCES players(id),
    period TEXT NOT NULL CHECK(period IN ('DAY', 'WEEK', 'TOTAL')),
    period_key TEXT NOT NULL,
    score INTEGER NOT NULL CHECK(score >= 0),
    game_plays INTEGER NOT NULL CHECK(game_plays >= 0),
    updated_ms INTEGER NOT NULL,
    PRIMARY KEY(season_id, period, period_key, player_id)
);
CREATE INDEX season_scores_board ON season_scores(season_id, period, period_key, score DESC, updated_ms);
CREATE TABLE season_draws(
    season_id TEXT NOT NULL REFERENCES seasons(id),
    period TEXT NOT NULL CHECK(period IN ('DAY', 'WEEK')),
    period_key TEXT NOT NULL,
    place INTEGER NOT NULL CHECK(place >= 1),
    player_id TEXT NOT NULL REFERENCES players(id),
    prize INTEGER NOT NULL CHECK(prize >= 0),
    transaction_id TEXT NOT NULL DEFAULT '',
    drawn_ms INTEGER NOT NULL,
    PRIMARY KEY(season_id, period, period_key, place)
);
)sql";

// Vouchers are made by an operator and redeemed at most once: the code is kept only as its
// hash, and the redemption's ledger transaction is recorded on the row in the same storage
// transaction as the credit. Transfer accounts are the deposit accounts an operator assigns.
constexpr std::string_view kVouchersAndTransfers = R"sql(
CREATE TABLE vouchers(
    pin_hash TEXT PRIMARY KEY,
    serial TEXT NOT NULL UNIQUE,
    amount INTEGER NOT NULL CHECK(typeof(amount) = 'integer' AND amount > 0),
    created_ms INTEGER NOT NULL,
    used_by TEXT REFERENCES players(id),
    used_ms INTEGER,
    transaction_id TEXT,
    CHECK((used_by IS NULL) = (transaction_id IS NULL))
);
CREATE TABLE transfer_accounts(
    player_id TEXT PRIMARY KEY REFERENCES players(id),
    account_number TEXT NOT NULL UNIQUE,
    bank TEXT NOT NULL
);
)sql";

// A knockout cup: its ID is its entry match's, whose pot it holds until the final pays its
// prizes; one row per group of every round, with the seats as the bracket shows them.
constexpr std::string_view kCups = R"sql(
CREATE TABLE cups(
    id TEXT PRIMARY KEY REFERENCES matches(id),
    game TEXT NOT NULL,
    stake INTEGER NOT NULL CHECK(stake >= 0),
    state TEXT NOT NULL CHECK(state IN ('RUNNING', 'FINISHED')),
    payout_transaction_id TEXT NOT NULL DEFAULT '',
    created_ms INTEGER NOT NULL,
    updated_ms INTEGER NOT NULL
);
CREATE INDEX cups_game_state ON cups(game, state);
CREATE TABLE cup_groups(
    cup_id TEXT NOT NULL REFERENCES cups(id),
    round INTEGER NOT NULL CHECK(round BETWEEN 0 AND 3),
    grp INTEGER NOT NULL CHECK(grp >= 0),
    game_id TEXT NOT NULL DEFAULT '',
    winner TEXT NOT NULL DEFAULT '',
    participate TEXT NOT NULL DEFAULT '',
    PRIMARY KEY(cup_id, round, grp)
);
)sql";

// When each cup group was called (its seats all filled; 0 until then), for its deadline, and who
// of its members has come for its game, in order of arrival.
constexpr std::string_view kCupGroupDeadlines = R"sql(
ALTER TABLE cup_groups ADD COLUMN called_ms INTEGER NOT NULL DEFAULT 0;
ALTER TABLE cup_groups ADD COLUMN came TEXT NOT NULL DEFAULT '';
)sql";

// The draws held, one row per finished day or week, a draw without a qualified player included:
// the row, written in the draw's own transaction, is what keeps a draw from being held twice.
constexpr std::string_view kSeasonDrawsHeld = R"sql(
CREATE TABLE season_draws_held(
    season_id TEXT NOT NULL REFERENCES seasons(id),
    period TEXT NOT NULL CHECK(period IN ('DAY', 'WEEK')),
    period_key TEXT NOT NULL,
    held_ms INTEGER NOT NULL,
    PRIMARY KEY(season_id, period, period_key)
);
)sql";

constexpr Migration kMigrations[] = {
    {1, "accounts", kAccounts},
    {2, "ledger", kLedger},
    {3, "media_push_friends", kMedia},
    {4, "project_and_seasons", kProjectAndSeasons},
    {5, "matches", kMatches},
    {6, "resume_tokens", kResumeTokens},
    {7, "season_scores", kSeasonScores},
    {8, "vouchers_and_transfers", kVouchersAndTransfers},
    {9, "cups", kCups},
    {10, "cup_group_deadlines", kCupGroupDeadlines},
    {11, "season_draws_held", kSeasonDrawsHeld},
};

}  // namespace

std::span<const Migration> ServerMigrations() { return kMigrations; }

}  // namespace server::store
