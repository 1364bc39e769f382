// Practice Whot against the computer: whole games by the clock and the computer alone, the turn
// clock and its time-out, the user's taps and the shape chooser.
#include "platform/engine/testing/UiHarness.h"
#include "tests/games/whot/table/WhotTableFixture.h"

namespace whot_test {
namespace {

namespace harness = engine::ui::harness;
using enum Whot_CardShap;

TEST_F(WhotTable, PracticeGamesAgainstOneThreeAndFiveComputersPlayToTheResultScreen) {
    // Whole games by the clock are long: a frame of a fifteenth of a second plays them in a
    // quarter of the frames, and the table must not depend on the frame rate anyway.
    app->harness().runner().SetStep(1.0 / 15);
    for (int players : {2, 4, 6}) {
        SCOPED_TRACE(players);
        Enter(players);
        ASSERT_EQ(Dealer().PlayerSystemList.size(), static_cast<std::size_t>(players));
        EXPECT_EQ(&Seat(0), Dealer().BasePlayerSystemList[0]);
        for (int k = 0; k < players; ++k) EXPECT_EQ(Seat(k).PlayerCardList.size(), 5u);
        bool playOff = false;
        for (int s = 0; s < 4000 && !Decided(); ++s) {
            Seconds(0.5);
            playOff = playOff || Dealer().table.playedCard == Whot_CardInfo{TRIANGLE, 6};
            // Between moves every card of the deck lies somewhere, once and only once.
            if (!playOff && !Dealer().gameFinished) {
                EXPECT_EQ(CardsOnTable(Dealer().table), 53u);
            }
        }
        ASSERT_TRUE(Decided());
        Seconds(10.5);
        const bool won = AppFixture::Shown("Canvas_InGame/Layer_OverLayers/Panel_Win");
        const bool lost = AppFixture::Shown("Canvas_InGame/Layer_OverLayers/Panel_Lose");
        EXPECT_NE(won, lost);
        EXPECT_FALSE(AppFixture::Shown("Canvas_GamePlay/Table"));
    }
}

// A table of the test's choosing, the user's turn just begun (a frame on, so the cards it
// replaced are gone).
void Lay(WhotTable& t, Whot_TableState state) {
    Whot_DealerSystem& dealer = *Whot_DealerSystem::Instance;
    for (auto& seat : dealer.PlayerSystemList) seat->SetPlay(false, 0);
    dealer.LayOut(state);
    dealer.SetPlayerTurn("me", 0);
    t.app->Step(1);
}

Whot_TableState TwoHands(Whot_CardList mine, Whot_CardList theirs, Whot_CardInfo toMatch) {
    Whot_TableState t;
    t.seats = {{std::move(mine), true}, {std::move(theirs), true}};
    t.marketCardList = {{CIRCLE, 3}, {STAR, 4}, {TRIANGLE, 10}};
    t.playedCardList = {toMatch};
    t.playedCard = toMatch;
    return t;
}

TEST_F(WhotTable, TheUsersTapsAndTheShapeChooser) {
    Enter(2);
    Lay(*this, TwoHands({{WHOT, 21}, {CROSS, 7}, {STAR, 5}}, {{SQUARE, 11}, {CROSS, 13}, {SQUARE, 2}}, {CIRCLE, 5}));
    const std::string hand = "Canvas_GamePlay/Table/ContentPanel_User/";
    // A card that does not match is a foul and changes nothing.
    ASSERT_TRUE(harness::Click(hand + "Card_3-7"));
    EXPECT_EQ(View().PopUpKey, "FOUL");
    EXPECT_EQ(Dealer().table.seats[0].playerCardList.size(), 3u);
    // A matching card in the turn's first second is ignored; a moment later the Whot card opens
    // the chooser and the turn stays.
    ASSERT_TRUE(harness::Click(hand + "Card_5-21"));
    EXPECT_FALSE(Dealer().IsPrepare_Symbol);
    Seconds(1.1);
    ASSERT_TRUE(harness::Click(hand + "Card_5-21"));
    EXPECT_TRUE(Dealer().IsPrepare_Symbol);
    EXPECT_TRUE(Seat(0).IsPlay);
    Seconds(0.4);
    EXPECT_TRUE(AppFixture::Shown("Canvas_GamePlay/Table/PANEL_SYMBOL"));
    // The market while the shape is awaited: a foul.
    View().PopUpKey.clear();
    ASSERT_TRUE(harness::Click("Canvas_GamePlay/Table/MARKET/BTN_Market"));
    EXPECT_EQ(View().PopUpKey, "FOUL");
    ASSERT_TRUE(harness::Click("Canvas_GamePlay/Table/PANEL_SYMBOL/BTN_Square"));
    EXPECT_FALSE(Seat(0).IsPlay);
    Seconds(0.5 + 1.1);
    EXPECT_FALSE(AppFixture::Shown("Canvas_GamePlay/Table/PANEL_SYMBOL"));
    EXPECT_EQ(Dealer().table.specialSymbol, SQUARE);
    EXPECT_EQ(Dealer().table.specialNumber, 20);
    EXPECT_EQ(Dealer().CurrentPlayerIndex(), 1);
    EXPECT_TRUE(View().DialogShown());
    EXPECT_EQ(View().TXT_MESSAGE->text, "Match Symbol : SQUARE");
    // The computer follows the called shape: SQUARE 11 or SQUARE 2, never the CROSS.
    EXPECT_TRUE(Seat(1).isExitCondition({SQUARE, 2}));
    EXPECT_TRUE(Seat(1).isExitCondition({SQUARE, 11}));
    EXPECT_FALSE(Seat(1).isExitCondition({CROSS, 13}));
    Seconds(2.5 + 0.5 + 1.1);
    EXPECT_EQ(Dealer().table.playedCard->GetShap(), SQUARE);
}

TEST_F(WhotTable, TheTurnClockRunsOutIntoAPickOrARandomShape) {
    Enter(2);
    Lay(*this, TwoHands({{CROSS, 7}, {STAR, 5}}, {{SQUARE, 11}}, {CIRCLE, 4}));
    EXPECT_EQ(View().TXT_TIMECOUNT->text, "20s");
    Seconds(15.3);
    EXPECT_EQ(View().TXT_TIMECOUNT->text, "05s");
    EXPECT_TRUE(View().TickPlaying);
    Seconds(5);
    EXPECT_FALSE(Seat(0).IsPlay);
    Seconds(0.5 + 1.1);
    EXPECT_EQ(Dealer().table.seats[0].playerCardList.size(), 3u);  // picked for the user
    EXPECT_EQ(Dealer().CurrentPlayerIndex(), 1);
    EXPECT_FALSE(View().TickPlaying);

    // With the chooser open, the clock calls one of the four shapes other than STAR.
    Lay(*this, TwoHands({{WHOT, 20}, {CROSS, 7}}, {{SQUARE, 11}}, {CIRCLE, 4}));
    Seconds(1.1);
    ASSERT_TRUE(harness::Click("Canvas_GamePlay/Table/ContentPanel_User/Card_5-20"));
    ASSERT_TRUE(Dealer().IsPrepare_Symbol);
    Seconds(20);
    EXPECT_FALSE(Dealer().IsPrepare_Symbol);
    Seconds(0.5 + 1.1);
    EXPECT_NE(Dealer().table.specialSymbol, BACK);
    EXPECT_NE(Dealer().table.specialSymbol, STAR);
    EXPECT_EQ(Dealer().CurrentPlayerIndex(), 1);
}

TEST_F(WhotTable, SeatsAndFansFollowThePlayOrder) {
    Enter(6);
    const int seats[] = {0, 5, 3, 1, 2, 4};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Seat(k).SIT_INDEX, seats[k]);
    EXPECT_EQ(Seat(1).TXT_PlayerName->text, "Player 1");
    // Fans: one card at d * s / 2 turned 2.5 degrees; a crowded fan of ten from +10 down by 2.
    const FanPlace one = FanLayout(0, 1, 400, 96, 1);
    EXPECT_FLOAT_EQ(one.x, 36);
    EXPECT_FLOAT_EQ(one.degrees, 2.5f);
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(FanLayout(i, 10, 300, 96, -1).degrees, 10.0f - 2.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(PlayedTilt({STAR, 7}), 284);
    EXPECT_FLOAT_EQ(PlayedTilt({WHOT, 20}), 580);
    EXPECT_EQ(ClockText(19.5f), "01s");
}

}  // namespace
}  // namespace whot_test

