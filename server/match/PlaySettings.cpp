/*
 * Binds the command-line options of matchmaking, the relay and real-time sessions to the fields of
 * one settings object.
 */
#include "server/match/PlaySettings.h"

#include <CLI/CLI.hpp>

namespace server::match {

// The options keep references to the fields of s and write them when the app parses, so s must
// outlive the parse. An option not given leaves its field's default.
void AddPlayOptions(CLI::App& app, PlaySettings& s) {
    app.add_option("--search-timeout-ms", s.searchTimeoutMs, "matchmaking search time-out");
    app.add_option("--relay-port", s.relayPort, "real-time relay port (0: any free port)");
    app.add_option("--relay-threads", s.relayThreads,
                   "event loops for the relay's sessions, each with a thread and a port from --relay-port on (1: the "
                   "server's own loop)")
        ->check(CLI::Range(1, 64));
    app.add_option("--relay-public-host", s.relayPublicHost, "relay host given to clients (default: --host)");
    app.add_option("--ready-timeout-ms", s.readyTimeoutMs, "time for every player of a session to be ready");
    app.add_option("--reconnect-window-ms", s.reconnectWindowMs, "time a dropped player may come back");
    app.add_option("--session-linger-ms", s.sessionLingerMs, "how long an ended session stays known");
    // Takes 100 ms to 10 minutes; a value outside fails the parse.
    app.add_option("--whot-turn-ms", s.whotTurnMs, "length of a Whot turn")->check(CLI::Range(std::int64_t{100}, std::int64_t{600000}));
}

}  // namespace server::match
