/*
 * Sends each kind of Ludo packet through its writer and reader, then damages packets to see the
 * readers refuse them. A reader yields either the complete value or nothing, so one bad field
 * discards the whole packet. The numeric keys used for the damage belong to the packet layout and
 * must change together with the writers and readers.
 */
#include "games/ludo/wire/LudoWire.h"

#include <gtest/gtest.h>

#include <functional>

namespace LUDO::wire {
namespace {

// A game in progress with one seat already out. A's seeds cover both ends of the range, -1 for the
// yard and 56 for home. The damaged snapshots below start from this one, so it must itself be
// readable.
Snapshot Running() {
    return {"", "B", 7300, false, "", {4, 2}, {{"A", true, {-1, 0, 12, 56}}, {"B", true, {5, -1, -1, -1}}, {"C", false, {}}}};
}

TEST(LudoWire, PacketsReadBackAsWritten) {
    Snapshot won = Running();
    won.winner = "A";
    won.current = "";
    won.steps.clear();
    won.transactionId = "T-3";
    // The decided game and the default snapshot carry no steps, and that must read back as an
    // empty list, although a value missing after a slash is refused below.
    for (const Snapshot& s : {Running(), won, Snapshot{}}) EXPECT_EQ(ReadSnapshot(WriteSnapshot(s)), s);
    for (const RollRequest r : {RollRequest{true}, RollRequest{false}}) EXPECT_EQ(ReadRollRequest(WriteRollRequest(r)), r);
    EXPECT_EQ(ReadRoll(WriteRoll({"A", 6, 1})), (Roll{"A", 6, 1}));
    EXPECT_EQ(ReadMove(WriteMove({"B", 3, -1, 6})), (Move{"B", 3, -1, 6}));
    EXPECT_EQ(ReadRestingPlace(WriteRestingPlace({"B", 0, 56})), (RestingPlace{"B", 0, 56}));
    EXPECT_EQ(ReadPlayer(WritePlayer("C")), "C");
}

TEST(LudoWire, MalformedPacketsReadAsNothing) {
    using Change = std::function<void(protocol::PacketData&)>;
    // A key holding the wrong type counts as absent. Seat records start at key 100 in seat order,
    // so a fourth name has no record at 103, and the order A/C/B no longer matches the record of B
    // at 101. Position 57 is one past home.
    const std::pair<const char*, Change> snapshots[] = {
        {"no winner key", [](auto& d) { d.SetInt(1, 0); }},
        {"no turn time", [](auto& d) { d.SetString(3, "7300"); }},
        {"no roll flag", [](auto& d) { d.SetString(4, "1"); }},
        {"no seat order", [](auto& d) { d.SetInt(6, 0); }},
        {"an empty seat", [](auto& d) { d.SetString(6, "A//C"); }},
        {"a seat without its record", [](auto& d) { d.SetString(6, "A/B/C/D"); }},
        {"a record of another player", [](auto& d) { d.SetString(6, "A/C/B"); }},
        {"a value that is no number", [](auto& d) { d.SetString(7, "4/x"); }},
        {"an empty value", [](auto& d) { d.SetString(7, "4/"); }},
        {"a seed off the route", [](auto& d) { d.SetData(100, d.GetData(100)->SetInt(13, 57)); }},
        {"a seed missing", [](auto& d) { d.SetData(101, protocol::PacketData().SetString(1, "B").SetInt(2, 1)); }},
        {"no status", [](auto& d) { d.SetData(102, d.GetData(102)->SetString(2, "0")); }},
    };
    for (const auto& [name, change] : snapshots) {
        // A fresh packet for each change keeps the damage from adding up, so each case fails for
        // its own reason.
        protocol::PacketData data = WriteSnapshot(Running());
        change(data);
        EXPECT_FALSE(ReadSnapshot(data)) << name;
    }
    // This move is readable as it stands, and each case changes a copy in one field, just outside
    // its range: seeds end at 3, positions begin at -1 and steps at 1.
    const protocol::PacketData move = WriteMove({"B", 3, -1, 6});
    const std::pair<const char*, protocol::PacketData> moves[] = {
        {"seed 4", protocol::PacketData(move).SetInt(2, 4)},
        {"from below the yard", protocol::PacketData(move).SetInt(3, -2)},
        {"no steps", protocol::PacketData(move).SetInt(4, 0)},
        {"no player", protocol::PacketData(move).SetInt(1, 1)},
    };
    for (const auto& [name, data] : moves) EXPECT_FALSE(ReadMove(data)) << name;
    // The writer accepts faces outside 1 to 6; the check is made on reading.
    EXPECT_FALSE(ReadRoll(WriteRoll({"A", 7, 1})));
    EXPECT_FALSE(ReadRoll(WriteRoll({"A", 1, 0})));
    // A missing flag is not taken as false.
    EXPECT_FALSE(ReadRollRequest({}));
    EXPECT_FALSE(ReadRestingPlace(WriteRestingPlace({"A", -1, 0})));
    EXPECT_FALSE(ReadPlayer(protocol::PacketData().SetInt(1, 3)));
}

}  // namespace
}  // namespace LUDO::wire
