/*
 * Converts real-time frames between their C++ types and payload bytes: a type byte followed by
 * that type's fields. Encoding visits the frame with PayloadWriter, which throws std::length_error
 * when a field breaks its limit. Decoding goes through PayloadReader, which picks a method by the
 * type byte and returns none for input it refuses. Tokens, refusal texts and packet records come
 * last in their frames and run to the end of the payload, so nothing can be added after them
 * without changing the format.
 */
#include "protocol/Realtime.h"

#include <stdexcept>

#include "protocol/Bytes.h"
#include "protocol/Frame.h"
#include "protocol/Utf8.h"

namespace protocol {
namespace {

constexpr std::uint8_t kReliableFlag = 0x01;

void Check(bool ok, const char* what) {
    if (!ok) throw std::length_error(std::string("real-time frame: ") + what);
}

// Each overload checks its own fields before writing the type byte. The packet data can still
// throw later, which leaves a partly filled writer that must be dropped.
struct PayloadWriter {
    bytes::Writer& out;

    void operator()(const RtHello& f) {
        Check(!f.accessToken.empty() && f.accessToken.size() <= kMaxAccessTokenSize, "token size");
        out.U8(static_cast<std::uint8_t>(RtFrameType::kHello));
        // No length is written: the reader takes all remaining bytes as the token.
        out.Bytes(f.accessToken);
    }
    void operator()(const RtWelcome& f) { Peer(RtFrameType::kWelcome, f.peerId); }
    void operator()(const RtPeerConnected& f) { Peer(RtFrameType::kPeerConnected, f.peerId); }
    void operator()(const RtPeerDisconnected& f) { Peer(RtFrameType::kPeerDisconnected, f.peerId); }
    void operator()(const RtSend& f) {
        Check(f.targets.size() <= kMaxTargets, "too many targets");
        out.U8(static_cast<std::uint8_t>(RtFrameType::kSend));
        out.I32(f.opCode);
        out.U8(f.reliable ? kReliableFlag : 0);
        out.Varint(static_cast<std::uint32_t>(f.targets.size()));
        for (std::uint32_t target : f.targets) out.Varint(target);
        PacketDataCodec::Write(f.data, out);
    }
    void operator()(const RtDeliver& f) {
        out.U8(static_cast<std::uint8_t>(RtFrameType::kDeliver));
        out.I32(f.opCode);
        out.Varint(f.sender);
        PacketDataCodec::Write(f.data, out);
    }
    void operator()(const RtRefused& f) {
        Check(f.reason.size() <= kMaxRefusalSize, "refusal text size");
        out.U8(static_cast<std::uint8_t>(RtFrameType::kRefused));
        out.Bytes(f.reason);
    }

    // Shared by the three frames that carry just a peer ID; only the type byte tells them apart on
    // the wire.
    void Peer(RtFrameType type, std::uint32_t peerId) {
        out.U8(static_cast<std::uint8_t>(type));
        out.Varint(peerId);
    }
};

class PayloadReader {
public:
    PayloadReader(std::string_view payload, std::string* error) : in_(payload), error_(error) {}

    std::optional<RtFrame> Read() {
        std::uint8_t type = 0;
        if (!in_.U8(type)) return Refuse("empty payload");
        switch (static_cast<RtFrameType>(type)) {
            case RtFrameType::kHello: return Hello();
            case RtFrameType::kWelcome: return Peer<RtWelcome>();
            case RtFrameType::kPeerConnected: return Peer<RtPeerConnected>();
            case RtFrameType::kPeerDisconnected: return Peer<RtPeerDisconnected>();
            case RtFrameType::kSend: return Send();
            case RtFrameType::kDeliver: return Deliver();
            case RtFrameType::kRefused: return Refused();
        }
        return Refuse("unknown frame type");
    }

private:
    // Stores a reason only if none is there yet, and returns nullopt so that callers can refuse in
    // one statement.
    std::nullopt_t Refuse(const char* why) {
        if (error_ && error_->empty()) *error_ = why;
        return std::nullopt;
    }

