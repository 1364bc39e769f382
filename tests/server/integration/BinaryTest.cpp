// Starts the tarmolin-server program itself, drives it through the client library, and checks
// that accounts and balances survive a restart and that the admin command works beside it.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <boost/asio.hpp>

#include "platform/backend/Requests.h"
#include "platform/backend/testing/PollUntil.h"
#include "server/common/Random.h"

namespace {

const std::string kBinary = std::string(TARMOLIN_BINARY_DIR) + "/server/tarmolin-server";

// input: one line for the program's standard input (the admin command reads passwords there).
std::string RunProgram(const std::string& arguments, int* status = nullptr, const std::string& input = "") {
    std::string output;
    const std::string feed = input.empty() ? "" : "echo " + input + " | ";
    FILE* pipe = ::popen((feed + kBinary + " " + arguments + " 2>&1").c_str(), "r");
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    int rc = pipe ? ::pclose(pipe) : -1;
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    if (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

class ServerProcess {
public:
    // maxFiles: the descriptor limit the server runs under (0: inherited).
    explicit ServerProcess(const std::filesystem::path& dataDir, rlim_t maxFiles = 0) {
        std::filesystem::remove(dataDir / "ports.json");
        pid = ::fork();
        if (pid == 0) {
            if (maxFiles != 0) {
                rlimit limit{maxFiles, maxFiles};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            }
            ::execl(kBinary.c_str(), kBinary.c_str(), "--data-dir", dataDir.c_str(), "--port", "0", "--http-port", "0",
                    "--relay-port", "0", "--hash-ops", "1", "--hash-mem-kib", "8", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 500 && !std::filesystem::exists(dataDir / "ports.json"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dataDir / "ports.json");
        auto ports = nlohmann::json::parse(in, nullptr, false);
        if (ports.is_object()) apiPort = ports["api"];
    }
    // Stops it the way an operator does; returns the exit status.
    int Stop() {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~ServerProcess() {
        if (pid > 0) Stop();
    }
    // CPU time the process has used, user and system, in clock ticks.
    long CpuTicks() const {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14) utime = std::stol(field);
            if (i == 15) stime = std::stol(field);
        }
        return utime + stime;
    }
    unsigned short apiPort = 0;

private:
    pid_t pid = -1;
};

backend::Reply Call(backend::Client& client, const std::function<void(backend::ReplyCallback)>& send) {
    std::optional<backend::Reply> reply;
    send([&](const backend::Reply& r) { reply = r; });
    EXPECT_TRUE(backend::testing::PollUntil(client, [&] { return reply.has_value(); }));
    return reply.value_or(backend::Reply(protocol::Json::object()));
}

std::optional<backend::Data> LoginRecord(unsigned short port) {
    backend::Settings settings;
    settings.port = port;
    backend::Client client(settings);
    client.Start();
    auto reply = Call(client, [&](backend::ReplyCallback cb) {
        backend::AuthenticationRequest(client)
            .SetUserName("08031234567")
            .SetPassword("abc123")
            .SetScriptData({{"action", "authenticationRequest"}, {"device_id", "d"}, {"version", "2.24.0"},
                            {"push_token", ""}})
            .Send(std::move(cb));
    });
    if (reply.HasErrors()) return std::nullopt;
    auto own = Call(client, [&](backend::ReplyCallback cb) {
        backend::LogEventRequest(client).SetEventKey("LOAD_DATA_PLAYER").Send(std::move(cb));
    });
    return own.GetScriptData().GetData("PlayerData");
}

TEST(ServerBinary, AdminAccountsAndBalancesSurviveRestart) {
    auto dir = std::filesystem::temp_directory_path() / ("tarmolin-binary-" + server::RandomHex(6));
    const std::string admin = "admin --data-dir " + dir.string() + " --hash-ops 1 --hash-mem-kib 8 ";
    std::string id;
    {
        ServerProcess process(dir);
        ASSERT_NE(process.apiPort, 0);
        // The admin command writes beside the running server.
        id = RunProgram(admin + "create-player --phone 08031234567 --nickname Ada", nullptr, "abc123");
        ASSERT_EQ(id.size(), 24u) << id;
        auto booked = nlohmann::json::parse(RunProgram(admin + "credit --player " + id + " --coins 900 --cash 40"));
        EXPECT_EQ(booked["COIN"], 900);
        int status = 0;
        RunProgram(admin + "debit --player " + id + " --cash 41", &status);
        EXPECT_NE(status, 0);
        RunProgram(admin + "debit --player " + id + " --coins 100");
        auto record = LoginRecord(process.apiPort);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->GetLong("KZCoins"), 800);
        EXPECT_EQ(record->GetLong("RealCoins"), 40);
        EXPECT_EQ(process.Stop(), 0);
    }
    ServerProcess again(dir);
    auto record = LoginRecord(again.apiPort);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetString("PlayerID"), id);
    EXPECT_EQ(record->GetLong("KZCoins"), 800);
    EXPECT_EQ(record->GetLong("RealCoins"), 40);

    RunProgram(admin + "block --player " + id);
    auto shown = nlohmann::json::parse(RunProgram(admin + "show --player " + id));
    EXPECT_EQ(shown["PlayerStatus"], 0);
    EXPECT_EQ(shown["NickName"], "Ada");
    EXPECT_EQ(again.Stop(), 0);
    std::filesystem::remove_all(dir);
}

TEST(ServerBinary, AtTheDescriptorLimitAcceptPausesAndRecovers) {
    auto dir = std::filesystem::temp_directory_path() / ("tarmolin-binary-" + server::RandomHex(6));
    ServerProcess process(dir, 48);
    ASSERT_NE(process.apiPort, 0);
    boost::asio::io_context io;
    std::vector<std::unique_ptr<boost::asio::ip::tcp::socket>> hogs;
    // More than the server has descriptors for: the kernel queues the rest.
    for (int i = 0; i < 60; ++i) {
        hogs.push_back(std::make_unique<boost::asio::ip::tcp::socket>(io));
        hogs.back()->connect({boost::asio::ip::make_address("127.0.0.1"), process.apiPort});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long before = process.CpuTicks();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // A loop retrying at once would have used most of that second.
    EXPECT_LT(process.CpuTicks() - before, ::sysconf(_SC_CLK_TCK) / 5);
    hogs.clear();
    backend::Settings settings;
    settings.port = process.apiPort;
    backend::Client client(settings);
    client.Start();
    auto reply = Call(client, [&](backend::ReplyCallback cb) {
        backend::LogEventRequest(client).SetEventKey("LOAD_DATA_PLAYER").Send(std::move(cb));
    });
    EXPECT_EQ(reply.GetErrors().GetString("error"), "notAuthenticated");
    EXPECT_EQ(process.Stop(), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
