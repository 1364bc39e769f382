#include "protocol/Frame.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "protocol/Utf8.h"

namespace protocol {
namespace {

std::uint32_t ReadBigEndian32(const char* bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// Walks the text once, outside strings, to bound what the parser would build. The nesting: the
// parser itself would accept any depth, and printing or copying a very deep value recurses. The
// members of each object: an insertion-ordered object finds every new key by a linear search,
// so one frame holding an object of a hundred thousand keys would stall the loop for seconds.
// Returns why the text is refused, or none.
std::optional<std::string> ShapeProblem(std::string_view text) {
    std::vector<std::pair<bool, std::size_t>> open;  // per level: an object?, its commas so far
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (open.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
                return "JSON nested deeper than " + std::to_string(kMaxJsonDepth);
            }
            open.emplace_back(c == '{', 0);
        } else if (c == ']' || c == '}') {
            if (!open.empty()) open.pop_back();
        } else if (c == ',' && !open.empty() && open.back().first) {
            if (++open.back().second >= kMaxJsonObjectMembers) {
                return "JSON object with more than " + std::to_string(kMaxJsonObjectMembers) + " members";
            }
        }
    }
    return std::nullopt;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::string EncodeFrame(std::string_view payload, std::uint32_t maxSize) {
    if (payload.empty() || payload.size() > maxSize) {
        throw std::length_error("frame payload of " + std::to_string(payload.size()) +
                                " bytes is outside 1.." + std::to_string(maxSize));
    }
    const auto size = static_cast<std::uint32_t>(payload.size());
    std::string frame;
    frame.reserve(kFrameHeaderSize + payload.size());
    for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((size >> shift) & 0xFF));
    frame.append(payload);
    return frame;
}

FrameDecoder::FrameDecoder(std::uint32_t maxSize) : maxSize_(maxSize) {}

void FrameDecoder::Feed(std::string_view bytes) {
    if (Failed()) return;
    buffer_.append(bytes);
}

std::optional<std::string> FrameDecoder::Next() {
    if (Failed() || Buffered() < kFrameHeaderSize) return std::nullopt;
    const std::uint32_t size = ReadBigEndian32(buffer_.data() + readPos_);
    if (size == 0 || size > maxSize_) {
        error_ = "frame length " + std::to_string(size) + " outside 1.." + std::to_string(maxSize_);
        std::string().swap(buffer_);
        readPos_ = 0;
        return std::nullopt;
    }
    if (Buffered() - kFrameHeaderSize < size) return std::nullopt;
    std::string payload = buffer_.substr(readPos_ + kFrameHeaderSize, size);
    readPos_ += kFrameHeaderSize + size;
    Compact();
    return payload;
}

void FrameDecoder::Compact() {
    // Dropping consumed bytes only now and then keeps a burst of small frames linear.
    constexpr std::size_t kKeptCapacity = 64 * 1024;
    if (readPos_ == buffer_.size()) {
        if (buffer_.capacity() > kKeptCapacity) std::string().swap(buffer_);
        else buffer_.clear();
        readPos_ = 0;
    } else if (readPos_ > kKeptCapacity && readPos_ * 2 > buffer_.size()) {
        buffer_.erase(0, readPos_);
        if (buffer_.capacity() > 2 * kKeptCapacity && buffer_.size() * 4 < buffer_.capacity()) buffer_.shrink_to_fit();
        readPos_ = 0;
    }
}

std::optional<Json> ParseJsonPayload(std::string_view payload, std::string* error) {
    if (!IsValidUtf8(payload)) {
        SetError(error, "payload is not valid UTF-8");
        return std::nullopt;
    }
    if (auto problem = ShapeProblem(payload)) {
        SetError(error, std::move(*problem));
        return std::nullopt;
    }
    Json value = Json::parse(payload, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        SetError(error, "payload is not well-formed JSON");
        return std::nullopt;
    }
    if (!value.is_object()) {
        SetError(error, "payload is not a JSON object");
        return std::nullopt;
    }
    return value;
}

std::string EncodeJsonFrame(const Json& message) {
    // Replacing invalid UTF-8 instead of throwing: a bad byte in one text must not lose the frame.
    return EncodeFrame(message.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<Json> JsonFrameDecoder::Next() {
    if (Failed()) return std::nullopt;
    std::optional<std::string> payload = frames_.Next();
    if (!payload) return std::nullopt;
    std::string why;
    std::optional<Json> value = ParseJsonPayload(*payload, &why);
    if (!value) error_ = why;
    return value;
}

}  // namespace protocol
