#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio.hpp>

#include "protocol/Frame.h"
#include "server/net/Listener.h"

namespace server::net {

// One length-prefixed TCP connection of either channel: reads frames as their bytes arrive and
// queues writes in order. What a payload means is the subclass's. Anything that goes wrong with
// one connection closes that connection only: a broken frame, a handler that throws (memory
// included), a peer that stops reading while frames pile up, a frame begun and not finished in
// time, and a link the subclass does not trust yet that stays silent too long.
class FramedConnection : public Accepted, public std::enable_shared_from_this<FramedConnection> {
public:
    using Frame = std::shared_ptr<const std::string>;

    FramedConnection(boost::asio::ip::tcp::socket socket, std::uint32_t maxFrameSize, std::size_t maxQueuedBytes,
                     const LinkDeadlines& deadlines);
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

    void ReadMore();
    void OnRead(const boost::system::error_code& error, std::size_t bytes);
    void Consume(std::size_t bytes);
    void WriteNext();
    std::optional<TimePoint> Due() const;
    void ArmDeadline();
    void OnDeadline();

    boost::asio::ip::tcp::socket socket;
    std::string remoteAddress;
    std::string remoteEndpoint;
    protocol::FrameDecoder decoder;
    std::size_t maxQueuedBytes;
    LinkDeadlines deadlines;
    boost::asio::steady_timer deadline;
    std::optional<TimePoint> armedFor;
    std::optional<TimePoint> partialSince;  // a frame's first bytes are here, not all of it
    TimePoint lastFrame;
    std::array<char, 16384> readBuffer{};
    std::deque<Frame> outbox;
    std::size_t queuedBytes = 0;
    bool writing = false;
    bool open = true;
    bool closeWhenFlushed = false;
};

}  // namespace server::net
