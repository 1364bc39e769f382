/*
 * Compares the streaming JSON writer with the general encoder byte for byte, then checks the size
 * limit. The same members must be given to both in the same order, because order is part of the
 * bytes.
 */
#include "protocol/JsonWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "protocol/Frame.h"

namespace protocol {
namespace {

// The writer must produce the general encoder's bytes: the app cannot tell which one answered.
TEST(JsonFrameWriter, WritesTheSameFrameAsTheGeneralEncoder) {
    // The text with a nul is given its length of 12, or it would end at the nul.
    const std::string texts[] = {
        "",
        "plain",
        "quote \" and backslash \\",
        std::string("controls \b\f\n\r\t \x01\x1f end"),
        std::string("nul \0 inside", 12),
        "delete \x7f stays",
        "naira \xE2\x82\xA6 and \xF0\x9F\x8E\xB2",
        "broken \xC3 utf-8 \xFF",
        "</script>",
    };
    for (const std::string& text : texts) {
        JsonFrameWriter out;
        // This number is -(2^53 + 1), which a double cannot hold, so it must be written as an
        // integer.
        out.BeginObject().Field("text", text).Field("n", std::int64_t{-9007199254740993}).Field("yes", true).Field("no", false);
        out.BeginObject("inner").Field("count", 0).BeginObject("empty").EndObject().EndObject();
        out.Field("built", Json{{"list", {1, 2}}, {"text", text}});
        out.EndObject();
        Json same{{"text", text}, {"n", -9007199254740993}, {"yes", true}, {"no", false},
                  {"inner", {{"count", 0}, {"empty", Json::object()}}}, {"built", {{"list", {1, 2}}, {"text", text}}}};
        EXPECT_EQ(out.Finish(), EncodeJsonFrame(same)) << text;
    }
}

TEST(JsonFrameWriter, RefusesAFrameAboveTheLimit) {
    JsonFrameWriter out;
    // The text alone fills the limit, so key and braces exceed it; Finish throws.
    out.BeginObject().Field("big", std::string(kMaxApiFrameSize, 'x')).EndObject();
    EXPECT_THROW(out.Finish(), std::length_error);
}

}  // namespace
}  // namespace protocol
