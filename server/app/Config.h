#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "server/account/Account.h"
#include "server/auth/AuthService.h"
#include "server/cup/CupSettings.h"
#include "server/events/Services.h"
#include "server/match/PlaySettings.h"
#include "server/net/Listener.h"
#include "server/net/Tls.h"

namespace CLI {
class App;
}

namespace server::app {

// What a fresh server seeds its project data with (the database is the source afterwards).
struct ProjectSeed {
    std::vector<std::string> buyNumbers{"2348000000001"};
    std::vector<std::string> profitNumbers{"2348000000002"};
    std::vector<std::string> supportNumbers{"2348000000003"};
    bool enableMtn = false;
    bool enableReseller = false;
    std::string facebookUrl = "https://example.com/facebook";
    std::string instagramUrl = "https://example.com/instagram";
    std::string twitterUrl = "https://example.com/twitter";
    std::vector<std::string> chatTemplates{"#Mafo", "#NBG", "How Far", "Guy Play Fast", "Rematch", "Yes", "No"};
};

// The current season a fresh server starts with. Times in milliseconds since 1970; a start of 0
// means "when the server first starts", and the end then follows after the given days.
struct SeasonSeed {
    std::string id = "SEASON-1";
    std::string name = "Season 1";
    std::int64_t startMs = 0;
    std::int64_t lengthDays = 30;
    std::int64_t maxDaily = 10;
    std::int64_t maxWeekly = 50;
    std::vector<std::int64_t> prizesDaily{5000, 3000, 1000};
    std::vector<std::int64_t> prizesWeekly{50000, 30000, 10000};
    // SNOOKER, DICE, WHOT, LUDO
    std::vector<std::int64_t> pointsWon{10, 10, 10, 10};
    std::vector<std::int64_t> pointsLost{5, 5, 5, 5};
    bool enableNormal = true;
    bool enableFinal = false;
};

struct Config {
    std::filesystem::path dataDir = "data";
    // Off: the database is the server's alone while it runs (no file lock per statement; the
    // admin command goes through the server). On: other processes may open it meanwhile.
    bool sharedDatabase = false;
    std::string host = "127.0.0.1";
    unsigned short port = 7350;
    unsigned short httpPort = 7351;
    std::string publicHttpUrl;  // empty: https://<host>:<bound HTTP port> (http:// without TLS)
    net::TlsSettings tls;
    std::string requiredVersion = "2.24.0";
    unsigned long long hashOps = 2;
    std::size_t hashMemKiB = 64 * 1024;
    std::size_t hashThreads = 2;
    std::size_t hashQueue = 64;  // logins waiting for a hash; more are answered "busy"
    events::MessageLimits messages;
    // Caps and deadlines of each listening port (API, HTTP, relay).
    net::ConnectionLimits links;
    ProjectSeed project;
    SeasonSeed season;
    match::PlaySettings play;
    cup::CupSettings cups;
    account::AccountSettings account;

    auth::AuthSettings AuthSettings() const;
    std::filesystem::path TlsCertFile() const { return tls.certFile.empty() ? dataDir / "tls-cert.pem" : tls.certFile; }
    std::filesystem::path TlsKeyFile() const { return tls.keyFile.empty() ? dataDir / "tls-key.pem" : tls.keyFile; }
};

// Adds every setting as a flag; CLI11's --config reads the same names from a TOML/INI file.
void AddConfigOptions(CLI::App& app, Config& config);

}  // namespace server::app
