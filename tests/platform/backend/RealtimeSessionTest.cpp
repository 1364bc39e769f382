/*
 * Runs a RealtimeSession against a small TCP server in the same process, over loopback and on one
 * io_context. A test configures and connects the session, then calls Drive, which polls both ends
 * until a condition holds. The server collects the frames it decodes, and the session's callbacks
 * fill the fixture's vectors, which the tests compare. The usual opening is a hello carrying the
 * access token, answered by a welcome that makes the session ready.
 */
#include "platform/backend/RealtimeSession.h"

#include <gtest/gtest.h>

#include <array>
#include <boost/asio.hpp>
#include <chrono>
#include <thread>

#include "protocol/Frame.h"
#include "protocol/Realtime.h"

namespace backend {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

// One-connection stand-in for the relay: records the frames it receives, writes what it is told.
class TinyRelay {
public:
    // Port 0 lets the system pick a free port, which Port() then reports. A single accept is
    // started, and its handler runs once the io_context is polled.
    explicit TinyRelay(asio::io_context& io) : acceptor_(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)), socket_(io) {
        acceptor_.async_accept(socket_, [this](boost::system::error_code ec) {
            if (!ec) Read();
        });
    }

    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
    void Write(const protocol::RtFrame& frame) { WriteRaw(protocol::EncodeRtFrame(frame)); }
    // Sends the bytes as they are, so a test can send a malformed frame or join two frames in one
    // write. The handler captures the shared buffer because async_write needs the memory until it
    // completes, which is after this call has returned.
    void WriteRaw(std::string bytes) {
        auto buffer = std::make_shared<std::string>(std::move(bytes));
        asio::async_write(socket_, asio::buffer(*buffer), [buffer](boost::system::error_code, std::size_t) {});
    }
    void Close() {
        boost::system::error_code ignored;
        socket_.close(ignored);
    }

    std::vector<protocol::RtFrame> received;
    // Set by any read error, including the one that this side's own Close() causes, not just by
    // the session hanging up.
    bool peerClosed = false;

private:
    // Keeps one read pending by starting the next from the handler, and stops at the first error.
    void Read() {
        socket_.async_read_some(asio::buffer(buffer_), [this](boost::system::error_code ec, std::size_t n) {
            if (ec) {
                peerClosed = true;
                return;
            }
            // TCP keeps no message borders, so a read may bring part of a frame or several. The
            // decoder gathers the bytes and Next() yields payloads until no complete one is left.
            decoder_.Feed(std::string_view(buffer_.data(), n));
            while (auto payload = decoder_.Next()) received.push_back(*protocol::DecodeRtPayload(*payload));
            Read();
        });
    }

    tcp::acceptor acceptor_;
    tcp::socket socket_;
    std::array<char, 4096> buffer_{};
    protocol::FrameDecoder decoder_{protocol::kMaxRealtimeFrameSize};
};

class RealtimeSessionTest : public ::testing::Test {
protected:
    // Polls until done() holds and returns false after 5 seconds. restart() comes before each
    // poll() because a context that ran out of work stays stopped and would run no more handlers.
    // done() is checked after polling, so handlers get a chance to run first.
    bool Drive(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            io_.restart();
            io_.poll();
            if (done()) return true;
            std::this_thread::sleep_for(200us);
        }
        return false;
    }

    RtHandlers Recording() {
        return {[this](bool ready) { readiness.push_back(ready); },
                [this](std::uint32_t peer) { joined.push_back(peer); },
                [this](std::uint32_t peer) { left.push_back(peer); },
                [this](const RtPacket& packet) { packets.push_back(packet); }};
    }

    // Brings the session to ready with peer id 3, and checks on the way that Send is refused
    // between hello and welcome. On return the hello is at received[0] and readiness holds one
    // true, so callers count on from there.
    void ConnectAndWelcome() {
        session_.Configure("127.0.0.1", relay_.Port(), "token-9", Recording());
        session_.Connect();
        ASSERT_TRUE(Drive([&] { return relay_.received.size() == 1; }));
        EXPECT_EQ(std::get<protocol::RtHello>(relay_.received[0]).accessToken, "token-9");
        EXPECT_FALSE(session_.Send(1, {}, {}));
        relay_.Write(protocol::RtWelcome{3});
        ASSERT_TRUE(Drive([&] { return session_.IsReady(); }));
    }

    // Declared first and so destroyed last, since the relay and the session are both built on it.
    asio::io_context io_;
    TinyRelay relay_{io_};
    RealtimeSession session_{io_};
    std::vector<bool> readiness;
    std::vector<std::uint32_t> joined, left;
    std::vector<RtPacket> packets;
};

