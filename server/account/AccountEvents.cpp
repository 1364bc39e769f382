// The account pages' events: transaction history, the weekly play statistics and the
// administration of bot accounts.
#include <algorithm>
#include <array>
#include <chrono>

#include "server/account/Account.h"
#include "server/match/ShortCodes.h"
#include "server/store/AccountQueries.h"
#include "server/store/Media.h"
#include "server/store/Players.h"

namespace server::account {
namespace {
using store::AccountQueries;

constexpr int kMaxHistoryRows = 50;
constexpr int kBotPageSize = 20;
constexpr std::array<std::string_view, 4> kStatisticsGames{"WHOT", "SNOOKER", "LUDO", "DICE"};
constexpr std::int64_t kDayMs = 24 * 60 * 60 * 1000;
// A fixed offset with no daylight-saving change, so each window lasts exactly seven days.
constexpr std::int64_t kUtcPlusOneMs = 60 * 60 * 1000;
// A password hash that no password verifies: bot accounts never log in.
constexpr std::string_view kNoLogin = "!";

// Movements between a player and a game carry the game as their other side; everything else its
// booking reason ("voucher", "deposit", "withdraw", ...).
Json HistoryRecord(const store::HistoryRow& row) {
    // A stake or payout whose row names no game falls back to the booking reason as its Target.
    // The sign of net moves into Mode and Amount stays non-negative: a stake of net -250 on LUDO
    // reads Target LUDO, Mode DEC, Amount 250. A net of 0 reads DEC with Amount 0.
    const bool matchMoney = row.reason == "stake" || row.reason == "payout";
    return Json{{"ID", row.transactionId},
                {"Target", matchMoney && !row.game.empty() ? row.game : row.reason},
                {"Mode", row.net > 0 ? "INC" : "DEC"},
                {"Amount", row.net < 0 ? -row.net : row.net},
                {"TimeStamp", row.timeMs}};
}

// Numbers that a client may send as whole floating-point values.
std::optional<std::int64_t> WholeNumber(events::EventCall& call, const char* name) {
    // A JSON number such as 100.0 arrives as a float and is returned here as 100; 100.5 fails the
    // round trip and is left to Int, as is a missing field.
    const Json& attributes = call.Attributes();
    auto it = attributes.find(name);
    if (it != attributes.end() && it->is_number_float()) {
        double value = it->get<double>();
        // The range test must come before the casts, because converting a double that does not fit
        // the integer type is undefined. Both bounds lie inside the range where a double holds
        // each whole number exactly, and NaN fails the comparisons.
        if (value >= -9.0e15 && value <= 9.0e15 && value == static_cast<double>(static_cast<std::int64_t>(value)))
            return static_cast<std::int64_t>(value);
    }
    return call.Int(name);
}

void LoadTransactions(events::EventCall& call, events::Services& s) {
    auto playerId = call.Text("PlayerID", 64);
    if (!playerId) return;
    auto startId = call.Text("StartID", 64);
    if (!startId) return;
    auto limit = call.Int("Count_Limit");
    if (!limit) return;
    // Only the caller's own history, whatever ID the request names.
    if (*playerId != call.PlayerId()) return call.Fail(Json{{"error", "notOwnPlayer"}});
    // Clamped while still 64 bits wide, so a huge limit cannot wrap in the cast to int: 0 or -5
    // becomes 1, and 1000 becomes 50.
    const int rows = static_cast<int>(std::clamp<std::int64_t>(*limit, 1, kMaxHistoryRows));
    Json results = Json::array();
    // StartID goes to the query as it came; the player is taken from the session.
    for (const auto& row : AccountQueries(s.db).History(call.PlayerId(), *startId, rows))
        results.push_back(HistoryRecord(row));
    call.Ok(Json{{"RESULTS", std::move(results)}});
}

void LoadChallenge(events::EventCall& call, events::Services& s, const AccountSettings& settings) {
    // Worked out from the server's clock on each call; nothing about the window is stored.
    ChallengeWindow window = WeekOf(s.clock.NowMs());
    call.Ok(Json{{"Result", Json{{"Entry", settings.challengeMinEntry},
                                 {"Weeks", window.week},
                                 {"Start", window.startMs},
                                 {"End", window.endMs}}}});
}

void PlayerActive(events::EventCall& call, events::Services& s) {
    auto phone = call.Text("PhoneNum", 32);
    if (!phone) return;
    auto start = WholeNumber(call, "StartTime");
    if (!start) return;
    auto end = WholeNumber(call, "EndTime");
    if (!end) return;
    auto fee = WholeNumber(call, "StartEntryFee");
    if (!fee) return;
    // The phone number has to be the one stored for the session's player. A player without a
    // record gets the same answer as a wrong number.
    auto own = store::Players(s.db).FindById(call.PlayerId());
    if (!own || own->phone != *phone) return call.Fail(Json{{"error", "notOwnPlayer"}});
    struct Counts {
        std::int64_t games = 0, gameWins = 0, cups = 0, cupWins = 0;
    };
    // Runs parallel to kStatisticsGames: counts[i] belongs to the game at index i.
    std::array<Counts, kStatisticsGames.size()> counts{};
    // Each stored code is read as the matchmaker reads it, so every size and Soccer's kinds
    // count; a cup counts by its entry match, which carries the stake and pays the places,
    // and its group games not at all.
    for (const store::PlayRow& row : AccountQueries(s.db).Plays(call.PlayerId(), *start, *end, *fee)) {
        auto kind = match::ParseShortCode(row.shortCode);
        // A stored code that does not parse is passed over, so one odd row does not fail the whole
        // answer.
        if (!kind || kind->cupGroupGame) continue;
        auto game = std::find(kStatisticsGames.begin(), kStatisticsGames.end(), kind->game);
        if (game == kStatisticsGames.end()) continue;
        // The iterator's distance from the start of kStatisticsGames is the index into counts.
        // Rows of several codes for the same game add up in the same entry.
        Counts& c = counts[static_cast<std::size_t>(game - kStatisticsGames.begin())];
        (kind->IsCupEntry() ? c.cups : c.games) += row.games;
        (kind->IsCupEntry() ? c.cupWins : c.gameWins) += row.wins;
    }
    Json games = Json::object(), cups = Json::object(), gameWins = Json::object(), cupWins = Json::object();
    // Each listed game gets a key in all four objects, so a game the player never touched reads 0
    // instead of being absent.
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const std::string game(kStatisticsGames[i]);
        games[game] = counts[i].games;
        cups[game] = counts[i].cups;
        gameWins[game] = counts[i].gameWins;
        cupWins[game] = counts[i].cupWins;
    }
    call.Ok(Json{{"GameCount", games}, {"TournamentCount", cups}, {"GameWinCount", gameWins},
                 {"TournamentWinCount", cupWins}});
}

// Sends the refusal itself when it returns false, so the caller must simply stop. The phone number
// is read from the store on each call, and an empty admin list admits nobody.
bool IsAdministrator(events::EventCall& call, events::Services& s, const AccountSettings& settings) {
    auto own = store::Players(s.db).FindById(call.PlayerId());
    if (own && std::find(settings.adminPhones.begin(), settings.adminPhones.end(), own->phone) !=
                   settings.adminPhones.end())
        return true;
    call.Fail(Json{{"error", "notAdministrator"}});
    return false;
}

void LoadPlayerList(events::EventCall& call, events::Services& s) {
    // The position after which the next page starts; it goes to BotsAfter unchanged.
    auto after = call.Text("lastInfo", 64);
    if (!after) return;
    auto condition = call.Text("condition", 32);
    if (!condition) return;
    if (*condition != "PhoneNum") return call.Malformed("condition");
    Json result = Json::array();
    for (const auto& bot : AccountQueries(s.db).BotsAfter(*after, kBotPageSize))
        result.push_back(Json{{"PlayerID", bot.playerId}, {"PhoneNum", bot.phone}, {"NickName", bot.nickName},
                              {"ImageID", bot.imageId}});
    call.Ok(Json{{"Result", std::move(result)}});
}

void CreateBot(events::EventCall& call, events::Services& s) {
    auto name = call.Text("botID", 32);
    if (!name) return;
    if (!IsBotName(*name)) return call.Fail(Json{{"error", "invalidBotName"}});
    store::Players players(s.db);
    store::NewPlayer bot;
    // The bot's name doubles as its phone number, which is how UpdateBotImage finds the account
    // again.
    bot.phone = *name;
    bot.passwordHash = std::string(kNoLogin);
    bot.nickName = *name;
    auto id = players.Create(bot, s.clock.NowMs());
    // Create gives no ID whether the phone number or the nickname is taken, so the lookup tells
    // the two apart. If only the nickname "bot1234" is in use, the bot is created without one; if
    // the phone number is taken, there is no second try and the answer is botExists.
    if (!id && !players.FindByPhone(*name)) {
        bot.nickName.clear();  // a player already goes by that nickname
        id = players.Create(bot, s.clock.NowMs());
    }
    if (!id) return call.Fail(Json{{"error", "botExists"}});
    call.Ok(Json{{"PlayerID", *id}});
}

void UpdateBotImage(events::EventCall& call, events::Services& s) {
    auto name = call.Text("botID", 32);
    if (!name) return;
    auto imageId = call.Text("imageID", 64);
    if (!imageId) return;
    store::Players players(s.db);
    // FindByPhone can find ordinary players too, so the name test comes first: without it an
    // administrator could change a real player's picture through this event.
    auto bot = IsBotName(*name) ? players.FindByPhone(*name) : std::nullopt;
    if (!bot) return call.Fail(Json{{"error", "unknownBot"}});
    auto upload = store::Media(s.db).FindUpload(*imageId);
    // The administrator's own upload, as for the avatar of one's own account.
    if (!upload || upload->ownerId != call.PlayerId()) return call.Fail(Json{{"error", "unknownUpload"}});
    players.SetImageId(bot->id, *imageId);
    call.Ok();
}

}  // namespace

