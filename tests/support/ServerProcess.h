#pragma once

// The tarmolin-server program itself, started on ephemeral loopback ports over a data folder,
// and its admin command. Tests that need the program's own start-up, shutdown or crash use
// this; the others run the server in process (server::testing::ServerFixture).

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// The fast password hashing every test server and admin call uses.
inline const std::vector<std::string> kFastHashing = {"--hash-ops", "1", "--hash-mem-kib", "8"};

// A program's exit status (-1 when it did not exit normally) and its merged output.
struct ProgramResult {
    int status = -1;
    std::string output;
};

// Runs the server binary with the arguments, feeding `input` to its standard input; no shell
// is involved, so no argument is ever reinterpreted.
ProgramResult RunServerBinary(const std::vector<std::string>& arguments, const std::string& input = "");

class ServerProcess {
public:
    // An empty dataDir: a fresh temporary folder, removed with the process object.
    explicit ServerProcess(std::filesystem::path dataDir = {}, std::vector<std::string> extraArguments = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts the program (port 0: an ephemeral one) and waits until it has published its ports;
    // the API port, or 0 when it did not come up.
    std::uint16_t Start(std::uint16_t port = 0);
    // Stops it as an operator does (SIGTERM) and returns its exit status; -1 when not running.
    int Stop();
    // The signal that ended the program once it has ended by itself; 0 while it runs.
    int EndedBySignal();

    // The descriptor limit the program runs under from its next start (0: inherited).
    void SetMaxFiles(unsigned long maxFiles) { maxFiles_ = maxFiles; }
    // Another build of the program from its next start (the crash tests' one, with stand-ins).
    void SetProgram(std::string program) { program_ = std::move(program); }
    // CPU time the running program has used, user and system, in clock ticks.
    long CpuTicks() const;

    std::uint16_t ApiPort() const { return apiPort_; }
    // The HTTP channel's port (uploads, the voucher and transfer-account services).
    std::uint16_t HttpPort() const { return httpPort_; }
    pid_t Pid() const { return pid_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }
    std::filesystem::path DatabasePath() const { return dataDir_ / "tarmolin.sqlite"; }
    // The self-signed certificate the program made on its first start: its clients' CA file.
    std::string CaFile() const { return (dataDir_ / "tls-cert.pem").string(); }

    // `admin --data-dir <dir> <fast hashing> <arguments>`, beside the running program or alone.
    ProgramResult Admin(const std::vector<std::string>& arguments, const std::string& input = "") const;
    // A new player through `admin create-player` (the password on standard input); its ID, or
    // empty when the command failed.
    std::string CreatePlayer(const std::string& phone, const std::string& nickname,
                             const std::string& password = "abc123") const;

private:
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::vector<std::string> extraArguments_;
    pid_t pid_ = -1;
    std::uint16_t apiPort_ = 0;
    std::uint16_t httpPort_ = 0;
    unsigned long maxFiles_ = 0;
    std::string program_;
};

}  // namespace test_support
