/*
 * Parses the command line once, then either runs the admin command or builds a Server and runs its
 * loop until a signal. RunServer owns the io_context, clock and server, declared in that order so
 * that the server is destroyed before what it refers to. Exceptions during start-up end in exit
 * code 1.
 */
#include "server/app/Program.h"

#include <csignal>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>
#include <boost/asio.hpp>

#include "server/app/Admin.h"
#include "server/app/Config.h"
#include "server/app/Server.h"

namespace server::app {
namespace {

// Tests and scripts find ephemeral ports here; written whole, then renamed into place.
void WritePorts(const std::filesystem::path& dataDir, unsigned short api, unsigned short http, unsigned short relay) {
    // Same folder as the final name, so the rename stays on one file system and replaces an older
    // file in one step.
    std::filesystem::path partial = dataDir / "ports.json.part";
    {
        std::ofstream out(partial);
        out << "{\"api\":" << api << ",\"http\":" << http << ",\"relay\":" << relay << "}\n";
    }
    std::filesystem::rename(partial, dataDir / "ports.json");
}

int RunServer(const Config& config, const ProgramExtras& extras) {
    boost::asio::io_context io;
    SystemClock clock;
    Server server(io, config, clock, nullptr, extras.scripts);
    // Runs before the ports are written, so a fresh ports.json means the server is prepared.
    if (extras.prepare) extras.prepare(server);
    WritePorts(config.dataDir, server.ApiPort(), server.HttpPort(), server.RelayPort());
    std::cout << "tarmolin-server listening on " << config.host << " api-port " << server.ApiPort() << " http-port "
              << server.HttpPort() << " relay-port " << server.RelayPort() << std::endl;
    boost::asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&](const boost::system::error_code&, int) {
        server.Stop();
        io.stop();
    });
    // A handler that throws unwinds out of run(); the loop goes on serving everyone else.
    for (;;) {
        try {
            // run() may be entered again after an exception without a restart(); a normal return,
            // as after the signal's io.stop(), leaves the loop.
            io.run();
            break;
        } catch (const std::exception& error) {
            std::cerr << "tarmolin-server: a handler failed: " << error.what() << "\n";
        }
    }
    std::cout << "tarmolin-server stopped" << std::endl;
    return 0;
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramExtras& extras) {
    CLI::App app{"tarmolin-server: the game hub's backend"};
    Config config;
    AddConfigOptions(app, config);
    if (extras.addOptions) extras.addOptions(app);
    AdminOptions admin;
    CLI::App* adminCommand = AddAdminCommand(app, admin);
    // The macro itself returns from this function on bad input or --help.
    CLI11_PARSE(app, argc, argv);
    if (adminCommand->parsed()) return RunAdmin(admin);
    try {
        return RunServer(config, extras);
    } catch (const std::exception& error) {
        std::cerr << "tarmolin-server: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace server::app
