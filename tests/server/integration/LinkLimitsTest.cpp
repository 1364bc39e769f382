// Hostile links on the API channel: slow and partial frames, silence before a login, and more
// connections than one host may hold. Each is closed or refused; everyone else is served.
#include <array>
#include <string>

#include "tests/server/integration/ServerFixture.h"

namespace server::testing {
namespace {

using boost::asio::ip::tcp;

class LinkLimitsTest : public ServerFixture {
protected:
    void SetUp() override {
        config.links.deadlines.frameMs = 300;
        config.links.deadlines.silentMs = 600;
        config.links.maxPerAddress = 3;
        config.links.maxConnections = 5;
        ServerFixture::SetUp();
    }

    std::unique_ptr<tcp::socket> Dial(const char* from = "127.0.0.1") {
        auto socket = std::make_unique<tcp::socket>(io);
        socket->open(tcp::v4());
        socket->bind({boost::asio::ip::make_address(from), 0});
        socket->connect({boost::asio::ip::make_address("127.0.0.1"), server->ApiPort()});
        return socket;
    }
    static void Write(tcp::socket& socket, const std::string& bytes) { boost::asio::write(socket, boost::asio::buffer(bytes)); }
    static std::string Header(std::uint32_t length) {
        return {static_cast<char>(length >> 24), static_cast<char>(length >> 16), static_cast<char>(length >> 8),
                static_cast<char>(length)};
    }
    // Runs the server until the socket reads end-of-stream (true) or the time is up.
    bool ClosedByServer(tcp::socket& socket, std::chrono::milliseconds within) {
        bool closed = false, done = false;
        std::array<char, 256> buffer{};
        std::function<void()> read = [&] {
            socket.async_read_some(boost::asio::buffer(buffer), [&](boost::system::error_code ec, std::size_t) {
                if (!ec) return read();
                done = true;
                closed = ec != boost::asio::error::operation_aborted;
            });
        };
        read();
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (!done && std::chrono::steady_clock::now() < deadline) Run(std::chrono::milliseconds(5));
        if (!done) socket.cancel();
        while (!done) Run(std::chrono::milliseconds(5));
        return closed;
    }
    void Run(std::chrono::milliseconds duration) {
        io.restart();
        io.run_for(duration);
    }
};

TEST_F(LinkLimitsTest, SlowAndPartialFramesAreClosedAtTheirDeadlineHoldingOnlyWhatArrived) {
    config.links.maxPerAddress = 64;
    config.links.maxConnections = 64;
    server.reset();
    StartServer();
    std::vector<std::unique_ptr<tcp::socket>> partial;
    for (int i = 0; i < 40; ++i) {
        partial.push_back(Dial());
        Write(*partial.back(), Header(protocol::kMaxApiFrameSize) + std::string(1000, '{'));
    }
    auto slow = Dial();
    const auto started = std::chrono::steady_clock::now();
    Write(*slow, Header(50) + "{");
    Run(std::chrono::milliseconds(100));
    EXPECT_EQ(server->ApiLinks().Count(), 41u);
    // Announcing a megabyte reserves nothing: each holds about what it sent.
    EXPECT_LT(server->ApiLinks().HeldBytes(), 41u * 16 * 1024);
    // A byte now and then does not keep a frame alive.
    bool slowClosed = false;
    for (int i = 0; i < 10 && !slowClosed; ++i) {
        boost::system::error_code ec;
        boost::asio::write(*slow, boost::asio::buffer(std::string(" ")), ec);
        slowClosed = ClosedByServer(*slow, std::chrono::milliseconds(80));
    }
    EXPECT_TRUE(slowClosed);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    for (auto& socket : partial) EXPECT_TRUE(ClosedByServer(*socket, std::chrono::seconds(2)));
    EXPECT_EQ(server->ApiLinks().Count(), 0u);
    EXPECT_EQ(server->ApiLinks().HeldBytes(), 0u);
}

TEST_F(LinkLimitsTest, ASilentLinkIsClosedUntilItLogsIn) {
    auto silent = Dial();
    std::string id;
    backend::Client& player = LoggedIn("08031234567", &id);
    EXPECT_TRUE(ClosedByServer(*silent, std::chrono::seconds(2)));
    Run(std::chrono::milliseconds(700));  // past the silence deadline
    // A logged-in client may stay quiet as long as it likes.
    EXPECT_FALSE(Event(player, "LOAD_DATA_PLAYER").HasErrors());
    EXPECT_TRUE(player.IsAvailable());
}

TEST_F(LinkLimitsTest, ConnectionsOverTheCapsAreClosedAtOnce) {
    std::vector<std::unique_ptr<tcp::socket>> held;
    for (int i = 0; i < 3; ++i) held.push_back(Dial("127.0.0.1"));
    auto overAddress = Dial("127.0.0.1");
    EXPECT_TRUE(ClosedByServer(*overAddress, std::chrono::milliseconds(200)));
    for (int i = 0; i < 2; ++i) held.push_back(Dial("127.0.0.2"));
    auto overTotal = Dial("127.0.0.3");
    EXPECT_TRUE(ClosedByServer(*overTotal, std::chrono::milliseconds(200)));
    EXPECT_EQ(server->ApiLinks().Count(), 5u);
    for (auto& socket : held) EXPECT_FALSE(ClosedByServer(*socket, std::chrono::milliseconds(20)));
    // Room again once one goes.
    held.pop_back();
    Run(std::chrono::milliseconds(20));
    auto again = Dial("127.0.0.3");
    EXPECT_FALSE(ClosedByServer(*again, std::chrono::milliseconds(50)));
}

}  // namespace
}  // namespace server::testing
