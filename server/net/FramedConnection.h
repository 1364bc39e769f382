#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio.hpp>

#include "protocol/Frame.h"
#include "protocol/LinkStream.h"
#include "server/net/Listener.h"

namespace server::net {

// One length-prefixed connection of either channel, over plain TCP or TLS (the handshake comes
// first and runs under the frame deadline): reads frames as their bytes arrive and queues
// writes in order. What a payload means is the subclass's. Anything that goes wrong with
// one connection closes that connection only: a broken frame, a handler that throws (memory
// included), a peer that stops reading while frames pile up, a frame begun and not finished in
// time, and a link the subclass does not trust yet that stays silent too long.
class FramedConnection : public Accepted, public std::enable_shared_from_this<FramedConnection> {
public:
    using Frame = std::shared_ptr<const std::string>;

    // tls null: plain TCP.
    FramedConnection(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context* tls, std::uint32_t maxFrameSize,
                     std::size_t maxQueuedBytes, const LinkDeadlines& deadlines);
    ~FramedConnection() override;

    void Start();
    // An encoded frame; one buffer may go to many connections.
    void SendFrame(Frame frame);
    // Sends what is queued, then closes.
    void CloseAfterFlush();
    void Close();
    bool IsOpen() const { return open; }
    std::size_t HeldBytes() const override;
    // The peer's IP address, and its address and port, as text ("" when the socket had none),
    // for limits per address and per connection.
    const std::string& RemoteAddress() const { return remoteAddress; }
    const std::string& RemoteEndpoint() const { return remoteEndpoint; }

protected:
    // One whole payload; false closes the connection.
    virtual bool OnPayload(std::string payload) = 0;
    virtual void OnClosed() {}
    // A trusted link (authenticated, bound to a session) may stay silent.
    virtual bool Trusted() const = 0;
    virtual const char* Channel() const = 0;
    bool Closing() const { return !open || closeWhenFlushed; }

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    // Frames per gathered write: about what the kernel takes in one call (IOV_MAX is far more).
    static constexpr std::size_t kMaxGathered = 64;
    // Room for one read: most links send a small frame now and then, so each starts small; a
    // read that fills it doubles it for the next, and a small read gives the room back, so
    // thousands of quiet links hold little and a burst still moves in few reads.
    static constexpr std::size_t kSmallestRead = 512;
    static constexpr std::size_t kLargestRead = 64 * 1024;

    void ReadMore();
    void OnRead(const boost::system::error_code& error, std::size_t bytes);
    void Consume(std::size_t bytes);
    void FitReadBuffer(std::size_t lastRead);
    void WriteNext();
    std::optional<TimePoint> Due() const;
    void ArmDeadline();
    void OnDeadline();

    protocol::LinkStream stream;
    std::string remoteAddress;
    std::string remoteEndpoint;
    protocol::FrameDecoder decoder;
    std::size_t maxQueuedBytes;
    LinkDeadlines deadlines;
    boost::asio::steady_timer deadline;
    std::optional<TimePoint> armedFor;
    std::optional<TimePoint> partialSince;  // a frame's first bytes are here, not all of it
    TimePoint lastFrame;
    std::vector<char> readBuffer = std::vector<char>(kSmallestRead);
    std::deque<Frame> outbox;
    std::size_t queuedBytes = 0;
    bool writing = false;
    bool handshaken = false;
    bool flushPosted = false;
    bool open = true;
    bool closeWhenFlushed = false;
};

}  // namespace server::net