    std::optional<RtFrame> Hello() {
        std::string_view token;
        in_.Bytes(in_.Remaining(), token);
        // A payload of just the type byte yields an empty token and is refused here, matching the
        // check on the writing side.
        if (token.empty() || token.size() > kMaxAccessTokenSize) return Refuse("token size");
        return RtHello{std::string(token)};
    }

    template <typename T>
    std::optional<RtFrame> Peer() {
        T frame;
        if (!in_.Varint(frame.peerId)) return Refuse("truncated peer ID");
        // This frame has a fixed end, so leftovers must be tested here; frames with packet data
        // leave that to PacketDataCodec::Read.
        if (!in_.AtEnd()) return Refuse("trailing bytes");
        return frame;
    }

    std::optional<RtFrame> Send() {
        RtSend frame;
        std::uint8_t flags = 0;
        std::uint32_t count = 0;
        if (!(in_.I32(frame.opCode) && in_.U8(flags) && in_.Varint(count))) {
            return Refuse("truncated send header");
        }
        // Any bit besides the reliable one is refused, not ignored: 0x00 and 0x01 pass, while 0x03
        // leaves 0x02 after masking and fails.
        if ((flags & ~kReliableFlag) != 0) return Refuse("unknown delivery flags");
        frame.reliable = (flags & kReliableFlag) != 0;
        // The count comes from the input, so it must be limited before it sets the size of the
        // vector.
        if (count > kMaxTargets) return Refuse("too many targets");
        frame.targets.resize(count);
        for (std::uint32_t& target : frame.targets) {
            if (!in_.Varint(target)) return Refuse("truncated target list");
        }
        if (!Data(frame.data)) return std::nullopt;
        return frame;
    }

    std::optional<RtFrame> Deliver() {
        RtDeliver frame;
        if (!(in_.I32(frame.opCode) && in_.Varint(frame.sender))) {
            return Refuse("truncated deliver header");
        }
        if (!Data(frame.data)) return std::nullopt;
        return frame;
    }

    std::optional<RtFrame> Refused() {
        std::string_view reason;
        in_.Bytes(in_.Remaining(), reason);
        // Unlike a token, the reason may be empty.
        if (reason.size() > kMaxRefusalSize || !IsValidUtf8(reason)) return Refuse("refusal text");
        return RtRefused{std::string(reason)};
    }

    // Reads the rest of the payload as one record, so it has to be the last field read. On failure
    // the target is left unchanged and the reason has been stored by the codec.
    bool Data(PacketData& data) {
        std::optional<PacketData> decoded = PacketDataCodec::Read(in_, error_);
        if (!decoded) return false;
        data = std::move(*decoded);
        return true;
    }

    bytes::Reader in_;
    std::string* error_;
};

}  // namespace

// The writer is local, so when a visitor throws, the partial bytes vanish with it and the caller
// gets no output.
std::string EncodeRtPayload(const RtFrame& frame) {
    bytes::Writer out;
    std::visit(PayloadWriter{out}, frame);
    return std::move(out.Out());
}

std::string EncodeRtFrame(const RtFrame& frame) {
    // DecodeRtPayload holds the payload to this same limit, so both places must change together.
    return EncodeFrame(EncodeRtPayload(frame), kMaxRealtimeFrameSize);
}

// Expects the payload alone, without the framing that EncodeRtFrame adds. The size is tested
// before any parsing, and the error pointer may be null.
std::optional<RtFrame> DecodeRtPayload(std::string_view payload, std::string* error) {
    if (payload.size() > kMaxRealtimeFrameSize) {
        if (error) *error = "payload larger than the limit";
        return std::nullopt;
    }
    return PayloadReader(payload, error).Read();
}

}  // namespace protocol