TEST_F(RealtimeSessionTest, HelloWelcomeThenPacketsBothWays) {
    ConnectAndWelcome();
    EXPECT_EQ(session_.PeerId(), 3u);
    EXPECT_EQ(readiness, (std::vector<bool>{true}));

    ASSERT_TRUE(session_.Send(101, protocol::PacketData{}, {protocol::kServerPeerId}));
    ASSERT_TRUE(session_.Send(1, protocol::PacketData{}.SetString(1, "hi"), {}));
    ASSERT_TRUE(Drive([&] { return relay_.received.size() == 3; }));
    // The hello took index 0, so the two sends are at 1 and 2, in the order they were made.
    EXPECT_EQ(relay_.received[1], protocol::RtFrame(protocol::RtSend{101, true, {0}, {}}));
    EXPECT_EQ(std::get<protocol::RtSend>(relay_.received[2]).data.GetString(1), "hi");

    relay_.Write(protocol::RtPeerConnected{5});
    relay_.Write(protocol::RtDeliver{101, 0, protocol::PacketData{}.SetString(3, "p5")});
    relay_.Write(protocol::RtPeerDisconnected{5});
    // The disconnect was written last, so once left has an entry the join and the packet have been
    // handled too.
    ASSERT_TRUE(Drive([&] { return !left.empty(); }));
    EXPECT_EQ(joined, (std::vector<std::uint32_t>{5}));
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].opCode, 101);
    EXPECT_EQ(packets[0].sender, 0u);
    EXPECT_EQ(packets[0].data.GetString(3), "p5");
}

TEST_F(RealtimeSessionTest, RefusedOrLostReportsNotReady) {
    session_.Configure("127.0.0.1", relay_.Port(), "bad", Recording());
    session_.Connect();
    ASSERT_TRUE(Drive([&] { return relay_.received.size() == 1; }));
    relay_.Write(protocol::RtRefused{"unknown token"});
    ASSERT_TRUE(Drive([&] { return !readiness.empty(); }));
    // A refusal gives a single false with no true before it, and the session then closes its own
    // end.
    EXPECT_EQ(readiness, (std::vector<bool>{false}));
    EXPECT_FALSE(session_.IsReady());
    EXPECT_TRUE(Drive([&] { return relay_.peerClosed; }));
}

TEST_F(RealtimeSessionTest, MalformedFrameIsALoss) {
    ConnectAndWelcome();
    // EncodeFrame wraps the byte in a proper frame, so it is the payload and not the framing that
    // the session cannot read.
    relay_.WriteRaw(protocol::EncodeFrame("\x09", protocol::kMaxRealtimeFrameSize));
    ASSERT_TRUE(Drive([&] { return readiness.size() == 2; }));
    EXPECT_EQ(readiness.back(), false);
    EXPECT_FALSE(session_.Send(1, {}, {}));
}

TEST_F(RealtimeSessionTest, ClosedRelayIsALoss) {
    ConnectAndWelcome();
    relay_.Close();
    ASSERT_TRUE(Drive([&] { return readiness.size() == 2; }));
    EXPECT_EQ(readiness, (std::vector<bool>{true, false}));
    // The id falls back to 0 from the 3 that the welcome gave.
    EXPECT_EQ(session_.PeerId(), 0u);
}

TEST_F(RealtimeSessionTest, DisconnectFromAHandlerStopsTheRestQuietly) {
    ConnectAndWelcome();
    RtHandlers handlers = Recording();
    handlers.onPacket = [this](const RtPacket& packet) {
        packets.push_back(packet);
        session_.Disconnect();
    };
    // No Connect follows: the new handlers must take effect on the connection that is already
    // open.
    session_.Configure("127.0.0.1", relay_.Port(), "token-9", handlers);
    // Both in one write, so both arrive in one read.
    relay_.WriteRaw(protocol::EncodeRtFrame(protocol::RtDeliver{102, 0, {}}) +
                    protocol::EncodeRtFrame(protocol::RtDeliver{103, 0, {}}));
    ASSERT_TRUE(Drive([&] { return relay_.peerClosed; }));
    // The handler for 102 disconnects while 103 is already in the same read, so 103 must be
    // dropped.
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].opCode, 102);
    EXPECT_EQ(readiness, (std::vector<bool>{true})) << "a requested disconnect is not reported";
}

TEST_F(RealtimeSessionTest, ConfiguredFromAFindMatchResponse) {
    protocol::Json response{{"port", relay_.Port()}, {"host", "127.0.0.1"}, {"accessToken", "tok"}};
    session_.Configure(Data(response), Recording());
    session_.Connect();
    ASSERT_TRUE(Drive([&] { return relay_.received.size() == 1; }));
    EXPECT_EQ(std::get<protocol::RtHello>(relay_.received[0]).accessToken, "tok");
    // A response without a port and a token is rejected by Configure itself, not later by Connect.
    EXPECT_THROW(session_.Configure(Data(protocol::Json{{"host", "h"}}), {}), MalformedData);
}

}  // namespace
}  // namespace backend
