/*
 * Checks the length-prefixed framing and the JSON layer on top of it. Bytes go in through Feed in
 * pieces of any size, and Next gives one complete payload or none. None means either that more
 * bytes are needed or that the stream is broken, and Failed tells the two apart. A failure is
 * final for that decoder, in the framing as in the JSON layer.
 */
#include "protocol/Frame.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace protocol {
namespace {

// Writes the length as four bytes, high byte first: 300 gives 0, 0, 1, 44. Building it apart from
// the payload lets a test announce lengths that EncodeFrame refuses or that do not match what
// follows.
std::string Header(std::uint32_t size) {
    return {static_cast<char>(size >> 24), static_cast<char>((size >> 16) & 0xFF),
            static_cast<char>((size >> 8) & 0xFF), static_cast<char>(size & 0xFF)};
}

TEST(FrameDecoder, ReassemblesFramesFedByteByByte) {
    // A payload of 300 bytes needs two bytes of its length field, so a wrong byte order would
    // show.
    const std::string stream = EncodeFrame("hello") + EncodeFrame(std::string(300, 'x'));
    FrameDecoder decoder;
    std::vector<std::string> frames;
    for (char c : stream) {
        decoder.Feed(std::string_view(&c, 1));
        while (auto frame = decoder.Next()) frames.push_back(*frame);
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], "hello");
    EXPECT_EQ(frames[1], std::string(300, 'x'));
    EXPECT_EQ(decoder.Buffered(), 0u);
    EXPECT_FALSE(decoder.Failed());
}

TEST(FrameDecoder, YieldsEveryFrameOfOneBurstAndKeepsThePartialRest) {
    FrameDecoder decoder;
    const std::string third = EncodeFrame("third");
    // The third frame has 4 + 5 bytes. The first six are its header and "th", and "ird" follows in
    // the later Feed.
    decoder.Feed(EncodeFrame("a") + EncodeFrame("bb") + third.substr(0, 6));
    EXPECT_EQ(decoder.Next(), "a");
    EXPECT_EQ(decoder.Next(), "bb");
    EXPECT_EQ(decoder.Next(), std::nullopt);
    decoder.Feed(third.substr(6));
    EXPECT_EQ(decoder.Next(), "third");
}

TEST(FrameDecoder, BadLengthsAreFatal) {
    // The last value would wrap to 3 if the four header bytes were added to it in 32 bits.
    for (std::uint32_t size : {0u, kMaxApiFrameSize + 1, 0xFFFFFFFFu}) {
        FrameDecoder decoder;
        decoder.Feed(Header(size) + "abc");
        EXPECT_EQ(decoder.Next(), std::nullopt) << size;
        EXPECT_TRUE(decoder.Failed()) << size;
        // Nothing after a bad frame is ever read again.
        decoder.Feed(EncodeFrame("ok"));
        EXPECT_EQ(decoder.Next(), std::nullopt);
    }
}

TEST(FrameDecoder, AcceptsExactlyTheLimit) {
    FrameDecoder decoder(16);
    // The limit is given to both sides, since encoder and decoder each check against their own.
    decoder.Feed(EncodeFrame(std::string(16, 'q'), 16));
    EXPECT_EQ(decoder.Next(), std::string(16, 'q'));
    EXPECT_THROW(EncodeFrame(std::string(17, 'q'), 16), std::length_error);
    EXPECT_THROW(EncodeFrame(""), std::length_error);
}

TEST(FrameDecoder, HoldsWhatArrivedNotWhatWasAnnouncedAndGivesLargeBuffersBack) {
    FrameDecoder decoder;
    decoder.Feed(Header(kMaxApiFrameSize) + std::string(100, '{'));
    EXPECT_EQ(decoder.Next(), std::nullopt);
    // The header announces the largest frame but only 100 payload bytes came, so memory must grow
    // with the arrived bytes and not with the promise.
    EXPECT_LT(decoder.Held(), 1024u);
    decoder.Feed(std::string(kMaxApiFrameSize - 100, ' '));
    ASSERT_TRUE(decoder.Next());
    decoder.Feed(EncodeFrame("small"));
    EXPECT_EQ(decoder.Next(), "small");
    // One large frame must not keep its buffer for the rest of the decoder's life.
    EXPECT_LE(decoder.Held(), 64u * 1024);
}

