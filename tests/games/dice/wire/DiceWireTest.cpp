/*
 * Checks the dice packets in both directions: what is written must read back equal, and a packet
 * with one spoilt field must read as nothing. The last test builds a state reply by hand to show
 * the looser rule for its lists, where a bad entry is dropped and the rest still read.
 */
#include "games/dice/wire/DiceWire.h"

#include <gtest/gtest.h>

namespace DICE::wire {
namespace {

TEST(DiceWire, PacketsReadBackAsWritten) {
    EXPECT_EQ(ReadRoll(WriteRoll({"A", {6, 2}})), (Roll{"A", {6, 2}}));
    // The second result has an empty name between two places, which must survive the trip because
    // a place is known by its position.
    const RoundResult results[] = {{11, {"A", "C"}, {}, 3, ""}, {9, {"B"}, {"B", "", "A"}, 7, "T-1"}};
    for (const RoundResult& r : results) EXPECT_EQ(ReadRoundResult(WriteRoundResult(r)), r);
    const StateReply replies[] = {{12500, true, {{"A", 7}, {"B", 0}}, {"B"}}, {0, false, {}, {}}};
    for (const StateReply& r : replies) EXPECT_EQ(ReadState(WriteState(r)), r);
}

TEST(DiceWire, MalformedPacketsReadAsNothing) {
    const protocol::PacketData roll = WriteRoll({"A", {6, 2}});
    // Each variant spoils one key of a fresh copy; the values 7 and 0 lie just outside a die's 1
    // to 6.
    for (const protocol::PacketData& bad : {protocol::PacketData(roll).SetInt(3, 9), protocol::PacketData(roll).SetInt(4, 7),
                                            protocol::PacketData(roll).SetInt(5, 0), protocol::PacketData(roll).SetInt(2, 1)})
        EXPECT_FALSE(ReadRoll(bad));
    const protocol::PacketData result = WriteRoundResult({9, {"B"}, {"B"}, 2, ""});
    for (std::uint32_t key : {1u, 2u, 3u, 4u, 5u}) {
        // Copying inside the loop keeps the damage to one key, so a failure names the field whose
        // loss went unnoticed.
        protocol::PacketData bad = result;
        bad.SetData(key, {});
        EXPECT_FALSE(ReadRoundResult(bad)) << key;
    }
    const protocol::PacketData state = WriteState({100, true, {{"A", 7}}, {}});
    for (std::uint32_t key : {1u, 2u, 3u, 4u, 5u}) {
        protocol::PacketData bad = state;
        bad.SetData(key, {});
        EXPECT_FALSE(ReadState(bad)) << key;
    }
}

TEST(DiceWire, AStateReplySkipsOnlyTheEntriesThatDoNotRead) {
    // Names and scores pair up by position: A takes 4 and D takes 6, while the empty name, C with
    // "x" and E with no score are dropped.
    const auto reply = ReadState(protocol::PacketData()
                                     .SetFloat(1, 0)
                                     .SetInt(2, 1)
                                     .SetString(3, "A//C/D/E")
                                     .SetString(4, "4/5/x/6")
                                     .SetString(5, "/C"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->scores, (std::vector<PlayerScore>{{"A", 4}, {"D", 6}}));
    EXPECT_EQ(reply->placed, (std::vector<std::string>{"", "C"}));
    // The tied group drops empty parts; the places keep their positions.
    const auto result = ReadRoundResult(WriteRoundResult({5, {"", "B"}, {"", "B"}, 1, ""}));
    EXPECT_EQ(result->tied, std::vector<std::string>{"B"});
    EXPECT_EQ(result->placed, (std::vector<std::string>{"", "B"}));
}

}  // namespace
}  // namespace DICE::wire
