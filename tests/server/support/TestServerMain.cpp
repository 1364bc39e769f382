// The server program as the crash tests run it: the production program plus two stand-ins
// that must never ship, the pot script for named games and a kill inside a settlement.
#include <csignal>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "server/app/Program.h"
#include "server/app/Server.h"
#include "tests/server/support/TestPotScript.h"

int main(int argc, char** argv) {
    std::vector<std::string> potGames;
    int killInSettlement = 0;  // the n-th settlement kills the process before it commits
    int settlements = 0;
    server::app::ProgramExtras extras;
    extras.addOptions = [&](CLI::App& app) {
        app.add_option("--test-script-games", potGames, "games whose sessions run the pot script");
        app.add_option("--test-kill-in-settlement", killInSettlement, "settlement that kills the process");
    };
    extras.scripts = [&](server::relay::ScriptRegistry& scripts) { server::testing::RegisterPotScript(scripts, potGames); };
    extras.prepare = [&](server::app::Server& s) {
        if (killInSettlement > 0)
            s.Online().Money().SetSettlementHook([&] {
                if (++settlements == killInSettlement) std::raise(SIGKILL);
            });
    };
    return server::app::RunProgram(argc, argv, extras);
}
