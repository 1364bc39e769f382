#pragma once
#include <cstdint>

namespace CLI {
class App;
}

namespace server::cup {

struct CupSettings {
    // How long a group has, from the moment its seats are all filled, before the players who
    // came for its game win by walkover.
    std::int64_t groupDeadlineMs = 5 * 60 * 1000;
};

void AddCupOptions(CLI::App& app, CupSettings& settings);

}  // namespace server::cup
