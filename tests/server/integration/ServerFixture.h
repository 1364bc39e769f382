/*
 * Lets a test act as the app does: open clients against a live server, send requests and wait for
 * the replies. Event, Login and Register build requests and hand them to Call, which polls the
 * client until the callback has stored the reply. Register also reads the one-time code back from
 * the server's SMS file, and LoggedIn chains Register and Login. The server is built from the
 * fixture's config, clock and scripts, so a test changes those members before it calls StartServer
 * again.
 */
#pragma once
// An in-process server on an ephemeral loopback port with a temporary data folder, driven by the
// backend client library on the same io_context (one thread, as in production).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include <boost/asio.hpp>

#include "platform/backend/Client.h"
#include "platform/backend/Requests.h"
#include "platform/backend/testing/PollUntil.h"
#include "server/app/Server.h"
#include "server/common/Random.h"

namespace server::testing {

// Real time plus an offset the test can move forward (lockouts last an hour).
class ShiftedClock final : public Clock {
public:
    // The offset is added on each read, so time keeps running after Advance. Code that reads this
    // clock sees the jump; asio timers, which run on clocks of their own, do not.
    std::int64_t NowMs() const override { return system.NowMs() + offsetMs; }
    void Advance(std::int64_t ms) { offsetMs += ms; }

private:
    SystemClock system;
    std::int64_t offsetMs = 0;
};

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() / ("tarmolin-server-" + RandomHex(6));
        config.dataDir = dataDir;
        // Port 0 lets the system pick a free port, so test runs can go side by side. NewClient
        // reads the real one back through ApiPort.
        config.port = 0;
        config.httpPort = 0;
        config.play.relayPort = 0;
        // A small hashing cost keeps the many registrations and logins quick.
        config.hashOps = 1;
        config.hashMemKiB = 8;
        StartServer();
    }
    void TearDown() override {
        // Clients go before the server they talk to, and the server goes before its folder is
        // deleted, so it no longer has files open there.
        clients.clear();
        server.reset();
        std::filesystem::remove_all(dataDir);
    }

    // The new server is built before the assignment destroys the old one. For a restart, reset
    // server first, or both use the same data folder for a moment. The port may differ afterwards,
    // so make new clients too.
    void StartServer() { server = std::make_unique<app::Server>(io, config, clock, nullptr, scripts); }

    // The reference stays valid while more clients are added, because the vector holds pointers;
    // it ends when clients is cleared. Start is not waited for here.
    backend::Client& NewClient(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        backend::Settings settings;
        settings.port = server->ApiPort();
        settings.requestTimeout = timeout;
        clients.push_back(std::make_unique<backend::Client>(io, settings));
        clients.back()->Start();
        return *clients.back();
    }

    // Sends and polls until the one reply arrives.
    template <class Request>
    backend::Reply Call(backend::Client& client, Request&& request) {
        std::optional<backend::Reply> reply;
        request.Send([&](const backend::Reply& r) { reply = r; });
        EXPECT_TRUE(backend::testing::PollUntil(client, [&] { return reply.has_value(); }));
        // After a timeout the test has already failed; the empty reply just spares the caller from
        // reading an empty optional.
        return reply.value_or(backend::Reply(protocol::Json::object()));
    }

    backend::Reply Event(backend::Client& client, const std::string& key, protocol::Json attributes = protocol::Json::object()) {
        backend::LogEventRequest request(client);
        request.SetEventKey(key);
        for (auto& [name, value] : attributes.items()) request.SetEventAttributeJson(name, value);
        return Call(client, request);
    }

    // The reply is returned unchecked, so that tests can also use this for logins that must be
    // refused.
    backend::Reply Login(backend::Client& client, const std::string& phone, const std::string& password,
                         const std::string& version = "2.24.0", const std::string& device = "device-1") {
        return Call(client, backend::AuthenticationRequest(client)
                                .SetUserName(phone)
                                .SetPassword(password)
                                .SetScriptData({{"action", "authenticationRequest"},
                                                {"device_id", device},
                                                {"version", version},
                                                {"push_token", ""}}));
    }

    // The code of the last SMS the outbox holds for the phone number.
    std::string OtpFromOutbox(const std::string& phone) {
        std::ifstream in(dataDir / "sms-outbox.txt");
        std::string line, code;
        while (std::getline(in, line)) {
            auto entry = nlohmann::json::parse(line);
            std::string text = entry["text"];
            // A later line overwrites an earlier match, so a resent code wins. The code is the
            // last six characters, so the SMS text has to end with it. With no entry for the phone
            // the result is empty.
            if (entry["phone"] == phone) code = text.substr(text.size() - 6);
        }
        return code;
    }

    // Registers through the OTP flow and returns the new player's ID.
    std::string Register(backend::Client& client, const std::string& phone, const std::string& password = "abc123") {
        auto otp = Call(client, backend::RegistrationRequest(client)
                                    .SetUserName(phone)
                                    .SetDisplayName("Ada Obi")
                                    .SetPassword(password)
                                    .SetScriptData({{"action", "otpRequest"},
                                                    {"PHONE_NUM", phone},
                                                    {"version", "2.24.0"},
                                                    {"device_id", "device-1"}}));
        // This step reports success in the error object, as the action "complete", so the check
        // reads that field and not HasErrors.
        EXPECT_EQ(otp.GetErrors().GetString("action"), "complete");
        auto created = Call(client, backend::RegistrationRequest(client)
                                        .SetUserName(phone)
                                        .SetDisplayName("Ada Obi")
                                        .SetPassword(password)
                                        .SetScriptData({{"action", "registerRequest"},
                                                        {"otp", OtpFromOutbox(phone)},
                                                        {"PHONE_NUM", phone},
                                                        {"FULL_NAME", "Ada Obi"},
                                                        {"DOB", "1/2/1990"},
                                                        {"SEX", "F"},
                                                        {"REFERRAL", ""},
                                                        {"EMAIL", ""},
                                                        {"DEVICE", "device-1"}}));
        EXPECT_FALSE(created.HasErrors()) << created.GetErrors().ToJson();
        return created.GetFields().GetString("userId").value_or("");
    }

    // A logged-in client of a new account.
    backend::Client& LoggedIn(const std::string& phone, std::string* playerId = nullptr,
                              const std::string& device = "device-1") {
        // Registration and login use separate clients. Register names "device-1", so passing
        // another device here logs in from one the account was not registered on.
        backend::Client& setup = NewClient();
        std::string id = Register(setup, phone);
        if (playerId) *playerId = id;
        backend::Client& client = NewClient();
        auto reply = Login(client, phone, "abc123", "2.24.0", device);
        EXPECT_FALSE(reply.HasErrors()) << reply.GetErrors().ToJson();
        return client;
    }

    // Declared ahead of server and clients, which use it by reference: members are destroyed in
    // reverse order, so it outlives them.
    boost::asio::io_context io;
    ShiftedClock clock;
    app::Config config;
    app::Server::ScriptOverrides scripts;  // session scripts in place of the games' own
    std::filesystem::path dataDir;
    std::unique_ptr<app::Server> server;
    std::vector<std::unique_ptr<backend::Client>> clients;
};

}  // namespace server::testing
