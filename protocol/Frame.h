#pragma once

// Length-prefixed framing shared by both channels: every frame is a 4-byte big-endian payload
// length followed by that many payload bytes. The API channel's payload is a UTF-8 JSON object;
// the real-time channel's payload is a binary frame (protocol/Realtime.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/Json.h"

namespace protocol {

inline constexpr std::size_t kFrameHeaderSize = 4;
// Largest API-channel payload. A player record list or a cup bracket stays far below it.
inline constexpr std::uint32_t kMaxApiFrameSize = 1u << 20;
// Deepest nesting of arrays and objects accepted in an API-channel JSON payload.
inline constexpr int kMaxJsonDepth = 32;
// Most members one JSON object of an API-channel payload may have. A player record has about
// fifteen. An insertion-ordered object looks up each new key linearly, so the time to parse an
// object grows with the square of its members: the bound keeps a hostile frame cheap.
inline constexpr std::size_t kMaxJsonObjectMembers = 256;

// The 4-byte header followed by the payload. Throws std::length_error when the payload is longer
// than maxSize, so a sender never produces a frame its peer must reject.
std::string EncodeFrame(std::string_view payload, std::uint32_t maxSize = kMaxApiFrameSize);

// Reassembles frames from bytes as they arrive. A frame whose announced length is 0 or above
// the limit is fatal: the decoder stays failed and the connection must be closed. The buffer
// grows with the bytes received, never with what a header announces, and a large one is given
// back once it has been read out, so an idle connection holds little.
class FrameDecoder {
public:
    explicit FrameDecoder(std::uint32_t maxSize = kMaxApiFrameSize);

    void Feed(std::string_view bytes);
    // The next whole payload, or none when more bytes are needed or the stream has failed.
    std::optional<std::string> Next();

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // Bytes received but not yet returned as a frame.
    std::size_t Buffered() const { return buffer_.size() - readPos_; }
    // Memory the buffer holds.
    std::size_t Held() const { return buffer_.capacity(); }

private:
    void Compact();

    std::uint32_t maxSize_;
    std::string buffer_;
    std::size_t readPos_ = 0;
    std::string error_;
};

// An API-channel payload as a JSON object: valid UTF-8, well-formed JSON, an object at the top,
// nested no deeper than kMaxJsonDepth, no object with more than kMaxJsonObjectMembers members.
// Returns none and says why in *error otherwise.
std::optional<Json> ParseJsonPayload(std::string_view payload, std::string* error = nullptr);

// The whole API-channel frame of a JSON object (compact text, keys in insertion order).
std::string EncodeJsonFrame(const Json& message);

// Decodes whole API-channel frames into JSON objects; any malformed frame is fatal.
class JsonFrameDecoder {
public:
    void Feed(std::string_view bytes) { frames_.Feed(bytes); }
    std::optional<Json> Next();
    bool Failed() const { return !error_.empty() || frames_.Failed(); }
    std::string Error() const { return error_.empty() ? frames_.Error() : error_; }

private:
    FrameDecoder frames_{kMaxApiFrameSize};
    std::string error_;
};

}  // namespace protocol