ChallengeWindow WeekOf(std::int64_t nowMs) {
    using namespace std::chrono;
    const std::int64_t localMs = nowMs + kUtcPlusOneMs;
    // Rounds down for times before 1970 too, where plain division would round towards zero: a
    // localMs of -1 gives day -1, not day 0.
    const std::int64_t day = localMs >= 0 ? localMs / kDayMs : -((-localMs + kDayMs - 1) / kDayMs);
    // The second modulo brings negative remainders back into 0 to 6: day 0 gives 3 (Thursday), day
    // 4 gives 0 (Monday), day -4 gives 6 (Sunday).
    const std::int64_t weekday = ((day + 3) % 7 + 7) % 7;  // 1970-01-01 was a Thursday; Monday is 0
    const std::int64_t monday = day - weekday;
    // An ISO week belongs to the year that holds its Thursday. For Monday 30 December 2024 that is
    // 2 January 2025, so the week is week 1 and not a week 53.
    const sys_days thursday{days{monday + 3}};
    const year_month_day date{thursday};
    const auto dayOfYear = (thursday - sys_days{date.year() / January / 1}).count();
    ChallengeWindow window;
    // Takes the offset off again to get back to UTC, so a window starts on Sunday at 23:00 UTC.
    window.startMs = monday * kDayMs - kUtcPlusOneMs;
    // The end is inclusive: the next window starts one millisecond later.
    window.endMs = window.startMs + 7 * kDayMs - 1;
    // dayOfYear counts from 0, so a Thursday on 7 January (6) is in week 1 and one on 8 January
    // (7) in week 2.
    window.week = static_cast<int>(dayOfYear / 7 + 1);
    return window;
}

