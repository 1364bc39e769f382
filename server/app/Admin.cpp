/*
 * Runs operator commands on the player database, either straight from the command line or inside a
 * running server. AddAdminCommand fills an AdminOptions, and RunAdmin first offers it as JSON to a
 * server on the same data folder; only when none takes the connection does it open and migrate the
 * database itself. Both ways end in RunAdminOn, which picks the command by name and prints to the
 * streams it is given. A new option for a command must be added to both ToJson and FromJson,
 * because a request lacking any expected field is refused as a whole.
 */
#include "server/app/Admin.h"

#include "server/app/AdminChannel.h"

#include <iostream>
#include <optional>
#include <sstream>
#include <type_traits>
#include <vector>

#include <CLI/CLI.hpp>

#include "server/auth/PasswordHasher.h"
#include "server/common/Clock.h"
#include "server/common/JsonRead.h"
#include "server/events/Services.h"
#include "server/store/Ledger.h"
#include "server/store/Media.h"
#include "server/store/Migrations.h"
#include "server/store/PlayerJson.h"
#include "server/store/Players.h"
#include "server/store/Vouchers.h"

namespace server::app {
namespace {

// Where a command's output goes: the terminal, or the reply of the admin channel.
struct Output {
    std::ostream& out;
    std::ostream& err;
    // Returns the exit status of a failed command, so that a command can report and leave in one
    // statement; success is 0.
    int Fail(const std::string& text) const {
        err << "admin: " << text << "\n";
        return 1;
    }
};

// The password comes on standard input, never as an argument, which any user of the machine
// could read in the process list or shell history.
std::string ReadPassword() {
    std::string line;
    std::getline(std::cin, line);
    // getline drops the newline but not the carriage return of a CRLF line, which would otherwise
    // become part of the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int CreatePlayer(store::Db& db, const AdminOptions& o, const Output& io) {
    // Only the hash gets this far. The rule for the password itself is checked in RunAdmin, the
    // last place that has the plain text.
    if (o.passwordHash.empty()) return io.Fail("no password");
    // The nickname is optional: an empty one skips the check, a given one must pass it.
    if (!o.nickName.empty() && !events::IsValidNickName(o.nickName)) return io.Fail("invalid nickname");
    store::NewPlayer p;
    p.phone = o.phone;
    p.passwordHash = o.passwordHash;
    p.fullName = o.fullName;
    p.nickName = o.nickName;
    auto id = store::Players(db).Create(p, SystemClock().NowMs());
    if (!id) return io.Fail("the phone number or nickname is taken");
    io.out << *id << "\n";
    return 0;
}

int Book(store::Db& db, const AdminOptions& o, int sign, const Output& io) {
    // Negative amounts are refused because the direction comes from sign alone; a debit of -50
    // would otherwise be a credit. With both at zero there would be no entry to book.
    if (o.coins < 0 || o.cash < 0 || (o.coins == 0 && o.cash == 0)) return io.Fail("give --coins and/or --cash as whole naira above 0");
    // Both currencies go into one booking under one ID: a debit of 200 coins and 50 cash becomes
    // the entries -200 and -50, while an amount of 0 adds no entry.
    std::vector<store::LedgerEntry> entries;
    if (o.coins) entries.push_back({o.player, store::Currency::Coin, sign * o.coins});
    if (o.cash) entries.push_back({o.player, store::Currency::Cash, sign * o.cash});
    store::Ledger ledger(db);
    // Only the ledger's refusal is handled here; other exceptions pass on to the catch in
    // RunAdminOn.
    try {
        std::string id = ledger.Book(entries, o.reason, SystemClock().NowMs());
        // Read after the booking, so the printed balances already include it.
        store::Balances b = ledger.BalancesOf(o.player);
        io.out << Json{{"ID", id}, {"COIN", b.coins}, {"CASH", b.cash}}.dump() << "\n";
        return 0;
    } catch (const store::BookingRefused& error) {
        return io.Fail(std::string("refused: ") + error.what());
    }
}

int Show(store::Db& db, const AdminOptions& o, const Output& io) {
    store::Players players(db);
    // The player ID wins when both options are given; the phone number then goes unused.
    auto record = !o.player.empty() ? players.FindById(o.player) : players.FindByPhone(o.phone);
    if (!record) return io.Fail("no such player");
    io.out << store::OwnRecord(*record).dump() << "\n";
    return 0;
}

// Prints the new voucher's code: the store keeps only its hash, so this is the one place it shows.
int CreateVoucher(store::Db& db, const AdminOptions& o, const Output& io) {
    // The parser only makes sure that the option is there, not that it is positive.
    if (o.amount <= 0) return io.Fail("give --amount as whole naira above 0");
    io.out << store::Vouchers(db).Create(o.amount, SystemClock().NowMs()).pin << "\n";
    return 0;
}

int AssignTransferAccount(store::Db& db, const AdminOptions& o, const Output& io) {
    if (o.accountNumber.empty() || o.bank.empty()) return io.Fail("give --account-number and --bank");
    // Checked first, so that a failed Assign below can be reported as a number already taken.
    if (!store::Players(db).FindById(o.player)) return io.Fail("no such player");
    if (!store::TransferAccounts(db).Assign(o.player, o.accountNumber, o.bank))
        return io.Fail("the account number belongs to another player");
    return 0;
}

// The options a command needs on the server's side, as the admin channel carries them (the
// password only as its hash).
Json ToJson(const AdminOptions& o) {
    // The data folder and the hash settings stay behind, since they matter only to the process
    // that read the command line.
    return Json{{"command", o.command}, {"player", o.player},       {"phone", o.phone},
                {"passwordHash", o.passwordHash}, {"nickName", o.nickName}, {"fullName", o.fullName},
                {"friendId", o.friendId}, {"reason", o.reason},     {"status", o.status},
                {"coins", o.coins},       {"cash", o.cash},         {"amount", o.amount},
                {"accountNumber", o.accountNumber}, {"bank", o.bank}};
}

std::optional<AdminOptions> FromJson(const Json& j) {
    AdminOptions o;
    // Copies the field if it is there and reports whether it was, so the long condition below
    // stops at the first one missing.
    auto text = [&](const char* key, std::string& field) {
        auto value = TextField(j, key, 4096);
        if (value) field = *value;
        return value.has_value();
    };
    auto number = [&](const char* key, auto& field) {
        auto value = IntField(j, key);
        // decltype of a reference parameter is itself a reference, which must be stripped to get
        // the type to cast to. That lets the one lambda fill the int status and the long long
        // amounts.
        if (value) field = static_cast<std::remove_reference_t<decltype(field)>>(*value);
        return value.has_value();
    };
    // A missing field fails the request instead of leaving the default in place, so a half-read
    // command is never run.
    if (!text("command", o.command) || !text("player", o.player) || !text("phone", o.phone) ||
        !text("passwordHash", o.passwordHash) || !text("nickName", o.nickName) || !text("fullName", o.fullName) ||
        !text("friendId", o.friendId) || !text("reason", o.reason) || !text("accountNumber", o.accountNumber) ||
        !text("bank", o.bank) || !number("status", o.status) || !number("coins", o.coins) || !number("cash", o.cash) ||
        !number("amount", o.amount))
        return std::nullopt;
    return o;
}

}  // namespace

// The parser writes straight into the options while it parses, so they must outlive that.
CLI::App* AddAdminCommand(CLI::App& app, AdminOptions& o) {
    CLI::App* admin = app.add_subcommand("admin", "operator commands on the database");
    admin->add_option("--data-dir", o.dataDir, "the server's data folder")->required();
    admin->add_option("--hash-ops", o.hashOps);
    admin->add_option("--hash-mem-kib", o.hashMemKiB);
    // Exactly one command has to be given.
    admin->require_subcommand(1);
    auto command = [&](const char* name, const char* help) {
        CLI::App* sub = admin->add_subcommand(name, help);
        // Runs during parsing and only records the name; the command itself runs later through
        // RunAdmin. The name is captured as a pointer, which is fine only because the callers pass
        // string literals.
        sub->callback([&o, name] { o.command = name; });
        return sub;
    };
    CLI::App* create = command("create-player", "create an account, its password read from standard input; prints the player ID");
    create->add_option("--phone", o.phone)->required();
    create->add_option("--nickname", o.nickName);
    create->add_option("--name", o.fullName);
    for (const char* name : {"block", "unblock"}) command(name, "block or unblock a player")->add_option("--player", o.player)->required();
    CLI::App* status = command("set-status", "set a player's status number (0 is blocked)");
    status->add_option("--player", o.player)->required();
    status->add_option("--status", o.status)->required();
    for (const char* name : {"credit", "debit"}) {
        CLI::App* money = command(name, "book coins and/or cash through the ledger");
        money->add_option("--player", o.player)->required();
        money->add_option("--coins", o.coins);
        money->add_option("--cash", o.cash);
        money->add_option("--reason", o.reason);
    }
    CLI::App* show = command("show", "print a player's record as JSON");
    // Neither option is required by itself; Show picks the one to search by.
    show->add_option("--player", o.player);
    show->add_option("--phone", o.phone);
    CLI::App* friends = command("add-friends", "make two players friends");
    friends->add_option("--player", o.player)->required();
    friends->add_option("--friend", o.friendId)->required();
    CLI::App* voucher = command("create-voucher", "make a voucher worth the amount in coins; prints its code");
    voucher->add_option("--amount", o.amount)->required();
    CLI::App* transfer = command("assign-transfer-account", "give a player a bank-transfer deposit account");
    transfer->add_option("--player", o.player)->required();
    transfer->add_option("--account-number", o.accountNumber)->required();
    transfer->add_option("--bank", o.bank)->required();
    return admin;
}

// Turns exceptions into a message and status 1, so a failing command inside a server does not
// throw into the server's loop.
int RunAdminOn(store::Db& db, const AdminOptions& o, std::ostream& out, std::ostream& err) {
    const Output io{out, err};
    try {
        store::Players players(db);
        if (o.command == "create-player") return CreatePlayer(db, o, io);
        if (o.command == "credit") return Book(db, o, 1, io);
        if (o.command == "debit") return Book(db, o, -1, io);
        if (o.command == "show") return Show(db, o, io);
        if (o.command == "create-voucher") return CreateVoucher(db, o, io);
        if (o.command == "assign-transfer-account") return AssignTransferAccount(db, o, io);
        if (o.command == "add-friends") {
            // Both players must exist and differ; one ID given twice gets the same refusal as an
            // unknown player.
            if (!players.FindById(o.player) || !players.FindById(o.friendId) || o.player == o.friendId)
                return io.Fail("no such pair of players");
            store::Media(db).AddFriends(o.player, o.friendId, SystemClock().NowMs());
            return 0;
        }
        // Unknown names must be turned away here, because the choice below takes whatever is
        // neither block nor unblock to be set-status and would apply the status from the options.
        if (o.command != "block" && o.command != "unblock" && o.command != "set-status") return io.Fail("unknown command");
        int status = o.command == "block" ? store::kStatusBlocked : o.command == "unblock" ? store::kStatusActive : o.status;
        if (!players.SetStatus(o.player, status)) return io.Fail("no such player");
        return 0;
    } catch (const std::exception& error) {
        return io.Fail(error.what());
    }
}

std::string AnswerAdminRequest(store::Db& db, std::string_view request) {
    std::ostringstream out, err;
    auto parsed = Json::parse(request, nullptr, false);
    // A request that does not parse is not an object either, so FromJson is given objects only.
    auto options = parsed.is_object() ? FromJson(parsed) : std::nullopt;
    // A malformed request is answered in the same form as a failed command, with status 1 and the
    // text in "err", so the asking side needs no separate case for it.
    const int status = options ? RunAdminOn(db, *options, out, err) : Output{out, err}.Fail("malformed request");
    return Json{{"status", status}, {"out", out.str()}, {"err", err.str()}}.dump();
}

// Takes the options by value: the hash is filled in and the password cleared in this copy only.
int RunAdmin(AdminOptions o) {
    const Output io{std::cout, std::cerr};
    try {
        // Hashed here, so that the server's loop never waits on a password hash for an operator.
        if (o.command == "create-player") {
            o.password = ReadPassword();
            if (!auth::MeetsPasswordRule(o.password))
                return io.Fail("the password must be 6-12 characters with a letter and a digit");
            // The option is in KiB and the hasher gets bytes: the default of 65536 becomes
            // 67108864.
            o.passwordHash = auth::PasswordHasher({o.hashOps, o.hashMemKiB * 1024}).Hash(o.password);
            o.password.clear();
        }
        // A running server holds the database alone: the command runs inside it.
        if (auto answer = AskRunningServer(o.dataDir / kAdminSocketName, ToJson(o).dump())) {
            // Once a server has taken the connection there is no falling back to opening the
            // database here. An empty answer from a broken exchange ends as unreadable too, and
            // the command may have run all the same.
            auto reply = Json::parse(*answer, nullptr, false);
            if (!reply.is_object() || !IntField(reply, "status")) return io.Fail("the server's answer was unreadable");
            std::cout << TextField(reply, "out", 1 << 20).value_or("");
            std::cerr << TextField(reply, "err", 1 << 20).value_or("");
            // The command's status inside the server becomes the exit status of this process.
            return static_cast<int>(*IntField(reply, "status"));
        }
        std::filesystem::create_directories(o.dataDir);
        store::Db db(o.dataDir / "tarmolin.sqlite");
        // Brings the tables up to date before the command runs, as the folder may be new or last
        // used by an older server.
        store::Migrate(db, store::ServerMigrations());
        return RunAdminOn(db, o, std::cout, std::cerr);
    } catch (const std::exception& error) {
        return io.Fail(error.what());
    }
}

}  // namespace server::app
