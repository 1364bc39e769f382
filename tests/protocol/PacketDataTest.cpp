/*
 * Checks the binary form of keyed, typed records that can hold further records. A record is an
 * entry count followed by key, type and value for each entry, with keys in ascending order. Most
 * tests encode a record and decode it again, while the refusal tests feed bytes built by hand,
 * since the encoder does not produce them. The limits on depth, entries and size are tried at or
 * just past their edge.
 */
#include "protocol/PacketData.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace protocol {
namespace {

// Holds each value type once or more, together with the edge cases: the smallest int, an empty
// record, an empty text, a key that needs two varint bytes and the largest 32-bit key.
PacketData Sample() {
    PacketData inner;
    inner.SetString(1, "player-7").SetInt(2, 4);
    PacketData data;
    data.SetString(1, "1-14/5-20 ₦")
        .SetInt(2, std::numeric_limits<std::int32_t>::min())
        .SetFloat(3, -0.25f)
        .SetVector3(4, {1.5f, -2, 3})
        .SetVector4(5, {0, 1, 2, 3})
        .SetData(6, inner)
        .SetData(300, PacketData{})
        .SetString(0xFFFFFFFFu, "");
    return data;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    // The cast lets callers write byte values above 127 as plain ints.
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

TEST(PacketData, RoundTripsEveryType) {
    const PacketData data = Sample();
    auto decoded = DecodePacketData(EncodePacketData(data));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, data);
    EXPECT_EQ(decoded->GetData(6)->GetString(1), "player-7");
    EXPECT_EQ(decoded->GetVector3(4), (Vector3{1.5f, -2, 3}));
    EXPECT_TRUE(decoded->GetData(300)->Empty());
    EXPECT_EQ(decoded->Keys(), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 300, 0xFFFFFFFFu}));
}

TEST(PacketData, EncodesTheDocumentedBytes) {
    PacketData data;
    // The keys are set as 300, 1, 2 but must be written in ascending order. Key 300 is 0x12C: its
    // low seven bits, 0x2C, go first with the continuation bit set as 0xAC, and the remaining 2
    // follows.
    data.SetInt(300, -2).SetString(1, "hi").SetData(2, PacketData{}.SetFloat(3, 1.0f));
    EXPECT_EQ(EncodePacketData(data),
              Bytes({3,                                  // three entries
                     1, 1, 2, 'h', 'i',                  // key 1, text of 2 bytes
                     2, 6, 1, 3, 3, 0x3F, 0x80, 0, 0,    // key 2, record {f3 1.0}
                     0xAC, 0x02, 2, 0xFF, 0xFF, 0xFF, 0xFE}));  // key 300 (varint), int -2
    EXPECT_EQ(EncodePacketData(PacketData{}), Bytes({0}));
}

TEST(PacketData, GettersOfAnotherTypeGiveNone) {
    const PacketData data = Sample();
    // Asking for the wrong type gives none, just like a missing key; TypeOf tells the two apart.
    EXPECT_EQ(data.GetInt(1), std::nullopt);
    EXPECT_EQ(data.GetString(2), std::nullopt);
    EXPECT_EQ(data.GetData(5), std::nullopt);
    EXPECT_EQ(data.GetFloat(99), std::nullopt);
    EXPECT_EQ(data.TypeOf(6), PacketData::Type::kData);
    EXPECT_EQ(data.TypeOf(99), std::nullopt);
    // The length counts bytes, and the currency sign takes three of the 23.
    EXPECT_EQ(data.ToString().substr(0, 23), "{s1 1-14/5-20 ₦, i2 -");
}

TEST(PacketData, EveryTruncationIsRefused) {
    const std::string encoded = EncodePacketData(Sample());
    // Every proper prefix is tried, the empty one included, so a cut inside any field must be
    // noticed.
    for (std::size_t size = 0; size < encoded.size(); ++size) {
        EXPECT_EQ(DecodePacketData(encoded.substr(0, size)), std::nullopt) << size;
    }
    EXPECT_EQ(DecodePacketData(encoded + '\0'), std::nullopt) << "trailing byte";
}

TEST(PacketData, RefusesMalformedRecords) {
    // Each varint has one accepted spelling: 0x81 0x00 is 1 in two bytes and is refused. In the
    // key above 32 bits, the fifth byte 0x1F sets bit 32. A count or length of 0xFFFFFFFF must be
    // refused because the data behind it is far shorter.
    const struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        {Bytes({1, 1, 9, 0}), "unknown type"},
        {Bytes({1, 1, 0, 0}), "type zero"},
        {Bytes({2, 5, 2, 0, 0, 0, 1, 5, 2, 0, 0, 0, 2}), "duplicate key"},
        {Bytes({2, 5, 2, 0, 0, 0, 1, 4, 2, 0, 0, 0, 2}), "descending keys"},
        {Bytes({1, 1, 1, 2, 0xC3, 0x28}), "bad UTF-8"},
        {Bytes({1, 1, 1, 1, 0x80}), "lone continuation byte"},
        {Bytes({1, 0x81, 0x00, 2, 0, 0, 0, 1}), "overlong key varint"},
        {Bytes({1, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F, 2, 0, 0, 0, 1}), "key above 32 bits"},
        {Bytes({1, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 2, 0, 0, 0, 1}), "six-byte varint"},
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), "count larger than the data"},
        {Bytes({1, 1, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'a'}), "text length beyond the data"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(DecodePacketData(c.bytes, &error), std::nullopt) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

PacketData Nested(int depth) {
    PacketData data;
    data.SetInt(1, depth);
    // Each pass wraps the record so far in a new one, so Nested(2) is an int inside two outer
    // records.
    for (int i = 0; i < depth; ++i) data = PacketData{}.SetData(1, data);
    return data;
}

TEST(PacketData, NestingIsBoundedBothWays) {
    EXPECT_TRUE(DecodePacketData(EncodePacketData(Nested(kMaxPacketDepth))));
    EXPECT_THROW(EncodePacketData(Nested(kMaxPacketDepth + 1)), std::length_error);

    // Hand-built: one level deeper than allowed, each level {d1 ...}.
    std::string deep;
    // The three bytes are one entry, key 1, type 6 for a record. The loop runs one time more than
    // the limit, and the final 0 is the empty innermost record.
    for (int i = 0; i <= kMaxPacketDepth; ++i) deep += Bytes({1, 1, 6});
    deep += Bytes({0});
    std::string error;
    EXPECT_EQ(DecodePacketData(deep, &error), std::nullopt);
    EXPECT_EQ(error, "nested deeper than the limit");
}

TEST(PacketData, EntryAndSizeLimits) {
    PacketData many;
    // Starting at key 0 and including the limit gives one entry too many; removing key 0 brings
    // the count to exactly the limit.
    for (std::uint32_t key = 0; key <= kMaxPacketEntries; ++key) many.SetInt(key, 1);
    EXPECT_THROW(EncodePacketData(many), std::length_error);
    many.Remove(0);
    EXPECT_TRUE(DecodePacketData(EncodePacketData(many)));

    // The text alone has the full permitted size, so the bytes for count, key, type and length
    // push it over.
    EXPECT_THROW(EncodePacketData(PacketData{}.SetString(1, std::string(kMaxPacketDataSize, 'x'))),
                 std::length_error);
    std::string error;
    EXPECT_EQ(DecodePacketData(std::string(kMaxPacketDataSize + 1, '\0'), &error), std::nullopt);
}

}  // namespace
}  // namespace protocol
