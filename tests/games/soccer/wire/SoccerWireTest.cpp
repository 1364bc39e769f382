/*
 * Checks the soccer packets from both sides: what a writer produces must be read back as the same
 * value, and a damaged packet must be refused rather than half read. The round trips come first
 * and also pin some of the keys under which values travel. The second test then takes valid
 * packets, changes one thing in a copy and expects the reader to give nothing. No state is shared,
 * as each test builds its own packets.
 */
#include "games/soccer/wire/SoccerWire.h"

#include <gtest/gtest.h>

#include <limits>

namespace SOCCER::wire {
namespace {

using protocol::PacketData;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Nine vectors with x = i, y = -i/2 and a fixed z, so a shifted or swapped entry would show. The
// values are exact in binary floating point, which lets the tests compare with plain equality.
Snapshot ShootOutSnapshot(bool isMove, bool isRealTime) {
    Snapshot s{{}, isMove, isRealTime};
    for (int i = 0; i < 9; ++i) s.vectors.push_back({static_cast<float>(i), -0.5f * i, 0.25f});
    return s;
}

TEST(SoccerWire, PacketsReadBackAsWritten) {
    for (const Snapshot& s : {ShootOutSnapshot(true, true), ShootOutSnapshot(false, false)})
        EXPECT_EQ(ReadSnapshot(WriteSnapshot(s)), s);
    const PacketData snapshot = WriteSnapshot(ShootOutSnapshot(true, true));
    // Key 97 carries the number of vectors and the vectors themselves start at key 1, so the last
    // one, i = 8, lies under key 9 as {8, -4, 0.25}.
    EXPECT_EQ(snapshot.GetInt(97), 9);
    EXPECT_EQ(snapshot.GetVector3(9), (protocol::Vector3{8, -4, 0.25f}));
    EXPECT_EQ(ReadKeeperPos(WriteKeeperPos(-9.5f)), -9.5f);
    EXPECT_EQ(ReadWinnerClaim(WriteWinnerClaim("P-1")), "P-1");
    EXPECT_EQ(ReadAim(WriteAim({5, {1, 2, -0.5f}})), (Aim{5, {1, 2, -0.5f}}));
    EXPECT_EQ(ReadFormation(WriteFormation(GAME_FORMATION::FORMATION_11111)), GAME_FORMATION::FORMATION_11111);
    EXPECT_EQ(ReadReady(WriteReady(GAME_FORMATION::FORMATION_131)), GAME_FORMATION::FORMATION_131);
    // The flag written and the answer read are opposites: false tells the receiver to play. An
    // empty packet does not hand over the turn.
    EXPECT_TRUE(ReceiverPlays(WriteNextTurn(false)));
    EXPECT_FALSE(ReceiverPlays(WriteNextTurn(true)));
    EXPECT_FALSE(ReceiverPlays({}));
    const std::vector<PlayerFormation> start{{"B", GAME_FORMATION::FORMATION_14}, {"A", GAME_FORMATION::FORMATION_122}};
    EXPECT_EQ(ReadStart(WriteStart(start)), start);
    for (const Status& s : {Status{"A", "T-9", {"A", "B"}}, Status{"", "", {}}}) EXPECT_EQ(ReadStatus(WriteStatus(s)), s);
    EXPECT_EQ(WriteStatus({"", "", {"A", "B"}}).GetString(10), "A/B");
}

TEST(SoccerWire, MalformedPacketsReadAsNothing) {
    const PacketData snapshot = WriteSnapshot(ShootOutSnapshot(true, true));
    // Each entry is a changed copy, so the valid snapshot stays intact and a refusal can only come
    // from that one change.
    const PacketData badSnapshots[] = {
        PacketData(snapshot).SetInt(97, 10),               // more vectors named than carried
        PacketData(snapshot).SetInt(97, 8),                // not whole bodies
        PacketData(snapshot).SetInt(97, 0),
        PacketData(snapshot).SetInt(97, 36),               // more bodies than the pitch holds
        PacketData(snapshot).SetInt(98, 2),
        PacketData(snapshot).SetFloat(99, 1),
        PacketData(snapshot).SetVector3(4, {kNaN, 0, 0}),
        PacketData(snapshot).SetVector3(1, {0, kInf, 0}),
        PacketData(snapshot).SetInt(5, 1),
    };
    for (const PacketData& bad : badSnapshots) EXPECT_FALSE(ReadSnapshot(bad)) << bad.ToString();

    const PacketData aim = WriteAim({1, {0, 0, -0.5f}});
    // The int under key 2 is refused at 0 and at 6, while an aim of 5 is read back in the test
    // above.
    for (const PacketData& bad : {PacketData(aim).SetInt(2, 0), PacketData(aim).SetInt(2, 6), PacketData(aim).SetFloat(3, kNaN),
                                  PacketData(aim).SetFloat(5, kInf), PacketData(aim).SetString(4, "1")})
        EXPECT_FALSE(ReadAim(bad)) << bad.ToString();

    // The writer lets NaN through, so it is the reader that must refuse it. The next line shows
    // that an int is not taken for the float.
    EXPECT_FALSE(ReadKeeperPos(WriteKeeperPos(kNaN)));
    EXPECT_FALSE(ReadKeeperPos(PacketData().SetInt(1, 0)));
    EXPECT_FALSE(ReadWinnerClaim({}));
    // Only the five kick-off formations travel; the penalty places are set on the pitch.
    for (int value : {-1, 5, 6, 99}) {
        // The formation lies under key 2 here but under key 1 in the ready packet. The values -1
        // and 5 sit just outside the accepted range.
        EXPECT_FALSE(ReadFormation(PacketData().SetInt(2, value))) << value;
        EXPECT_FALSE(ReadReady(PacketData().SetInt(1, value))) << value;
    }
    const PacketData start = WriteStart({{"A", GAME_FORMATION::FORMATION_14}, {"B", GAME_FORMATION::FORMATION_122}});
    PacketData oneRecord = start;
    oneRecord.Remove(2);
    for (const PacketData& bad : {oneRecord, PacketData(start).SetData(1, PacketData().SetString(1, "A")),
                                  PacketData(start).SetData(2, PacketData().SetString(1, "B").SetInt(2, 6))})
        EXPECT_FALSE(ReadStart(bad)) << bad.ToString();
    // A missing field is not an empty one: a status full of empty texts is read back above, but
    // one with only its first text is refused.
    EXPECT_FALSE(ReadStatus(PacketData().SetString(1, "A")));
}

}  // namespace
}  // namespace SOCCER::wire
