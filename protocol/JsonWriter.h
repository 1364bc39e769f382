#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/Json.h"

namespace protocol {

// Writes one API-channel frame's JSON straight into its bytes, header included, for replies
// sent often enough that building a Json value first would cost more than the reply itself.
// The text is the same as EncodeJsonFrame's for the same keys and values. Keys are the
// caller's constants; values are escaped.
class JsonFrameWriter {
public:
    JsonFrameWriter();

    JsonFrameWriter& BeginObject(std::string_view key = {});
    JsonFrameWriter& EndObject();
    JsonFrameWriter& Field(std::string_view key, std::string_view value);
    JsonFrameWriter& Field(std::string_view key, const std::string& value) { return Field(key, std::string_view(value)); }
    JsonFrameWriter& Field(std::string_view key, const char* value) { return Field(key, std::string_view(value)); }
    JsonFrameWriter& Field(std::string_view key, std::int64_t value);
    JsonFrameWriter& Field(std::string_view key, int value) { return Field(key, static_cast<std::int64_t>(value)); }
    JsonFrameWriter& Field(std::string_view key, bool value);
    // An already built value, for the parts of a reply that are not on the hot path.
    JsonFrameWriter& Field(std::string_view key, const Json& value);

    // The whole frame; the writer is spent. Throws std::length_error above the frame limit.
    std::string Finish();

private:
    void Key(std::string_view key);
    void Text(std::string_view text);

    std::string out;
    bool first = true;
};

}  // namespace protocol
