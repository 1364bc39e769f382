/*
 * Checks the realtime messages, each a type byte followed by its own fields, both bare and inside
 * length-prefixed frames. A payload must be used up exactly: missing bytes and trailing bytes are
 * refused alike. The encoder throws on values beyond the limits, so an oversized message fails at
 * the sender and not at the receiver.
 */
#include "protocol/Realtime.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "protocol/Frame.h"

namespace protocol {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

TEST(Realtime, EveryFrameRoundTripsThroughTheFraming) {
    PacketData chat;
    chat.SetString(1, "<sprite=3>");
    // The sends cover no target, the server alone and several peers, with 300 needing two varint
    // bytes. The second refusal shows that an empty reason is allowed.
    const RtFrame frames[] = {
        RtHello{"token-abc"},
        RtWelcome{3},
        RtPeerConnected{200},
        RtPeerDisconnected{0},
        RtSend{101, true, {kServerPeerId}, PacketData{}},
        RtSend{1, false, {}, chat},
        RtSend{50, true, {1, 2, 300}, PacketData{}.SetData(1, chat)},
        RtDeliver{-7, 4, chat},
        RtRefused{"unknown token"},
        RtRefused{""},
    };
    std::string stream;
    for (const RtFrame& frame : frames) stream += EncodeRtFrame(frame);
    // Uses the realtime size limit in place of the decoder's default. The whole stream is fed at
    // once, so the frames must come out in the order they were written.
    FrameDecoder decoder(kMaxRealtimeFrameSize);
    decoder.Feed(stream);
    for (const RtFrame& frame : frames) {
        auto payload = decoder.Next();
        ASSERT_TRUE(payload);
        std::string error;
        auto decoded = DecodeRtPayload(*payload, &error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(*decoded, frame) << frame.index();
    }
}

TEST(Realtime, SendFrameHasTheDocumentedLayout) {
    // After type 5 come 101 in four bytes, 1 for true, the target count 2 and the targets. Target
    // 130 is 0x82 0x01, that is 2 + 128, and the packet record ends the payload.
    const RtSend send{101, true, {0, 130}, PacketData{}.SetFloat(1, 0.0f)};
    EXPECT_EQ(EncodeRtPayload(send),
              Bytes({5, 0, 0, 0, 101, 1, 2, 0, 0x82, 0x01, 1, 1, 3, 0, 0, 0, 0}));
    EXPECT_EQ(EncodeRtPayload(RtDeliver{1, 2, PacketData{}}), Bytes({6, 0, 0, 0, 1, 2, 0}));
    // The token has no length of its own; it runs to the end of the payload.
    EXPECT_EQ(EncodeRtPayload(RtHello{"ab"}), Bytes({1, 'a', 'b'}));
}

TEST(Realtime, RefusesMalformedPayloads) {
    // The bytes 0x81 0x01 announce 129 targets. In the truncated case two are announced and one
    // follows.
    const struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        {"", "empty"},
        {Bytes({9}), "unknown type"},
        {Bytes({1}), "empty token"},
        {Bytes({1}) + std::string(kMaxAccessTokenSize + 1, 't'), "token too long"},
        {Bytes({2}), "welcome without peer"},
        {Bytes({2, 1, 0}), "welcome with trailing byte"},
        {Bytes({5, 0, 0, 0, 1, 3, 0, 0}), "unknown delivery flag"},
        {Bytes({5, 0, 0, 0, 1, 1, 0x81, 0x01}), "too many targets"},
        {Bytes({5, 0, 0, 0, 1, 1, 2, 0}), "truncated targets"},
        {Bytes({5, 0, 0, 0, 1, 1, 0}), "send without packet data"},
        {Bytes({5, 0, 0, 0, 1, 1, 0, 0, 0}), "send with trailing byte"},
        {Bytes({6, 0, 0}), "truncated deliver"},
        {Bytes({6, 0, 0, 0, 1, 2, 1, 1, 1, 1, 0xFF}), "deliver with bad UTF-8"},
        {Bytes({7, 0xC3}), "refusal with bad UTF-8"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(DecodeRtPayload(c.bytes, &error), std::nullopt) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

TEST(Realtime, EncoderRefusesWhatTheDecoderWould) {
    RtSend send;
    send.targets.assign(kMaxTargets + 1, 1);
    EXPECT_THROW(EncodeRtPayload(send), std::length_error);
    // An empty token is refused here, although an empty refusal reason is not.
    EXPECT_THROW(EncodeRtPayload(RtHello{""}), std::length_error);
    EXPECT_THROW(EncodeRtPayload(RtRefused{std::string(kMaxRefusalSize + 1, 'r')}),
                 std::length_error);
    // Exactly the limit must still encode and decode.
    send.targets.assign(kMaxTargets, 1);
    EXPECT_TRUE(DecodeRtPayload(EncodeRtPayload(send)));
}

}  // namespace
}  // namespace protocol
