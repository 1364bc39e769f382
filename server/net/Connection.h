#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <boost/asio.hpp>

#include "protocol/Frame.h"
#include "protocol/Json.h"

namespace server::net {

using protocol::Json;

// What the server knows about one API-channel client. Authentication binds it to a player.
struct ClientState {
    std::string playerId;  // empty until authenticated
    std::string deviceId;
    std::string sceneName;  // from the last status report
};

// One API-channel TCP connection: reads length-prefixed JSON frames and queues replies. A broken
// frame closes the connection; so does a peer that stops reading while replies pile up.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    using MessageHandler = std::function<void(const std::shared_ptr<Connection>&, Json)>;
    using CloseHandler = std::function<void(const std::shared_ptr<Connection>&)>;

    Connection(boost::asio::ip::tcp::socket socket, MessageHandler onMessage, CloseHandler onClose);

    void Start();
    void Send(const Json& message);
    // Sends what is queued, then closes.
    void CloseAfterFlush();
    void Close();
    bool IsOpen() const { return open; }
    // The peer's IP address as text ("" once the socket is gone), for limits per address.
    const std::string& RemoteAddress() const { return remoteAddress; }

    ClientState state;

private:
    void ReadMore();
    void OnRead(const boost::system::error_code& error, std::size_t bytes);
    void WriteNext();

    static constexpr std::size_t kMaxQueuedBytes = 8u << 20;

    boost::asio::ip::tcp::socket socket;
    std::string remoteAddress;
    MessageHandler onMessage;
    CloseHandler onClose;
    protocol::JsonFrameDecoder decoder;
    std::array<char, 16384> readBuffer{};
    std::deque<std::string> outbox;
    std::size_t queuedBytes = 0;
    bool writing = false;
    bool open = true;
    bool closeWhenFlushed = false;
};

}  // namespace server::net
