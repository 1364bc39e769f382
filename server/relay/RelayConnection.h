#pragma once
#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include <boost/asio.hpp>

#include "protocol/Frame.h"
#include "protocol/Realtime.h"

namespace server::relay {

class RelayConnection;

// What a relay connection reports to the relay that owns it.
class RelayEvents {
public:
    virtual ~RelayEvents() = default;
    virtual void OnHello(const std::shared_ptr<RelayConnection>& connection, const std::string& token) = 0;
    virtual void OnSend(const std::shared_ptr<RelayConnection>& connection, protocol::RtSend send) = 0;
    virtual void OnClosed(const std::shared_ptr<RelayConnection>& connection) = 0;
};

// One real-time TCP connection. The first frame must be hello; after the relay has bound the
// connection only send frames are accepted. Anything else, a frame over the size limit or a
// payload that does not decode, closes the connection. Writes go out in order; a peer that stops
// reading while frames pile up is closed rather than buffered without end.
class RelayConnection : public std::enable_shared_from_this<RelayConnection> {
public:
    using Frame = std::shared_ptr<const std::string>;

    RelayConnection(boost::asio::ip::tcp::socket socket, RelayEvents& events);

    void Start();
    void SendFrame(Frame frame);
    void Send(const protocol::RtFrame& frame);
    // Sends what is queued, then closes (a refusal).
    void CloseAfterFlush();
    void Close();
    // Closes without telling the relay, which is going away.
    void Abandon();
    bool IsOpen() const { return open; }

    // Set by the relay once the hello is accepted.
    bool bound = false;
    std::string token;

private:
    void ReadMore();
    void OnRead(const boost::system::error_code& error, std::size_t bytes);
    bool Handle(const std::string& payload);
    void WriteNext();

    static constexpr std::size_t kMaxQueuedBytes = 4u << 20;

    boost::asio::ip::tcp::socket socket;
    RelayEvents* events;
    protocol::FrameDecoder decoder{protocol::kMaxRealtimeFrameSize};
    std::array<char, 16384> readBuffer{};
    std::deque<Frame> outbox;
    std::size_t queuedBytes = 0;
    bool writing = false;
    bool open = true;
    bool helloSeen = false;
    bool closeWhenFlushed = false;
};

}  // namespace server::relay
