/*
 * Checks the Whot packet format in both directions and the card movements derived from two table
 * states. Tables are built by hand and moved on with the rule functions PlayCard, PlaySymbol,
 * PickCard and DisconnectPlayer, so the packets carry states that real moves lead to. A written
 * reply or intent has to read back equal, while a valid packet with one entry spoiled has to read
 * as nothing. The flight test compares a table before and after a move and expects the movements
 * in play order.
 */
#include "games/whot/wire/Whot_Wire.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/games/whot/rules/Whot_TestTables.h"

namespace Whot_Game::wire {
namespace {

using namespace Whot_Game::testing;
using Kind = Whot_Flight::Kind;

// Picks index 0 whatever the size, so disconnecting a player gives the same table on every run.
const Whot_RandomIndex kFirst = [](std::size_t) { return std::size_t{0}; };

// A reply as the server sends it: a seat that is out carries no hand.
StateReply Reply(Whot_TableState table, std::vector<std::string> ids, std::string winner = "") {
    // The table came in by value, so emptying hands here leaves the caller's copy as it was.
    for (Whot_SeatState& seat : table.seats)
        if (!seat.isActive) seat.playerCardList.clear();
    return {std::move(ids), std::move(table), std::move(winner), 4200, "T-9", false};
}

// The hands are chosen for the moves below: seat 0 holds a Whot card at index 1, and seat 1 holds
// a single card, so one play by it can end the game.
StateReply Running() {
    return Reply(Table({{{STAR, 7}, {WHOT, 20}}, {{CIRCLE, 2}}, {{SQUARE, 5}, {CROSS, 11}}}, {CIRCLE, 5}),
                 {"A", "B", "C"});
}

TEST(WhotWire, StateRepliesReadBackAsWritten) {
    StateReply awaiting = Running();
    awaiting.table = PlayCard(awaiting.table, 1);  // a Whot card: its shape is awaited
    // Guards the setup: without an awaited shape this case would only repeat the running one.
    ASSERT_TRUE(awaiting.table.isPrepareSymbol);
    StateReply called = awaiting;
    called.table = PlaySymbol(called.table, CROSS);
    StateReply out = Reply(DisconnectPlayer(Running().table, 0, kFirst), {"A", "B", "C"});
    // A plays, C leaves, B plays its last card.
    StateReply over = Reply(PlayCard(DisconnectPlayer(PlayCard(Running().table, 0), 2, kFirst), 0), {"A", "B", "C"}, "B");
    // Set by hand so that one case carries a true value through the round trip.
    over.dealtAnew = true;
    ASSERT_TRUE(over.table.gameFinished);
    const std::pair<const char*, StateReply> cases[] = {
        {"running", Running()}, {"shape awaited", awaiting}, {"shape called", called}, {"a seat out", out}, {"over", over}};
    // Whole replies are compared, so a field lost on either side fails; the name tells which case
    // it was.
    for (const auto& [name, reply] : cases) EXPECT_EQ(ReadState(WriteState(reply)), reply) << name;
}

TEST(WhotWire, IntentsReadBackAsWritten) {
    // Covers a pick, an ordinary card, a Whot card and a called shape.
    for (const Whot_Intent& intent : {Whot_Intent::Pick(), Whot_Intent::Play({CIRCLE, 14}),
                                      Whot_Intent::Play({WHOT, 22}), Whot_Intent::CallShape(STAR)}) {
        const IntentPacket packet = WriteIntent(intent);
        const auto read = ReadIntent(packet.opCode, packet.data);
        ASSERT_TRUE(read);
        // The three fields are compared for every kind, so those a kind has no use for must read
        // back just as the factory functions left them.
        EXPECT_EQ(read->kind, intent.kind);
        EXPECT_EQ(read->card, intent.card);
        EXPECT_EQ(read->shap, intent.shap);
    }
}

TEST(WhotWire, MalformedPacketsReadAsNothing) {
    using Change = std::function<void(protocol::PacketData&)>;
    // A well-formed hand for seat C, used below either as it stands or copied and given to another
    // seat.
    const protocol::PacketData hand = protocol::PacketData().SetString(1, "C").SetString(2, "2-4");
    // Each change spoils one thing in an otherwise valid packet. Some only swap the type: the turn
    // time \"4200\" has the right digits but is text where a number is expected. Putting the hand
    // for C under key 8 leaves C with two hands.
    const std::pair<const char*, Change> cases[] = {
        {"no seat order", [](auto& d) { d.SetInt(105, 1); }},
        {"an empty seat", [](auto& d) { d.SetString(105, "A//C"); }},
        {"a seat twice", [](auto& d) { d.SetString(105, "A/B/A"); }},
        {"a mover with no seat", [](auto& d) { d.SetString(2, "Z"); }},
        {"a winner with no seat", [](auto& d) { d.SetString(1, "Z"); }},
        {"no turn time", [](auto& d) { d.SetString(3, "4200"); }},
        {"a card to match that is no card", [](auto& d) { d.SetString(4, "9-9"); }},
        {"a special that does not read", [](auto& d) { d.SetString(5, "6"); }},
        {"no transaction", [](auto& d) { d.SetInt(101, 0); }},
        {"no over flag", [](auto& d) { d.SetString(102, "1"); }},
        {"a market that does not read", [](auto& d) { d.SetData(6, protocol::PacketData().SetString(2, "2-4/x")); }},
        {"no played pile", [](auto& d) { d.SetString(7, ""); }},
        {"more hands than seats", [](auto& d) { d.SetInt(100, 4); }},
        {"a negative hand count", [](auto& d) { d.SetInt(100, -1); }},
        {"a hand missing", [](auto& d) { d.SetInt(8, 0); }},
        {"a hand with no seat", [&](auto& d) { d.SetData(8, protocol::PacketData(hand).SetString(1, "Z")); }},
        {"two hands for a seat", [&](auto& d) { d.SetData(8, hand); }},
        {"an empty packet", [](auto& d) { d = {}; }},
    };
    for (const auto& [name, change] : cases) {
        // Written afresh for each case, so one change can't hide behind an earlier one.
        protocol::PacketData data = WriteState(Running());
        change(data);
        EXPECT_FALSE(ReadState(data)) << name;
    }
    EXPECT_FALSE(ReadIntent(kPlay, {}));
    // A card in the right form is not enough: \"5-14\" has two numbers like \"2-4\" but names no
    // card.
    EXPECT_FALSE(ReadIntent(kPlay, protocol::PacketData().SetString(1, "5-14")));
    // The first shape is a number out of range, the second is text where a number is expected.
    EXPECT_FALSE(ReadIntent(kShape, protocol::PacketData().SetInt(1, 9)));
    EXPECT_FALSE(ReadIntent(kShape, protocol::PacketData().SetString(1, "2")));
    EXPECT_FALSE(ReadIntent(kState, {}));
}

TEST(WhotWire, FlightsFollowThePlayOrderFromTheMover) {
    // B on the move plays a general market: its card leaves, then C and A each pick one.
    Whot_TableState before = Table({{{STAR, 7}}, {{CIRCLE, 14}, {SQUARE, 3}}, {{SQUARE, 5}}}, {CIRCLE, 5});
    // Starting from the middle seat shows the wrap: the order is 1, 2, then 0, not the order of
    // the seats in the table.
    before.currentPlayerIndex = 1;
    const Whot_TableState after = PlayCard(before, 0);
    const std::vector<Whot_Flight> expected = {{Kind::Play, 1, {CIRCLE, 14}},
                                               {Kind::Pick, 2, {STAR, 4}},
                                               {Kind::Pick, 0, {STAR, 3}}};
    EXPECT_EQ(Flights(before, after), expected);
    // A pending 2 picks two; a seat put out flies nothing; a hand only reordered flies nothing.
    Whot_TableState two = Table({{{CIRCLE, 2}, {STAR, 9}}, {{SQUARE, 3}}}, {CIRCLE, 5});
    // Seat 0 plays its 2, which leaves seat 1 on the move with two cards to pick.
    two = PlayCard(two, 0);
    EXPECT_EQ(Flights(two, PickCard(two)).size(), 2u);
    // The pick happens here too, but the seat is out in the later table, so its two new cards
    // count for nothing.
    EXPECT_TRUE(Flights(two, DisconnectPlayer(PickCard(two), 1, kFirst)).empty());
    Whot_TableState reordered = before;
    // The same cards in another order: hands are compared by content, not by position.
    std::swap(reordered.seats[1].playerCardList[0], reordered.seats[1].playerCardList[1]);
    EXPECT_TRUE(Flights(before, reordered).empty());
}

}  // namespace
}  // namespace Whot_Game::wire
