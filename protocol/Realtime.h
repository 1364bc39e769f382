#pragma once

// Frames of the real-time channel. Each travels in the common length-prefixed framing
// (protocol/Frame.h) with kMaxRealtimeFrameSize as its limit; the payload starts with a type
// byte. A connection opens with the client's hello (the access token); the relay answers with
// welcome or refused. Only the relay writes a packet's sender: a client's send frame has no
// field for it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "protocol/PacketData.h"

namespace protocol {

inline constexpr std::uint32_t kMaxRealtimeFrameSize = 64 * 1024;
inline constexpr std::uint32_t kServerPeerId = 0;  // the session's server script
inline constexpr std::size_t kMaxTargets = 128;
inline constexpr std::size_t kMaxAccessTokenSize = 512;
inline constexpr std::size_t kMaxRefusalSize = 256;

enum class RtFrameType : std::uint8_t {
    kHello = 1,             // client -> relay: access token
    kWelcome = 2,           // relay -> client: the peer ID bound to the token
    kPeerConnected = 3,     // relay -> client
    kPeerDisconnected = 4,  // relay -> client
    kSend = 5,              // client -> relay: a packet with targets
    kDeliver = 6,           // relay -> client: a packet with its sender
    kRefused = 7,           // relay -> client: the hello was refused; the relay then closes
};

struct RtHello {
    std::string accessToken;
    bool operator==(const RtHello&) const = default;
};
struct RtWelcome {
    std::uint32_t peerId = 0;
    bool operator==(const RtWelcome&) const = default;
};
struct RtPeerConnected {
    std::uint32_t peerId = 0;
    bool operator==(const RtPeerConnected&) const = default;
};
struct RtPeerDisconnected {
    std::uint32_t peerId = 0;
    bool operator==(const RtPeerDisconnected&) const = default;
};
// targets: {kServerPeerId} for the server script, empty for every other player.
struct RtSend {
    std::int32_t opCode = 0;
    bool reliable = true;
    std::vector<std::uint32_t> targets;
    PacketData data;
    bool operator==(const RtSend&) const = default;
};
struct RtDeliver {
    std::int32_t opCode = 0;
    std::uint32_t sender = 0;
    PacketData data;
    bool operator==(const RtDeliver&) const = default;
};
struct RtRefused {
    std::string reason;
    bool operator==(const RtRefused&) const = default;
};

using RtFrame = std::variant<RtHello, RtWelcome, RtPeerConnected, RtPeerDisconnected, RtSend,
                             RtDeliver, RtRefused>;

// The payload of a frame (without the length header). Throws std::length_error when a field is
// beyond its limit.
std::string EncodeRtPayload(const RtFrame& frame);
// The whole frame, length header included, ready to write to the socket.
std::string EncodeRtFrame(const RtFrame& frame);
// Refuses unknown types, truncated or trailing bytes, flags other than the reliable bit, more
// than kMaxTargets targets, an empty or oversized token, and invalid packet data.
std::optional<RtFrame> DecodeRtPayload(std::string_view payload, std::string* error = nullptr);

}  // namespace protocol
