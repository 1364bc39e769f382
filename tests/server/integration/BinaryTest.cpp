// Starts the tarmolin-server program itself, drives it through the client library, and checks
// that accounts and balances survive a restart and that the admin command works beside it and
// without it.
#include <gtest/gtest.h>


#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <thread>

#include <unistd.h>

#include <boost/asio.hpp>

#include <sqlite3.h>

#include "platform/backend/Requests.h"
#include "platform/backend/testing/PollUntil.h"
#include "server/app/AdminChannel.h"
#include "server/common/Random.h"
#include "server/net/Tls.h"
#include "tests/support/ServerProcess.h"

namespace {

backend::Reply Call(backend::Client& client, const std::function<void(backend::ReplyCallback)>& send) {
    std::optional<backend::Reply> reply;
    send([&](const backend::Reply& r) { reply = r; });
    EXPECT_TRUE(backend::testing::PollUntil(client, [&] { return reply.has_value(); }));
    return reply.value_or(backend::Reply(protocol::Json::object()));
}

std::optional<backend::Data> LoginRecord(unsigned short port, const std::string& caFile,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    backend::Settings settings;
    settings.port = port;
    settings.caFile = caFile;
    settings.requestTimeout = timeout;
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

// What a second process meets when it reads the database without waiting.
int DatabaseReadable(const std::filesystem::path& dir) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2((dir / "tarmolin.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM players", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

TEST(ServerBinary, AdminAccountsAndBalancesSurviveRestart) {
    auto dir = std::filesystem::temp_directory_path() / ("tarmolin-binary-" + server::RandomHex(6));
    std::string id;
    {
        test_support::ServerProcess process(dir);
        ASSERT_NE(process.Start(), 0);
        // The admin command writes beside the running server.
        id = process.CreatePlayer("08031234567", "Ada", "abc123");
        ASSERT_EQ(id.size(), 24u) << id;
        auto booked = nlohmann::json::parse(process.Admin({"credit", "--player", id, "--coins", "900", "--cash", "40"}).output);
        EXPECT_EQ(booked["COIN"], 900);
        EXPECT_NE(process.Admin({"debit", "--player", id, "--cash", "41"}).status, 0);
        EXPECT_EQ(process.Admin({"debit", "--player", id, "--coins", "100"}).status, 0);
        auto record = LoginRecord(process.ApiPort(), process.CaFile());
        ASSERT_TRUE(record);
        EXPECT_EQ(record->GetLong("KZCoins"), 800);
        EXPECT_EQ(record->GetLong("RealCoins"), 40);
        // The running server holds the file alone; the commands above went through its channel,
        // which answers a request it cannot read with a refusal.
        EXPECT_EQ(DatabaseReadable(dir), SQLITE_BUSY);
        auto refused = nlohmann::json::parse(server::app::AskRunningServer(dir / server::app::kAdminSocketName, "{").value_or("{}"));
        EXPECT_EQ(refused.value("status", 0), 1);
        EXPECT_EQ(process.Stop(), 0);
    }
    // With no server running, the command opens the database itself.
    EXPECT_FALSE(server::app::AskRunningServer(dir / server::app::kAdminSocketName, "{}"));
    EXPECT_EQ(DatabaseReadable(dir), SQLITE_OK);
    test_support::ServerProcess stopped(dir);
    EXPECT_EQ(stopped.Admin({"credit", "--player", id, "--cash", "2"}).status, 0);
    test_support::ServerProcess again(dir);
    ASSERT_NE(again.Start(), 0);
    auto record = LoginRecord(again.ApiPort(), again.CaFile());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetString("PlayerID"), id);
    EXPECT_EQ(record->GetLong("KZCoins"), 800);
    EXPECT_EQ(record->GetLong("RealCoins"), 42);

    again.Admin({"block", "--player", id});
    auto shown = nlohmann::json::parse(again.Admin({"show", "--player", id}).output);
    EXPECT_EQ(shown["PlayerStatus"], 0);
    EXPECT_EQ(shown["NickName"], "Ada");
    EXPECT_EQ(again.Stop(), 0);
    std::filesystem::remove_all(dir);
}

TEST(ServerBinary, AtTheDescriptorLimitAcceptPausesAndRecovers) {
    auto dir = std::filesystem::temp_directory_path() / ("tarmolin-binary-" + server::RandomHex(6));
    test_support::ServerProcess process(dir);
    process.SetMaxFiles(48);
    const std::uint16_t apiPort = process.Start();
    ASSERT_NE(apiPort, 0);
    boost::asio::io_context io;
    std::vector<std::unique_ptr<boost::asio::ip::tcp::socket>> hogs;
    // More than the server has descriptors for: the kernel queues the rest.
    for (int i = 0; i < 60; ++i) {
        hogs.push_back(std::make_unique<boost::asio::ip::tcp::socket>(io));
        hogs.back()->connect({boost::asio::ip::make_address("127.0.0.1"), apiPort});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long before = process.CpuTicks();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // A loop retrying at once would have used most of that second.
    EXPECT_LT(process.CpuTicks() - before, ::sysconf(_SC_CLK_TCK) / 5);
    hogs.clear();
    backend::Settings settings;
    settings.port = apiPort;
    settings.caFile = process.CaFile();
    backend::Client client(settings);
    client.Start();
    auto reply = Call(client, [&](backend::ReplyCallback cb) {
        backend::LogEventRequest(client).SetEventKey("LOAD_DATA_PLAYER").Send(std::move(cb));
    });
    EXPECT_EQ(reply.GetErrors().GetString("error"), "notAuthenticated");
    EXPECT_EQ(process.Stop(), 0);
    std::filesystem::remove_all(dir);
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ServerBinary, ServesTlsWithItsOwnPairAndNothingToAWrongCaOrAPlainLink) {
    namespace fs = std::filesystem;
    auto dir = fs::temp_directory_path() / ("tarmolin-binary-" + server::RandomHex(6));
    test_support::ServerProcess process(dir);
    ASSERT_NE(process.Start(), 0);
    ASSERT_FALSE(process.CreatePlayer("08031234567", "Ada", "abc123").empty());
    const auto keyMode = fs::status(dir / "tls-key.pem").permissions();
    EXPECT_EQ(keyMode & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    EXPECT_TRUE(LoginRecord(process.ApiPort(), process.CaFile()));

    // A certificate the server's does not chain to: the client ends the handshake itself.
    auto stranger = dir / "stranger";
    fs::create_directories(stranger);
    server::net::WriteSelfSignedPair(stranger / "cert.pem", stranger / "key.pem", "127.0.0.1");
    EXPECT_THROW(server::net::WriteSelfSignedPair(stranger / "cert.pem", stranger / "key.pem", "127.0.0.1"),
                 std::runtime_error);
    EXPECT_FALSE(LoginRecord(process.ApiPort(), (stranger / "cert.pem").string(), std::chrono::seconds(1)));
    // A plain frame is no handshake: the server closes the link unanswered.
    EXPECT_FALSE(LoginRecord(process.ApiPort(), "", std::chrono::seconds(1)));

    // A restart serves the same pair, so installed clients keep trusting it.
    const std::string certificate = FileText(process.CaFile());
    EXPECT_EQ(process.Stop(), 0);
    ASSERT_NE(process.Start(), 0);
    EXPECT_EQ(FileText(process.CaFile()), certificate);
    EXPECT_TRUE(LoginRecord(process.ApiPort(), process.CaFile()));
    EXPECT_EQ(process.Stop(), 0);
    fs::remove_all(dir);
}

}  // namespace
