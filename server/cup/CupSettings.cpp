/*
 * Binds a command-line option to the caller's settings, which must outlive parsing; without it the
 * default stands.
 */
#include "server/cup/CupSettings.h"

#include <CLI/CLI.hpp>

namespace server::cup {

void AddCupOptions(CLI::App& app, CupSettings& s) {
    app.add_option("--cup-group-deadline-ms", s.groupDeadlineMs,
                   "time a cup group has for its game once its seats are filled");
}

}  // namespace server::cup
