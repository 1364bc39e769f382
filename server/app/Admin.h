#pragma once
#include <filesystem>
#include <string>

namespace CLI {
class App;
}

namespace server::app {

struct AdminOptions {
    std::filesystem::path dataDir = "data";
    unsigned long long hashOps = 2;
    std::size_t hashMemKiB = 64 * 1024;
    std::string command;
    std::string player, phone, password, nickName, fullName, friendId, reason = "admin";
    int status = 1;
    long long coins = 0, cash = 0;
    long long amount = 0;
    std::string accountNumber, bank;
};

// `tarmolin-server admin --data-dir D <command>`: works on the SQLite file directly, which WAL
// allows while a server runs (the server reads balances from the store, never from a cache).
CLI::App* AddAdminCommand(CLI::App& app, AdminOptions& options);
int RunAdmin(const AdminOptions& options);

}  // namespace server::app
