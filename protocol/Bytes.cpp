/*
 * Turns integers, floats and text into a growing byte string, and reads them back from a borrowed
 * view. Wider values are built by shifting, so the layout does not depend on the host's byte
 * order. Reads share one position and one failure flag, so they must follow the order in which the
 * values were written.
 */
#include "protocol/Bytes.h"

#include <bit>

namespace protocol::bytes {

void Writer::U32(std::uint32_t value) {
    // Highest byte first: 0x01020304 goes out as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) U8(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

void Writer::F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }

void Writer::Varint(std::uint32_t value) {
    // Seven bits per byte, lowest group first, with the top bit set while more follow: 300 becomes
    // AC 02.
    while (value >= 0x80) {
        U8(static_cast<std::uint8_t>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    U8(static_cast<std::uint8_t>(value));
}

void Writer::Text(std::string_view text) {
    Varint(static_cast<std::uint32_t>(text.size()));
    Bytes(text);
}

bool Reader::U8(std::uint8_t& value) {
    if (!ok_ || pos_ >= data_.size()) return Fail();
    value = static_cast<std::uint8_t>(data_[pos_++]);
    return true;
}

bool Reader::U32(std::uint32_t& value) {
    // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + count could for a
    // huge count. A short input fails before any byte is consumed.
    if (!ok_ || data_.size() - pos_ < 4) return Fail();
    value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<std::uint8_t>(data_[pos_++]);
    return true;
}

bool Reader::I32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!U32(raw)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool Reader::F32(float& value) {
    std::uint32_t raw = 0;
    if (!U32(raw)) return false;
    value = std::bit_cast<float>(raw);
    return true;
}

bool Reader::Varint(std::uint32_t& value) {
    // Five groups carry 35 bits, so a 64-bit sum keeps the excess bits for the range check below.
    std::uint64_t result = 0;
    for (std::size_t i = 0; i < kMaxVarintBytes; ++i) {
        std::uint8_t byte = 0;
        if (!U8(byte)) return false;
        result |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            // Without this, 80 00 would also decode as 0. The test on i lets the single byte 00
            // through.
            if (i > 0 && byte == 0) return Fail();  // overlong: a zero final group
            if (result > 0xFFFFFFFFull) return Fail();
            value = static_cast<std::uint32_t>(result);
            return true;
        }
    }
    return Fail();
}

bool Reader::Bytes(std::size_t count, std::string_view& out) {
    if (!ok_ || data_.size() - pos_ < count) return Fail();
    // The result points into the reader's input and copies nothing, so it is valid only while that
    // data lives.
    out = data_.substr(pos_, count);
    pos_ += count;
    return true;
}

bool Reader::Text(std::string_view& text) {
    std::uint32_t size = 0;
    if (!Varint(size)) return false;
    return Bytes(size, text);
}

}  // namespace protocol::bytes
