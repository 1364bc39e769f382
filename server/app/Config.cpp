/*
 * Turns command-line and settings-file input into a filled Config, and that Config into the
 * settings of the login service. AddConfigOptions binds options to fields by reference, so the
 * defaults in the structs hold until parsing overwrites them, and the Config must stay in place
 * until parsing is done. AuthSettings reads the parsed fields and must therefore run after it.
 */
#include "server/app/Config.h"

#include <CLI/CLI.hpp>

namespace server::app {

// Server calls this after it has created the data folder, where the key file lives.
auth::AuthSettings Config::AuthSettings() const {
    auth::AuthSettings s;
    s.requiredVersion = requiredVersion;
    // The cost takes bytes while the option is in KiB: the default 65536 KiB becomes 67108864
    // bytes.
    s.hashCost = {hashOps, hashMemKiB * 1024};
    s.otpSecret = auth::LoadOrCreateSecret(dataDir / "otp-key");
    return s;
}

void AddConfigOptions(CLI::App& app, Config& c) {
    // No default file name is given, so a file is read only when --config names one; a value on
    // the command line wins over the file's.
    app.set_config("--config", "", "settings file (TOML or INI) with the options below");
    app.add_option("--data-dir", c.dataDir, "folder of the database, uploads and SMS outbox");
    app.add_option("--shared-database", c.sharedDatabase,
                   "let other processes open the database while the server runs, at a file lock per statement");
    // Must be a numeric IP address: the server parses it with make_address, which does not resolve
    // names such as localhost.
    app.add_option("--host", c.host, "address to listen on (loopback by default)");
    app.add_option("--port", c.port, "API channel port (0: any free port)");
    app.add_option("--http-port", c.httpPort, "HTTP upload/download port (0: any free port)");
    app.add_option("--public-http-url", c.publicHttpUrl, "HTTP address given to clients");
    // A bool bound with add_option takes a value, as in --tls true.
    app.add_option("--tls", c.tls.enabled, "serve the API and HTTP channels over TLS");
    app.add_option("--relay-tls", c.tls.relay, "serve the relay over TLS too");
    app.add_option("--tls-cert", c.tls.certFile,
                   "certificate chain, PEM (empty: tls-cert.pem in the data folder, self-signed on first start)");
    app.add_option("--tls-key", c.tls.keyFile, "private key, PEM (empty: tls-key.pem in the data folder)");
    app.add_option("--required-version", c.requiredVersion, "oldest app version allowed to log in");
    app.add_option("--hash-ops", c.hashOps, "argon2id passes");
    app.add_option("--hash-mem-kib", c.hashMemKiB, "argon2id memory in KiB");
    // A value outside the range ends the program at parse time, before a pool is built from it.
    app.add_option("--hash-threads", c.hashThreads, "password hashing threads")->check(CLI::Range(1, 64));
    app.add_option("--hash-queue", c.hashQueue, "password hashes waiting or running at most")->check(CLI::Range(1, 100000));
    app.add_option("--max-connections", c.links.maxConnections, "connections per listening port");
    app.add_option("--max-connections-per-address", c.links.maxPerAddress, "connections per port from one address");
    app.add_option("--frame-timeout-ms", c.links.deadlines.frameMs, "time to finish a frame once begun (0: none)");
    app.add_option("--silent-link-timeout-ms", c.links.deadlines.silentMs,
                   "time a link without a login (relay: without a hello) may stay silent (0: none)");
    app.add_option("--message-max-chars", c.messages.maxContentChars, "longest player message");
    app.add_option("--message-rate", c.messages.maxPerWindow, "player messages per rate window");
    app.add_option("--message-rate-window-ms", c.messages.windowMs, "player message rate window");

    // Seeds only: SeedFreshDatabase ignores them once the database holds project data. A list
    // option takes several values and replaces the default list instead of adding to it.
    auto& p = c.project;
    app.add_option("--project-buy-numbers", p.buyNumbers, "voucher seller numbers");
    app.add_option("--project-profit-numbers", p.profitNumbers, "reseller numbers");
    app.add_option("--project-support-numbers", p.supportNumbers, "help numbers");
    app.add_option("--project-enable-mtn", p.enableMtn, "operator top-up switch");
    app.add_option("--project-enable-reseller", p.enableReseller, "reseller switch");
    app.add_option("--project-facebook-url", p.facebookUrl);
    app.add_option("--project-instagram-url", p.instagramUrl);
    app.add_option("--project-twitter-url", p.twitterUrl);
    app.add_option("--project-chat-templates", p.chatTemplates, "quick chat lines");

    // These add their options to the same app, so their names must differ from the ones here;
    // CLI11 throws on a duplicate.
    match::AddPlayOptions(app, c.play);
    cup::AddCupOptions(app, c.cups);

    app.add_option("--services-api-key", c.account.servicesApiKey,
                   "key of the voucher and transfer-account services (empty: they refuse every request)");
    app.add_option("--admin-phones", c.account.adminPhones, "phone numbers of the bot-account administrators");
    app.add_option("--challenge-min-entry", c.account.challengeMinEntry, "smallest stake the weekly statistics count");

    auto& s = c.season;
    app.add_option("--season-id", s.id);
    app.add_option("--season-name", s.name);
    app.add_option("--season-start-ms", s.startMs, "0: the first start of the server");
    app.add_option("--season-length-days", s.lengthDays);
    app.add_option("--season-max-daily", s.maxDaily);
    app.add_option("--season-max-weekly", s.maxWeekly);
    app.add_option("--season-prizes-daily", s.prizesDaily);
    app.add_option("--season-prizes-weekly", s.prizesWeekly);
    // Exactly four values, matched to the games by position when the season is seeded: 10 20 30 40
    // gives WHOT 30.
    app.add_option("--season-points-won", s.pointsWon, "SNOOKER DICE WHOT LUDO")->expected(4);
    app.add_option("--season-points-lost", s.pointsLost, "SNOOKER DICE WHOT LUDO")->expected(4);
    app.add_option("--season-enable-normal", s.enableNormal);
    app.add_option("--season-enable-final", s.enableFinal);
}

}  // namespace server::app
