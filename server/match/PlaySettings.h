#pragma once
#include <cstdint>
#include <string>

#include "server/net/Listener.h"

namespace CLI {
class App;
}

namespace server::match {

// Settings of matchmaking, the relay and the real-time sessions.
struct PlaySettings {
    std::int64_t searchTimeoutMs = 60 * 1000;
    unsigned short relayPort = 7352;
    std::string relayPublicHost;  // host given in match-found messages; empty: the listen host
    // Event loops the relay's sessions are spread over; more than one takes a port per loop
    // from the relay port on.
    int relayThreads = 1;
    net::ConnectionLimits relayLinks;  // the server's connection settings
    std::int64_t readyTimeoutMs = 20 * 1000;
    std::int64_t reconnectWindowMs = 30 * 1000;
    std::int64_t sessionLingerMs = 30 * 1000;  // a finished session's tokens stay known this long
    // The tables count 20 seconds; a shorter turn lets a test play a whole game by the clock.
    std::int64_t whotTurnMs = 20 * 1000;
};

void AddPlayOptions(CLI::App& app, PlaySettings& settings);

}  // namespace server::match