bool IsBotName(std::string_view name) {
    if (name.size() != 7 || !name.starts_with("bot")) return false;
    // The unsigned parameter keeps bytes from 0x80 up positive, so they fail the upper bound.
    // "bot_a1!" passes; "bot 123" fails on its space.
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return c > 0x20 && c < 0x7F; });
}

// The handlers keep references to the services and settings, so both must outlive the table.
void AddAccountEvents(events::EventTable& table, events::Services& s, const AccountSettings& settings) {
    table.Add("LOAD_TRANSACTION_PLAYER", [&s](events::EventCall& call) { LoadTransactions(call, s); });
    table.Add("ANALYTICS_CHALLENGE_LOAD",
              [&s, &settings](events::EventCall& call) { LoadChallenge(call, s, settings); });
    table.Add("ANALYTICS_PLAYER_ACTIVE", [&s](events::EventCall& call) { PlayerActive(call, s); });
    // Puts the administrator check in front of a handler, which then needs none of its own. The
    // inner lambda refers to the services and settings themselves, not to this local wrapper, so
    // it stays valid after the function returns.
    auto admin = [&s, &settings](void (*handler)(events::EventCall&, events::Services&)) {
        return [&s, &settings, handler](events::EventCall& call) {
            if (IsAdministrator(call, s, settings)) handler(call, s);
        };
    };
    table.Add("LOAD_PLAYER_LIST", admin(LoadPlayerList));
    table.Add("BOT_CREATE_PLAYER", admin(CreateBot));
    table.Add("BOT_UPDATE_IMG", admin(UpdateBotImage));
}

}  // namespace server::account
