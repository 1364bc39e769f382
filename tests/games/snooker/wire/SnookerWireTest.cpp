/*
 * Checks the conversion between the game's messages and PacketData in both directions. The first
 * test writes each message and reads it back, expecting equality; the last starts from valid
 * packets or builds small ones, breaks one thing and expects the reader to return nothing. Rack
 * and JudgedShot supply the filled values both tests share. Numeric keys used directly here, such
 * as 98 for the snapshot count, fix the wire layout, so changing a key in the writer and reader
 * together still fails.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "games/snooker/wire/SnookerWire.h"

namespace SNOOKER::wire {
namespace {

using protocol::PacketData;

std::array<Vector3, kBallCount> Rack() {
    std::array<Vector3, kBallCount> balls{};
    // Each ball gets its own x, from 0 to 7.5, so a dropped or swapped ball breaks the equality
    // check.
    for (std::size_t b = 0; b < balls.size(); ++b) balls[b] = {0.5f * static_cast<float>(b), -0.69f, -0.24f};
    return balls;
}

Table JudgedShot() {
    Table table;
    table.balls = Rack();
    // Deliberately unsorted: the list must come back in the order it was written.
    table.potedBalls = {3, 11, 8};
    table.playerToShoot = "";
    table.cueInHand = true;
    table.ballsStriked = true;
    table.solidsOwner = "p2";
    table.winner = "p1";
    table.shooter = "p1";
    table.potted = {11, 8};
    table.faultMessage = "You poted cue ball";
    table.steps = 812;
    return table;
}

TEST(SnookerWire, EveryPacketReadsBackAsWritten) {
    Snapshot snapshot;
    for (int b = 0; b < kBallCount; ++b)
        snapshot.balls.push_back({{1.0f * b, 2, -0.24f}, {0.1f, -0.2f, 0}, {3, 4, 5.5f}});
    snapshot.moving = false;
    EXPECT_EQ(ReadSnapshot(WriteSnapshot(snapshot)), snapshot);
    // The count is of vectors, not balls: 16 balls with three vectors each give 48.
    EXPECT_EQ(WriteSnapshot(snapshot).GetInt(98), 48);
    // No balls at all is a valid snapshot, with a count of zero.
    EXPECT_EQ(ReadSnapshot(WriteSnapshot({})), Snapshot{});

    const CuePose pose{{0, 0, 0.7f, 0.71f}, {-2.9f, -0.69f, -0.3f}};
    EXPECT_EQ(ReadCuePose(WriteCuePose(pose)), pose);
    const ShotImpulse shot{{2.05f, 0, 0}, {-2.9f, -0.7f, -0.26f}};
    EXPECT_EQ(ReadShotImpulse(WriteShotImpulse(shot)), shot);
    for (int pocket = 1; pocket <= kPocketCount; ++pocket) EXPECT_EQ(ReadCalledPocket(WriteCalledPocket(pocket)), pocket);
    // Pockets are numbered from 1 but sent from 0, so pocket 1 travels as 0 and index 6 is refused
    // below.
    EXPECT_EQ(WriteCalledPocket(1).GetInt(1), 0);
    EXPECT_EQ(ReadFlag(WriteFlag(true)), true);
    EXPECT_EQ(ReadFlag(WriteFlag(false)), false);
    EXPECT_EQ(ReadText(WriteText("ran out of time")), "ran out of time");
    EXPECT_EQ(ReadNumber(WriteNumber(179)), 179);

    EXPECT_EQ(ReadTable(WriteTable(JudgedShot())), JudgedShot());
    // A refusal leaves the judged fields at their defaults, and those must survive the trip as
    // well.
    Table refusal;
    refusal.playerToShoot = "p2";
    refusal.refused = "not your turn";
    EXPECT_EQ(ReadTable(WriteTable(refusal)), refusal);
    const Start start{"p2", Rack()};
    EXPECT_EQ(ReadStart(WriteStart(start)), start);
    const StateReply reply{"p1", "tx-9", {"p1", "p2"}};
    EXPECT_EQ(ReadState(WriteState(reply)), reply);
    // Empty IDs and an empty player list are valid values; the malformed cases show that a missing
    // ID field is not.
    EXPECT_EQ(ReadState(WriteState({})), (StateReply{"", "", {}}));
}

TEST(SnookerWire, AFlagIsTrueOnlyForOne) {
    // Other integers read as a plain false, unlike text under the same key, which the malformed
    // cases expect to read as nothing.
    for (std::int32_t value : {2, -1, 0}) EXPECT_EQ(ReadFlag(PacketData().SetInt(1, value)), false) << value;
}

TEST(SnookerWire, MalformedPacketsReadAsNone) {
    const PacketData table = WriteTable(JudgedShot());
    // Works on a copy, replacing the nested rack with one that holds a single vector.
    PacketData shortRack = table;
    shortRack.SetData(2, PacketData().SetVector3(1, {}));
    // One ball, so a true count of 3. The cases below change only the count: 4 is no multiple of
    // three, 51 would be 17 balls, -3 divides evenly but is negative, and 6 promises a second ball
    // whose vectors are absent.
    PacketData snapshot = WriteSnapshot({{{{1, 2, 3}, {}, {}}}, true});
    struct Case {
        const char* name;
        std::function<bool()> none;
    };
    // Each check returns true when the reader refuses the packet. The edits go to copies, so one
    // case cannot spoil the next, and the captured packets are locals, so the checks must run
    // before this test ends.
    const std::vector<Case> cases = {
        {"snapshot count not 3 per ball", [&] { return !ReadSnapshot(PacketData(snapshot).SetInt(98, 4)); }},
        {"snapshot count beyond 16 balls", [&] { return !ReadSnapshot(PacketData(snapshot).SetInt(98, 51)); }},
        {"snapshot negative count", [&] { return !ReadSnapshot(PacketData(snapshot).SetInt(98, -3)); }},
        {"snapshot vector missing", [&] { return !ReadSnapshot(PacketData(snapshot).SetInt(98, 6)); }},
        {"snapshot without its flag", [&] { PacketData d = snapshot; d.Remove(99); return !ReadSnapshot(d); }},
        {"cue pose rotation as a 3-vector", [] { return !ReadCuePose(PacketData().SetVector3(1, {}).SetVector3(2, {})); }},
        {"impulse without its point", [] { return !ReadShotImpulse(PacketData().SetVector3(1, {1, 0, 0})); }},
        {"pocket index 6", [] { return !ReadCalledPocket(PacketData().SetInt(1, 6)); }},
        {"pocket index -1", [] { return !ReadCalledPocket(PacketData().SetInt(1, -1)); }},
        {"pocket as text", [] { return !ReadCalledPocket(PacketData().SetString(1, "2")); }},
        {"flag as text", [] { return !ReadFlag(PacketData().SetString(1, "1")); }},
        {"fault text as a number", [] { return !ReadText(PacketData().SetInt(1, 1)); }},
        {"table with a short rack", [&] { return !ReadTable(shortRack); }},
        {"table potting the cue ball", [&] { return !ReadTable(PacketData(table).SetString(3, "0/4")); }},
        {"table potting ball 16", [&] { return !ReadTable(PacketData(table).SetString(10, "16")); }},
        {"table with a word for a ball", [&] { return !ReadTable(PacketData(table).SetString(10, "3/x")); }},
        {"table with negative steps", [&] { return !ReadTable(PacketData(table).SetInt(11, -1)); }},
        {"table without its winner", [&] { PacketData d = table; d.Remove(9); return !ReadTable(d); }},
        {"start without a breaker", [] { return !ReadStart(WriteStart({"", Rack()})); }},
        {"state without its IDs", [] { return !ReadState(PacketData().SetString(1, "").SetString(4, "")); }},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, each reported by
    // name.
    for (const Case& c : cases) EXPECT_TRUE(c.none()) << c.name;
}

}  // namespace
}  // namespace SNOOKER::wire
