/*
 * Runs the server binary as a child process in two ways. RunServerBinary pipes one call's input
 * and output and waits for its end; Start leaves a server running, whose pid Stop, EndedBySignal
 * and CpuTicks then use. Start learns the ports by waiting for ports.json in the data folder.
 * Admin and CreatePlayer go through RunServerBinary on that same folder and need no pid. A pid_
 * above 0 means a child not yet reaped, and whichever method reaps it sets pid_ back to -1.
 */
#include "tests/support/ServerProcess.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

namespace test_support {

namespace fs = std::filesystem;

namespace {

// A benchmark may compare another build of the program (TARMOLIN_SERVER_BINARY); tests never set it.
const std::string kBinary = [] {
    const char* other = std::getenv("TARMOLIN_SERVER_BINARY");
    return other && *other ? std::string(other) : std::string(TARMOLIN_BINARY_DIR) + "/server/tarmolin-server";
}();

// The pointers refer into `arguments`, so that vector must stay alive and unchanged until execv
// has run. execv finds the end of the list by the closing null.
std::vector<char*> Argv(std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

fs::path FreshFolder() {
    std::random_device random;
    fs::path dir = fs::temp_directory_path() / ("tarmolin-process-" + std::to_string(random()) + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// A child killed by a signal gives -1, which no real exit status (0 to 255) can be.
int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

ProgramResult RunServerBinary(const std::vector<std::string>& arguments, const std::string& input) {
    int in[2], out[2];
    if (::pipe(in) != 0) return {};
    if (::pipe(out) != 0) {
        ::close(in[0]), ::close(in[1]);
        return {};
    }
    std::vector<std::string> args = {kBinary};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = Argv(args);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
        ::execv(kBinary.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The admin command reads one line; anything larger than a pipe's buffer is not needed.
    const std::string line = input.empty() ? input : input + "\n";
    [[maybe_unused]] const ssize_t written = line.empty() ? 0 : ::write(in[1], line.data(), line.size());
    ::close(in[1]);
    ProgramResult result;
    char buffer[512];
    // read reports the end only when no write end is left open, hence the parent's close of out[1]
    // above. Draining the pipe before waitpid matters too: a child with more output than the pipe
    // holds would block, and the wait would never end.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid) result.status = ExitStatus(status);
    while (!result.output.empty() && (result.output.back() == '\n' || result.output.back() == '\r')) result.output.pop_back();
    return result;
}

ServerProcess::ServerProcess(fs::path dataDir, std::vector<std::string> extraArguments)
    : dataDir_(std::move(dataDir)), extraArguments_(std::move(extraArguments)) {
    if (dataDir_.empty()) {
        dataDir_ = FreshFolder();
        ownsDataDir_ = true;
    } else {
        fs::create_directories(dataDir_);
    }
}

ServerProcess::~ServerProcess() {
    // The program must be gone before its folder is removed, or it could still be writing there.
    Stop();
    std::error_code ignored;
    if (ownsDataDir_) fs::remove_all(dataDir_, ignored);
}

std::uint16_t ServerProcess::Start(std::uint16_t port) {
    Stop();
    const fs::path published = dataDir_ / "ports.json";
    // A file left by an earlier run would end the wait below at once and hand back that run's
    // ports.
    fs::remove(published);
    const std::string& program = program_.empty() ? kBinary : program_;
    std::vector<std::string> args = {program, "--data-dir", dataDir_.string(), "--port", std::to_string(port),
                                     "--http-port", "0", "--relay-port", "0"};
    args.insert(args.end(), kFastHashing.begin(), kFastHashing.end());
    args.insert(args.end(), extraArguments_.begin(), extraArguments_.end());
    std::vector<char*> argv = Argv(args);
    pid_ = ::fork();
    if (pid_ == 0) {
        // Set in the child between fork and exec, so the test process keeps its own limit.
        if (maxFiles_ != 0) {
            const rlimit limit{maxFiles_, maxFiles_};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    apiPort_ = 0;
    // At most 1000 waits of 10 ms, about 10 seconds. A child that dies early cuts this short, and
    // EndedBySignal has then already reaped it. After a timeout the child still runs until Stop.
    for (int i = 0; i < 1000 && !fs::exists(published); ++i) {
        if (EndedBySignal() != 0 || pid_ <= 0) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(published);
    // With exceptions off, absent or malformed text parses to a discarded value, which is no
    // object, so the API port stays 0.
    auto ports = nlohmann::json::parse(in, nullptr, false);
    if (ports.is_object() && ports.contains("api")) apiPort_ = ports["api"].get<std::uint16_t>();
    if (ports.is_object() && ports.contains("http")) httpPort_ = ports["http"].get<std::uint16_t>();
    return apiPort_;
}

int ServerProcess::Stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Start and the destructor call Stop again; without this they would signal a pid the system
    // may have given to another process.
    pid_ = -1;
    return ExitStatus(status);
}

long ServerProcess::CpuTicks() const {
    if (pid_ <= 0) return 0;
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold spaces or a ')', so fields are
    // counted from the last one. Skipping two characters lands on the state field.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    // After the command: state is field 3, utime 14 and stime 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

// Reaps without blocking. A program killed by SIGKILL gives 9, and one that exited by itself gives
// -1 whatever its status. The answer comes once: pid_ is cleared, so the next call returns 0.
int ServerProcess::EndedBySignal() {
    if (pid_ <= 0) return 0;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return 0;
    pid_ = -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

ProgramResult ServerProcess::Admin(const std::vector<std::string>& arguments, const std::string& input) const {
    std::vector<std::string> args = {"admin", "--data-dir", dataDir_.string()};
    args.insert(args.end(), kFastHashing.begin(), kFastHashing.end());
    args.insert(args.end(), arguments.begin(), arguments.end());
    return RunServerBinary(args, input);
}

std::string ServerProcess::CreatePlayer(const std::string& phone, const std::string& nickname,
                                        const std::string& password) const {
    ProgramResult r = Admin({"create-player", "--phone", phone, "--nickname", nickname}, password);
    return r.status == 0 ? r.output : "";
}

}  // namespace test_support
