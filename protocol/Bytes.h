#pragma once

// Bounds-checked primitives of the real-time channel's binary encoding: big-endian fixed-width
// integers and floats, and unsigned LEB128 varints of at most 32 bits.

#include <cstdint>
#include <string>
#include <string_view>

namespace protocol::bytes {

inline constexpr std::size_t kMaxVarintBytes = 5;

class Writer {
public:
    void U8(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }
    void U32(std::uint32_t value);
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void F32(float value);
    void Varint(std::uint32_t value);
    void Bytes(std::string_view data) { out_.append(data); }
    // A varint length followed by the bytes.
    void Text(std::string_view text);

    std::string& Out() { return out_; }

private:
    std::string out_;
};

// Every read reports failure instead of running past the end; once a read has failed, the
// reader stays failed, so a decoder may check once after a group of reads.
class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}

    bool U8(std::uint8_t& value);
    bool U32(std::uint32_t& value);
    bool I32(std::int32_t& value);
    bool F32(float& value);
    // Rejects encodings longer than 5 bytes, values above 2^32-1 and needless trailing zero
    // groups, so that each value has exactly one encoding.
    bool Varint(std::uint32_t& value);
    bool Text(std::string_view& text);
    bool Bytes(std::size_t count, std::string_view& out);

    std::size_t Remaining() const { return ok_ ? data_.size() - pos_ : 0; }
    bool AtEnd() const { return ok_ && pos_ == data_.size(); }
    bool Ok() const { return ok_; }

private:
    bool Fail() { ok_ = false; return false; }

    std::string_view data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace protocol::bytes
