#pragma once

// The client side of a real-time relay session (protocol/README.md, "Real-time channel"):
// configure it with the host, port and access token of a found match and four handlers,
// connect, send packets, disconnect. Its I/O runs on the io_context it is given (normally the
// backend client's, so Client::Poll drives it) and every handler runs there, on the polling
// thread. Handlers may disconnect, reconfigure or destroy the session from inside.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Data.h"
#include "protocol/PacketData.h"

namespace boost::asio {
class io_context;
}

namespace backend {

struct RtPacket {
    std::int32_t opCode = 0;
    std::uint32_t sender = 0;  // peer ID stamped by the relay; 0 is the server script
    protocol::PacketData data;
};

struct RtHandlers {
    // true once the relay has welcomed this player, false when the session is lost or refused
    // (not after Disconnect()).
    std::function<void(bool ready)> onReady;
    std::function<void(std::uint32_t peerId)> onPlayerConnected;
    std::function<void(std::uint32_t peerId)> onPlayerDisconnected;
    std::function<void(const RtPacket& packet)> onPacket;
};

class RealtimeSession {
public:
    explicit RealtimeSession(boost::asio::io_context& io);
    ~RealtimeSession();
    RealtimeSession(const RealtimeSession&) = delete;
    RealtimeSession& operator=(const RealtimeSession&) = delete;

    void Configure(std::string host, std::uint16_t port, std::string accessToken, RtHandlers handlers);
    // From request data holding "host" (text), "port" (number) and "accessToken" (text); a
    // missing port throws MalformedData, missing texts read as "".
    void Configure(const Data& response, RtHandlers handlers);
    // The relay over TLS, its certificate verified against this CA file, from the next
    // Connect(); empty (the default): plain TCP, for a relay that keeps to plain.
    void SetCaFile(std::string caFile);
    // Opens the connection (closing an open one first) and sends the access token.
    void Connect();
    // Queues a packet; false (and nothing sent) until the relay has welcomed this player.
    // targets: {protocol::kServerPeerId} for the server script, empty for every other player.
    bool Send(std::int32_t opCode, const protocol::PacketData& data,
              std::vector<std::uint32_t> targets, bool reliable = true);
    // Closes the connection without calling onReady.
    void Disconnect();

    bool IsReady() const;
    // The peer ID the relay gave this player; 0 until welcomed.
    std::uint32_t PeerId() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
