#pragma once
#include <functional>

namespace CLI {
class App;
}

namespace server::relay {
class ScriptRegistry;
}

namespace server::app {

class Server;

// What a build of the program adds to it: options of its own, session scripts in place of the
// games' own, and a step on the constructed server before the loop runs. The production
// program adds nothing; the test build puts its stand-ins here, so that none of them ships.
struct ProgramExtras {
    std::function<void(CLI::App&)> addOptions;
    std::function<void(relay::ScriptRegistry&)> scripts;
    std::function<void(Server&)> prepare;
};

// tarmolin-server: the backend until SIGINT or SIGTERM, or with `admin` an operator command on
// its database.
int RunProgram(int argc, char** argv, const ProgramExtras& extras = {});

}  // namespace server::app
