#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace server::store {
class Db;
}

namespace server::app {

struct AdminOptions {
    std::filesystem::path dataDir = "data";
    unsigned long long hashOps = 2;
    std::size_t hashMemKiB = 64 * 1024;
    std::string command;
    std::string player, phone, password, passwordHash, nickName, fullName, friendId, reason = "admin";
    int status = 1;
    long long coins = 0, cash = 0;
    long long amount = 0;
    std::string accountNumber, bank;
};

// `tarmolin-server admin --data-dir D <command>`: a server running on the folder holds its
// database alone, so the command goes through that server's admin channel and runs on its
// loop; with no server running it opens the database itself.
CLI::App* AddAdminCommand(CLI::App& app, AdminOptions& options);
int RunAdmin(AdminOptions options);
// One command on an open database; what it prints goes to out and err. The exit status.
int RunAdminOn(store::Db& db, const AdminOptions& options, std::ostream& out, std::ostream& err);
// The server's side of the admin channel: a request as RunAdmin sends it, and its answer.
std::string AnswerAdminRequest(store::Db& db, std::string_view request);

}  // namespace server::app