namespace whot_test {
namespace {

TEST_F(WhotTable, PracticeBarHasNoPrizeNorChatAndItsBalancesRoll) {
    Global::Real_Coins = 1000;
    Enter(2);
    auto& bar = *Whot_GameTopViewManager::Instance;
    EXPECT_EQ(bar.TXT_Prize->text, "");
    EXPECT_FALSE(bar.BTN_CHAT->interactable);
    EXPECT_FALSE(bar.BTN_EMOJI->interactable);
    EXPECT_EQ(bar.TXT_RealCoins->text, "₦1,000");
    Global::Real_Coins = 2000;
    app->Step(1);
    EXPECT_EQ(bar.TXT_RealCoins->text, "₦1,050");
    app->Step(1);
    EXPECT_EQ(bar.TXT_RealCoins->text, "₦1,097");
    Seconds(5);
    EXPECT_EQ(bar.TXT_RealCoins->text, "₦2,000");
    Global::Real_Coins = 0;
}

TEST_F(WhotTable, SoundsFollowTheEffectsSwitch) {
    Enter(2);
    auto& sound = *Whot_GameSoundManager::Instance;
    sound.Played.clear();
    sound.StartCoroutine(sound.Play_WhotCard(Whot_CardShap::BACK));
    ASSERT_EQ(sound.Played.size(), 1u);  // only the opening line
    EXPECT_TRUE(sound.Played[0] == "Clip_Special_20_INeed" || sound.Played[0] == "Clip_Special_20_GiveMe");
    sound.StartCoroutine(sound.Play_WhotCard(Whot_CardShap::STAR));
    EXPECT_EQ(sound.Played.back(), "Clip_Shape_Star");
    Global::IsSoundEffect = false;
    sound.Played.clear();
    sound.Play_Foul();
    sound.StartCoroutine(sound.Play_Special(2));
    EXPECT_TRUE(sound.Played.empty());
    Global::IsSoundEffect = true;
}

}  // namespace
}  // namespace whot_test
