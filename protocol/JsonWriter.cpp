/*
 * Appends JSON text to a buffer that starts with room for the frame header, then fills the header
 * in once the length is known. One flag, shared by the calls, decides whether the next member
 * needs a comma. The caller must balance BeginObject and EndObject and call Finish last, since
 * nothing here checks the nesting.
 */
#include "protocol/JsonWriter.h"

#include <stdexcept>

#include "protocol/Frame.h"
#include "protocol/Utf8.h"

namespace protocol {

JsonFrameWriter::JsonFrameWriter() {
    out.reserve(512);
    // Placeholder bytes that Finish overwrites, so the payload never has to be moved to make room.
    out.append(kFrameHeaderSize, '\0');
}

void JsonFrameWriter::Key(std::string_view key) {
    if (!first) out.push_back(',');
    first = false;
    // Only a view without data counts as no key. An empty literal "" has data and is written as a
    // real, empty key.
    if (key.data() == nullptr) return;  // the top level, or an array's member
    Text(key);
    out.push_back(':');
}

void JsonFrameWriter::Text(std::string_view text) {
    if (!IsValidUtf8(text)) {
        // Rare (text from before input was checked): the general encoder's replacement rule.
        out.append(Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace));
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (char c : text) {
        // Where char is signed, bytes of multi-byte UTF-8 characters are negative and would pass
        // the test for control characters below. Unsigned, they are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\b': out.append("\\b"); break;
            case '\f': out.append("\\f"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default:
                if (byte < 0x20) {
                    out.append("\\u00");
                    out.push_back(kHex[byte >> 4]);
                    out.push_back(kHex[byte & 0xF]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

JsonFrameWriter& JsonFrameWriter::BeginObject(std::string_view key) {
    Key(key);
    out.push_back('{');
    // The new object has no members yet, so its first one gets no comma.
    first = true;
    return *this;
}

JsonFrameWriter& JsonFrameWriter::EndObject() {
    out.push_back('}');
    // The closed object is itself a member of the level around it, so whatever follows there needs
    // a comma. That is why one flag serves any depth.
    first = false;
    return *this;
}

JsonFrameWriter& JsonFrameWriter::Field(std::string_view key, std::string_view value) {
    Key(key);
    Text(value);
    return *this;
}

JsonFrameWriter& JsonFrameWriter::Field(std::string_view key, std::int64_t value) {
    Key(key);
    out.append(std::to_string(value));
    return *this;
}

JsonFrameWriter& JsonFrameWriter::Field(std::string_view key, bool value) {
    Key(key);
    out.append(value ? "true" : "false");
    return *this;
}

JsonFrameWriter& JsonFrameWriter::Field(std::string_view key, const Json& value) {
    Key(key);
    // The same dump settings as EncodeJsonFrame, which keep the text identical and replace invalid
    // UTF-8 instead of throwing.
    out.append(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    return *this;
}

std::string JsonFrameWriter::Finish() {
    const std::size_t size = out.size() - kFrameHeaderSize;
    if (size == 0 || size > kMaxApiFrameSize)
        throw std::length_error("frame payload of " + std::to_string(size) + " bytes is outside 1.." +
                                std::to_string(kMaxApiFrameSize));
    // Big-endian, as FrameDecoder reads it: a payload of 300 bytes gives 00 00 01 2C.
    for (std::size_t i = 0; i < kFrameHeaderSize; ++i)
        out[i] = static_cast<char>((size >> (8 * (kFrameHeaderSize - 1 - i))) & 0xFF);
    return std::move(out);
}

}  // namespace protocol