TEST(JsonFrame, RoundTripKeepsKeyOrder) {
    Json message = Json::object();
    message["zeta"] = 1;
    message["alpha"] = "text ₦";
    message["nested"] = {{"b", true}, {"a", Json::array({1, 2.5, nullptr})}};
    JsonFrameDecoder decoder;
    decoder.Feed(EncodeJsonFrame(message));
    auto decoded = decoder.Next();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, message);
    // Insertion order survives the trip; sorted keys would put "alpha" first.
    EXPECT_EQ(decoded->begin().key(), "zeta");
}

TEST(JsonFrame, RefusesPayloadsThatAreNotAnObject) {
    const std::string deep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
    const struct {
        std::string payload;
        const char* why;
    } cases[] = {
        {"[1, 2]", "array"},
        {"42", "number"},
        {"{\"a\": 1", "truncated"},
        {"{\"a\": 1} x", "trailing text"},
        {"{\"a\": \"\xC3\x28\"}", "bad UTF-8"},
        {"{\"a\": \"\xED\xA0\x80\"}", "surrogate in UTF-8"},
        {"{\"a\": \"\\ud800\"}", "lone surrogate escape"},
        {"{\"a\": " + deep + "}", "too deep"},
        {"{\"a\": 1e999}", "number overflow"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(ParseJsonPayload(c.payload, &error), std::nullopt) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

TEST(JsonFrame, DepthCountsOnlyStructureOutsideTexts) {
    // The enclosing object takes one level, so this many arrays reach the limit exactly.
    const std::string atLimit = std::string(kMaxJsonDepth - 1, '[') + std::string(kMaxJsonDepth - 1, ']');
    EXPECT_TRUE(ParseJsonPayload("{\"a\": " + atLimit + "}"));
    // The escaped quote does not end the text. A depth count that took it for the end would
    // misread what follows.
    EXPECT_TRUE(ParseJsonPayload("{\"a\": \"" + std::string(100, '[') + "\\\"\"}"));
}

// An object of n members "k0": [0, 0], "k1": [0, 0], ...: the commas inside the arrays and texts
// are not members.
std::string ObjectOfMembers(std::size_t n) {
    std::string text = "{";
    // For n = 2 this gives {"k0,": [0, 0], "k1,": [0, 0]}.
    for (std::size_t i = 0; i < n; ++i) text += (i ? ", \"k" : "\"k") + std::to_string(i) + ",\": [0, 0]";
    return text + "}";
}

TEST(JsonFrame, ObjectMembersAreBounded) {
    EXPECT_TRUE(ParseJsonPayload(ObjectOfMembers(kMaxJsonObjectMembers)));
    // The bound holds for each object by itself: a full inner object does not use up the outer
    // one's allowance.
    EXPECT_TRUE(ParseJsonPayload("{\"a\": " + ObjectOfMembers(kMaxJsonObjectMembers) + ", \"b\": 1}"));
    std::string error;
    EXPECT_EQ(ParseJsonPayload(ObjectOfMembers(kMaxJsonObjectMembers + 1), &error), std::nullopt);
    EXPECT_NE(error.find("members"), std::string::npos);
    EXPECT_EQ(ParseJsonPayload("{\"a\": " + ObjectOfMembers(kMaxJsonObjectMembers + 1) + "}"), std::nullopt);
    // Long arrays are not objects: their entries cost the parser nothing per key.
    std::string list = "{\"a\": [0";
    for (std::size_t i = 0; i < 2 * kMaxJsonObjectMembers; ++i) list += ", 0";
    EXPECT_TRUE(ParseJsonPayload(list + "]}"));
}

TEST(JsonFrame, MalformedFrameFailsTheDecoder) {
    JsonFrameDecoder decoder;
    // The first frame is well framed and fails only as JSON, yet the valid one behind it is not
    // given out either.
    decoder.Feed(EncodeFrame("not json") + EncodeJsonFrame(Json{{"a", 1}}));
    EXPECT_EQ(decoder.Next(), std::nullopt);
    EXPECT_TRUE(decoder.Failed());
    EXPECT_EQ(decoder.Next(), std::nullopt);
}

}  // namespace
}  // namespace protocol
