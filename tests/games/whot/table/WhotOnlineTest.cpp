// The online table applies the server's state replies: every kind of move, the end, a drawn end
// and its play-off, a leaver, and replies it must not apply.
#include <functional>

#include "app/scenes/MatchPieces.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"
#include "games/whot/wire/Whot_Wire.h"
#include "tests/games/whot/table/WhotTableFixture.h"

namespace whot_test {
namespace {

using enum Whot_CardShap;
using Move = std::function<Whot_TableState(const Whot_TableState&)>;

// Play order as the server's replies give it, with "me" second. Enter lists the same players as
// me, P0, P1, so a table that kept the lobby's order instead of the reply's would fail the seat
// checks.
const std::vector<std::string> kIds = {"P0", "me", "P1"};

// Seat 0 holds one card for each kind of move the cases below open with, so they can start from
// this one state. Both other hands have two cards, which puts a player one play away from the last
// card.
Whot_TableState Base() {
    Whot_TableState t;
    t.seats = {{{{CIRCLE, 3}, {STAR, 4}, {CIRCLE, 14}, {CIRCLE, 1}, {CIRCLE, 8}, {WHOT, 20}, {CIRCLE, 2}}, true},
               {{{SQUARE, 5}, {TRIANGLE, 7}}, true},
               {{{STAR, 11}, {CROSS, 10}}, true}};
    t.marketCardList = {{TRIANGLE, 4}, {STAR, 2}, {SQUARE, 7}, {CROSS, 3}, {CIRCLE, 10}};
    t.playedCardList = {{CIRCLE, 5}};
    t.playedCard = Whot_CardInfo{CIRCLE, 5};
    return t;
}

// The hand is looked up when the move runs, not when it is built, so moves can be listed before
// their states exist. The search result is dereferenced unchecked: the card must be in the hand of
// the player whose turn it is.
Move Play(Whot_CardInfo card) {
    return [card](const Whot_TableState& t) {
        const auto& hand = t.seats[static_cast<std::size_t>(t.currentPlayerIndex)].playerCardList;
        return PlayCard(t, *FindByValue(hand, card));
    };
}
Whot_TableState Pick(const Whot_TableState& t) { return PickCard(t); }

// States go through the wire form and the manager's packet entry instead of being set on the
// dealer, so a test covers writing, reading and applying a reply together.
struct WhotOnline : WhotTable {
    void Deliver(const Whot_TableState& table, const std::string& winner = "", int usedMs = 0, bool dealtAnew = false) {
        wire::StateReply reply{kIds, table, winner, usedMs, "T-1", dealtAnew};
        // The reply holds its own copy of the table, so emptying the hands of inactive seats
        // leaves the caller's state as it was.
        for (Whot_SeatState& s : reply.table.seats)
            if (!s.isActive) s.playerCardList.clear();
        Receive(wire::WriteState(reply));
    }
    // Takes a raw packet, which lets a test send data that WriteState would not produce.
    static void Receive(const protocol::PacketData& data) {
        Whot_GameRealTimeManager::Instance->ReceiveRTPacket({wire::kState, 0, data});
    }
    // The replies' moves have flown and the turn is given.
    void Settle(const Whot_TableState& from, const Whot_TableState& to) {
        // Half a second for each card in flight, then 1.1 seconds for the turn to be given: one
        // played card takes 0.5 + 1.1 = 1.6 seconds.
        Seconds(0.5 * static_cast<double>(wire::Flights(from, to).size()) + 1.1);
    }
    // Compares the dealer's table and the seats' own card lists, since the two are held separately
    // and could drift apart. Inactive seats are skipped because Deliver sent their hands empty.
    static void ExpectShown(const Whot_TableState& expected) {
        const Whot_TableState& t = Dealer().table;
        EXPECT_EQ(t.marketCardList, expected.marketCardList);
        EXPECT_EQ(t.playedCardList, expected.playedCardList);
        EXPECT_EQ(t.currentPlayerIndex, expected.currentPlayerIndex);
        EXPECT_EQ(t.specialSymbol, expected.specialSymbol);
        EXPECT_EQ(t.specialNumber, expected.specialNumber);
        for (std::size_t k = 0; k < expected.seats.size(); ++k) {
            if (!expected.seats[k].isActive) continue;
            EXPECT_EQ(t.seats[k].playerCardList, expected.seats[k].playerCardList) << k;
            EXPECT_EQ(Seat(static_cast<int>(k)).PlayerCardList, expected.seats[k].playerCardList) << k;
        }
    }
};

TEST_F(WhotOnline, TheFirstReplyLaysTheTableWithTheUserAtTheBottom) {
    Enter(3, true);
    EXPECT_FALSE(Dealer().gameStarted);
    // 25000 ms is far from zero, so the clock check at the end can tell a dropped elapsed time
    // from an applied one.
    Deliver(Base(), "", 25000);
    EXPECT_TRUE(Dealer().gameStarted);
    EXPECT_EQ(Global_Whot::OrderPlayerIdList, kIds);
    EXPECT_EQ(Seat(1).SIT_INDEX, 0);  // "me" is second in play order and sits at the bottom
    EXPECT_EQ(Global_Whot::TransactionID, "T-1");
    ExpectShown(Base());
    EXPECT_TRUE(Seat(0).IsPlay);
    EXPECT_FLOAT_EQ(Seat(0).TimeCount, 0);  // the first turn is laid with no time used
}

TEST_F(WhotOnline, SeatsShowThePlayersNamesAndPicturesOnceTheCachesHoldThem) {
    // The sprite is global and the fixture's clean-up does not reset it, so the test clears it
    // here and again at its end.
    Global::UserSprite = {};
    Global::UserSprite.texture = "avatar/mine";
    Enter(3, true);
    Deliver(Base());
    auto& names = *DownloadPlayerInfoManager::Instance;
    auto& pictures = *DownloadTextureManager::Instance;
    app->Step(2);
    ASSERT_TRUE(names.IsKnown("P0"));  // asked for as soon as the seat is laid
    // Filling the cache by hand stands in for a finished download. The picture's key arrives with
    // the name, so the picture can be asked for only after this.
    names.PlayerInfoDic["P0"] = {"Bola", "img-0"};
    app->Step(2);
    EXPECT_EQ(Seat(0).TXT_PlayerName->text, "Bola");
    EXPECT_TRUE(pictures.IsAsked("img-0"));
    EXPECT_EQ(Seat(0).IMG_PIC->sprite, app::scenes::match::DefaultAvatar());  // until the picture is in
    pictures.ImageDic["img-0"].texture = "avatar/img-0";
    app->Step(2);
    EXPECT_EQ(Seat(0).IMG_PIC->sprite.texture, "avatar/img-0");
    EXPECT_EQ(Seat(1).TXT_PlayerName->text, "Ada");
    EXPECT_EQ(Seat(1).IMG_PIC->sprite.texture, "avatar/mine");
    Global::UserSprite = {};
}

TEST_F(WhotOnline, EveryKindOfMoveIsAppliedAsTheServerSendsIt) {
    struct Case {
        const char* name;
        std::vector<Move> before;  // delivered and settled first
        Move move;
        std::string popUp;  // the pop-up the reply's cues leave; "" none
        std::string dialog;
    };
    const Case cases[] = {
        {"play", {}, Play({CIRCLE, 3}), "", ""},
        {"pick", {Play({CIRCLE, 3})}, Pick, "", ""},
        {"pick two", {Play({CIRCLE, 2})}, Pick, "", ""},
        {"general market", {}, Play({CIRCLE, 14}), "SPECIAL_14", ""},
        {"hold on", {}, Play({CIRCLE, 1}), "SPECIAL_1", ""},
        {"suspension", {}, Play({CIRCLE, 8}), "SPECIAL_8", ""},
        {"whot", {}, Play({WHOT, 20}), "SPECIAL_20", "Match Symbol : Preparing..."},
        {"shape called", {Play({WHOT, 20})}, [](const Whot_TableState& t) { return PlaySymbol(t, CROSS); }, "CROSS",
         "Match Symbol : CROSS"},
        {"last card", {Play({CIRCLE, 3}), Play({SQUARE, 5})}, Play({STAR, 11}), "LASTCARD", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entering the scene again gives each case a fresh table, so its first reply lays Base
        // anew.
        Enter(3, true);
        Whot_TableState shown = Base();
        Deliver(shown);
        for (const Move& m : c.before) {
            const Whot_TableState next = m(shown);
            Deliver(next);
            Settle(shown, next);
            shown = next;
        }
        // Earlier moves leave pop-ups too: in "shape called" the Whot card has already shown
        // SPECIAL_20. Without clearing, a case expecting none could see an old one.
        View().PopUpKey.clear();
        const Whot_TableState next = c.move(shown);
        Deliver(next, "", 3000);
        // Checked before Settle, because the cues come with the reply and do not wait for the
        // cards to land.
        EXPECT_EQ(View().PopUpKey, c.popUp);
        if (!c.dialog.empty()) {
            EXPECT_EQ(View().TXT_MESSAGE->text, c.dialog);
        }
        Settle(shown, next);
        ExpectShown(next);
        const int mover = next.currentPlayerIndex;
        // Example: after CIRCLE 3 the turn passes to seat 1, the user, whose clock should read
        // about 3 + 1 = 4 seconds. For another seat it stays near 3.
        EXPECT_TRUE(Seat(mover).IsPlay);
        // The server's elapsed time is the clock's start; the user's own clock adds a second.
        EXPECT_NEAR(Seat(mover).TimeCount, 3.0 + (mover == 1 ? 1.0 : 0.0), 0.2);
        // The flag belongs to the user's own choice of shape; another player's wait for one must
        // not raise it.
        EXPECT_EQ(Dealer().IsPrepare_Symbol, next.isPrepareSymbol && mover == 1);
    }
}

TEST_F(WhotOnline, ADrawnEndWaitsForThePlayOffDealAndItsWinner) {
    Enter(3, true);
    Whot_TableState shown = Base();
    Deliver(shown);
    Whot_TableState tied = shown;
    // CIRCLE 3 and STAR 3 give two equal lowest hands, and the empty market ends the game. No
    // winner is named, so the table must wait.
    tied.seats[0].playerCardList = {{CIRCLE, 3}};
    tied.seats[1].playerCardList = {{STAR, 3}};
    tied.marketCardList.clear();
    tied.gameFinished = true;
    Deliver(tied);
    Settle(shown, tied);
    EXPECT_TRUE(View().DialogShown());
    EXPECT_EQ(View().TXT_MESSAGE->text, "Drawing");
    EXPECT_FALSE(Decided());

    const Whot_TableState playOff = DealPlayOff(tied, {0, 1}, 1);
    Deliver(playOff, "me", 0, true);
    // Every listed hand is dealt again from empty: four cards fly.
    Seconds(0.5 * 4 + 1.1);
    EXPECT_TRUE(Decided());
    EXPECT_EQ(Seat(1).TXT_CARD_COUNT->text, "1");  // the hand total of the winner's TRIANGLE 1
    Seconds(6);
    EXPECT_TRUE(AppFixture::Shown("Canvas_InGame/Layer_OverLayers/Panel_Win"));
}

TEST_F(WhotOnline, AWinnerNamedByTheServerEndsTheGameForTheOthers) {
    Enter(3, true);
    Whot_TableState shown = Base();
    // With a single card left, playing it ends the game.
    shown.seats[2].playerCardList = {{CIRCLE, 9}};
    Deliver(shown);
    shown.currentPlayerIndex = 2;
    // The first reply lays the table with the turn at seat 0; this second one changes nothing but
    // the turn.
    Deliver(shown);
    Settle(shown, shown);
    const Whot_TableState over = Play({CIRCLE, 9})(shown);
    ASSERT_TRUE(over.gameFinished);
    Deliver(over, "P1");
    EXPECT_EQ(View().PopUpKey, "CHECK");
    Settle(shown, over);
    EXPECT_TRUE(Decided());
    EXPECT_TRUE(Dealer().PlayerSystemList[2]->IMG_Crown->activeSelf());
    // The losing panel is held back after the result: still hidden at 9 seconds, up by 10.1.
    Seconds(9);
    EXPECT_FALSE(AppFixture::Shown("Canvas_InGame/Layer_OverLayers/Panel_Lose"));
    Seconds(1.1);
    EXPECT_TRUE(AppFixture::Shown("Canvas_InGame/Layer_OverLayers/Panel_Lose"));
    // Once decided, late replies move nothing.
    Deliver(Base());
    Seconds(3);
    // Base would give P1 two cards again, so a hand that is still empty shows the late reply was
    // ignored.
    EXPECT_TRUE(Dealer().table.seats[2].playerCardList.empty());
}

TEST_F(WhotOnline, ALeaverIsPutOutAndTheTurnMovesOn) {
    Enter(3, true);
    Whot_TableState shown = Base();
    Deliver(shown);
    // The leaver's id travels under key 2. The table must pass the turn from seat 0 to seat 1 on
    // this packet alone, before a state reply comes.
    protocol::PacketData left;
    left.SetString(2, "P0");
    Whot_GameRealTimeManager::Instance->ReceiveRTPacket({98, 0, left});
    EXPECT_FALSE(Seat(0).IsActive);
    EXPECT_EQ(Dealer().CurrentPlayerIndex(), 1);
    EXPECT_TRUE(Seat(1).IsPlay);
    // The server's next reply leaves the leaver out; the table agrees with it.
    Whot_TableState next = DisconnectPlayer(shown, 0, [](std::size_t) { return std::size_t{0}; });
    Deliver(next);
    Settle(next, next);
    EXPECT_FALSE(Seat(0).IsActive);
    EXPECT_TRUE(Seat(1).IsPlay);
}

TEST_F(WhotOnline, RepliesThatDoNotReadOrBelongToAnotherTableChangeNothing) {
    Enter(3, true);
    const Whot_TableState shown = Base();
    Deliver(shown);
    // Apart from the hand spoiled below, this is a proper reply with CIRCLE 3 played, so a partly
    // applied one would show in the piles or the turn.
    protocol::PacketData broken = wire::WriteState({kIds, Play({CIRCLE, 3})(shown), "", 0, "", false});
    broken.SetString(9, "x-y");  // a hand that does not read
    Receive(broken);
    Receive(protocol::PacketData().SetString(105, "P0/me/P1"));
    // The move is valid but P9 sits in P1's place, so the player list alone must turn the reply
    // away.
    wire::StateReply other{{"P0", "me", "P9"}, Play({CIRCLE, 3})(shown), "", 0, "", false};
    Receive(wire::WriteState(other));
    // Longer than the 1.6 seconds one played card needs, so a wrongly accepted move would have
    // landed by now.
    Seconds(2);
    ExpectShown(shown);
    EXPECT_TRUE(Seat(0).IsPlay);
}

TEST_F(WhotOnline, AReplyWithoutTheUserLeavesTheMatchUnlessItIsOver) {
    Enter(3, true);
    Whot_TableState shown = Base();
    Deliver(shown);
    Whot_TableState over = shown;
    // Both halves put the user's seat out; they differ in gameFinished. A finished game keeps the
    // user there for the result, an unfinished one sets isExit.
    over.seats[1].isActive = false;
    over.gameFinished = true;
    Deliver(over, "P0");
    EXPECT_FALSE(Whot_GameRealTimeManager::Instance->isExit);
    // A new match is needed, since a decided table no longer applies replies.
    Enter(3, true);
    Deliver(shown);
    Whot_TableState removed = shown;
    removed.seats[1].isActive = false;
    Deliver(removed);
    EXPECT_TRUE(Whot_GameRealTimeManager::Instance->isExit);
}

}  // namespace
}  // namespace whot_test
