// The challenge manager against a scripted backend: creating, the incoming panel and its
// answer window, the buttons, and the backend's messages about the held challenge.
#include "tests/match/challenge/InviteFixture.h"

#include "core/ShellCalls.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/UiHarness.h"

namespace {

using protocol::Json;

// Starts from the base fixture's user: deposit made, 1000 coins, nobody muted. That is enough for
// the default challenge of 500 to be shown.
class InviteManagerTest : public InviteFixture {
protected:
    // A received challenge held with its panel open.
    void HoldReceived(const std::string& id = "C-1") {
        // The panel is checked right after delivery, without further steps. A failed ASSERT leaves
        // only this helper, and the calling test runs on.
        Issue(id);
        ASSERT_TRUE(Invite().isEvent);
        ASSERT_TRUE(Invite().IsPanelOpen());
    }
};

TEST_F(InviteManagerTest, CreatingSendsThePrivateChallengeAndWaitsForFriends) {
    // The reply is scripted before the call, so the fake server has an answer ready when the
    // request comes in.
    fx.Script("CreateChallengeRequest", {{"challengeInstanceId", "C-7"}});
    Invite().CreateCallengeRequest({"P-1", "P-2"}, GAME_NAME::WHOT, 500, 2);
    ASSERT_TRUE(SentReaches("CreateChallengeRequest", 1));
    Json request = fx.RequestsFor("CreateChallengeRequest")[0];
    EXPECT_EQ(request["challengeMessage"], "1/500/2");
    EXPECT_EQ(request["accessType"], "PRIVATE");
    EXPECT_EQ(request["challengeShortCode"], "FRIEND_CHALLENGE");
    EXPECT_EQ(request["autoStartJoinedChallengeOnMaxPlayers"], false);
    // An exact match works because the harness clock still reads what it read when the request was
    // built; 120000 ms is a window of two minutes.
    EXPECT_EQ(request["endTime"], fx.harness().clock().NowUtcMilliseconds() + 120000);
    EXPECT_EQ(request["usersToChallenge"], (Json{"P-1", "P-2"}));
    // The event begins only once the reply with the challenge id has come back, not when the
    // request goes out.
    ASSERT_TRUE(fx.StepUntil([&] { return Invite().isEvent; }));
    EXPECT_EQ(Invite().ChallengeInstanceID, "C-7");
    // The creator is recorded as the challenger of its own challenge.
    EXPECT_EQ(Invite().ChallengerId, "P-1");
    EXPECT_EQ(Invite().GameIndex, 1);
    EXPECT_EQ(Invite().BetPlace, 500);
    EXPECT_EQ(Invite().MaxPlayers, 2);
    EXPECT_EQ(fx.LoadingText(), "Waiting for Friends");
    // The accept panel is for received challenges; the creator sees just the waiting text.
    EXPECT_FALSE(Invite().IsPanelOpen());

    // Held: a second one goes nowhere.
    Invite().CreateCallengeRequest({"P-1", "P-3"}, GAME_NAME::WHOT, 500, 2);
    // Gives an unwanted second request time to reach the server before the count is checked.
    fx.Step(20);
    EXPECT_EQ(Sent("CreateChallengeRequest"), 1u);
}

TEST_F(InviteManagerTest, ASoccerChallengeNamesTheChosenTypeNotTheLastMatchsPhase) {
    fx.Script("CreateChallengeRequest", {{"challengeInstanceId", "C-8"}});
    // The two fields are set apart on purpose, so the text in the request shows which of them was
    // read.
    SOCCER::Global_Soccer::GameType_Base = SOCCER::GAME_TYPE::PENALTY;
    SOCCER::Global_Soccer::GameType = SOCCER::GAME_TYPE::KICKOFF;
    Invite().CreateCallengeRequest({"P-1", "P-2"}, GAME_NAME::SOCCER, 100, 2);
    ASSERT_TRUE(SentReaches("CreateChallengeRequest", 1));
    // Soccer adds a fourth part to the usual three: game 2, stake 100, two players, then the
    // chosen type.
    EXPECT_EQ(fx.RequestsFor("CreateChallengeRequest")[0]["challengeMessage"], "2/100/2/PENALTY");
}

TEST_F(InviteManagerTest, CreatingWithoutDepositOrWithAnUnlistedStakeDoesNothing) {
    // Scripted although nothing should be sent: a request that did go out would succeed and set
    // isEvent.
    fx.Script("CreateChallengeRequest", {{"challengeInstanceId", "C-7"}});
    Global::FirstDeposit = false;
    Invite().CreateCallengeRequest({"P-1", "P-2"}, GAME_NAME::WHOT, 500, 2);
    // The deposit is restored so that the second call can fail on its stake alone: 300 is within
    // the 1000 coins but is not an offered amount.
    Global::FirstDeposit = true;
    Invite().CreateCallengeRequest({"P-1", "P-2"}, GAME_NAME::WHOT, 300, 2);
    fx.Step(30);
    EXPECT_EQ(Sent("CreateChallengeRequest"), 0u);
    EXPECT_FALSE(Invite().isEvent);
    EXPECT_FALSE(fx.LoadingShown());
}

TEST_F(InviteManagerTest, ARefusedCreationResetsTheManager) {
    fx.Script("CreateChallengeRequest", {{"error", {{"error", "insufficientBalance"}}}});
    // Shown beforehand, so that its disappearance can be put down to the refusal.
    shell::ShowLoading("Loading");
    Invite().CreateCallengeRequest({"P-1", "P-2"}, GAME_NAME::LUDO, 100, 2);
    ASSERT_TRUE(SentReaches("CreateChallengeRequest", 1));
    ASSERT_TRUE(fx.StepUntil([&] { return !fx.LoadingShown(); }));
    EXPECT_FALSE(Invite().isEvent);
    EXPECT_EQ(Invite().ChallengeInstanceID, "");
    EXPECT_EQ(Invite().ChallengerId, "");
}

// What an issued challenge leads to, by deposit, stake, balance and mute.
TEST_F(InviteManagerTest, AnIssuedChallengeIsShownDeclinedOrIgnored) {
    // Declined sends the server a request; Ignored sends nothing, so the challenger isn't told.
    enum class Outcome { Shown, Declined, Ignored };
    struct Case {
        const char* name;
        std::string text;
        bool firstDeposit;
        double coins;
        std::optional<std::int64_t> mutedAgo;  // seconds since the challenger was muted
        Outcome outcome;
    };
    // Neighbouring values pin the limits. With a stake of 500, 500 coins are enough and 499 are
    // not. A mute still holds at 900 seconds and has run out at 901. A missing deposit leads to
    // silence, while a bad stake or text leads to a decline.
    const std::vector<Case> cases = {
        {"affordable", "1/500/2", true, 500, std::nullopt, Outcome::Shown},
        {"no first deposit", "1/500/2", false, 1000, std::nullopt, Outcome::Ignored},
        {"stake not listed", "1/300/2", true, 1000, std::nullopt, Outcome::Declined},
        {"stake above the balance", "1/500/2", true, 499, std::nullopt, Outcome::Declined},
        {"not a challenge text", "1/500", true, 1000, std::nullopt, Outcome::Declined},
        {"muted 900 s ago", "1/500/2", true, 1000, 900, Outcome::Ignored},
        {"muted 901 s ago", "1/500/2", true, 1000, 901, Outcome::Shown},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new id per case lets a decline be tied to the challenge that caused it.
        const std::string id = "C-" + std::to_string(++n);
        Global::FirstDeposit = c.firstDeposit;
        Global::KZ_Coins = c.coins;
        Global::PlayerMuteTimeDic.clear();
        const std::int64_t now = Global::ConvertToTimestamp(DateTime::UtcNow());
        // The mute table holds the moment of muting in seconds, so an older mute is a smaller
        // number.
        if (c.mutedAgo) Global::PlayerMuteTimeDic["P-9"] = now - *c.mutedAgo;
        // Requests pile up over the loop, so each case counts from where the previous one ended.
        const std::size_t declines = Sent("DeclineChallengeRequest");
        Issue(id, c.text);
        // Ten frames give a wrongly sent decline the chance to show up in the Ignored and Shown
        // cases.
        fx.Step(10);
        EXPECT_EQ(Invite().isEvent, c.outcome == Outcome::Shown);
        EXPECT_EQ(Invite().IsPanelOpen(), c.outcome == Outcome::Shown);
        if (c.outcome == Outcome::Declined) {
            ASSERT_TRUE(SentReaches("DeclineChallengeRequest", declines + 1));
            EXPECT_EQ(fx.RequestsFor("DeclineChallengeRequest").back()["challengeInstanceId"], id);
        } else {
            EXPECT_EQ(Sent("DeclineChallengeRequest"), declines);
        }
        if (c.outcome == Outcome::Shown) {
            EXPECT_EQ(Invite().ChallengeInstanceID, id);
            EXPECT_EQ(Invite().ChallengerId, "P-9");
            EXPECT_EQ(Invite().BetPlace, 500);
            EXPECT_EQ(Invite().MaxPlayers, 2);
            Invite().Click_Mute();  // idle again for the next case, without a decline
            Global::PlayerMuteTimeDic.clear();
        }
    }
}

// Together the two balances make 1000 and would cover the stake of 500. With the lock on only the
// 100 in KZ_Coins count, so the challenge is declined.
TEST_F(InviteManagerTest, TheCashLockLeavesOnlyCoinsToCoverTheStake) {
    Global::KZ_Coins = 100;
    Global::Real_Coins = 900;
    Global::IsCashLocking = true;
    Issue("C-1");
    EXPECT_FALSE(Invite().isEvent);
    ASSERT_TRUE(SentReaches("DeclineChallengeRequest", 1));
}

TEST_F(InviteManagerTest, ASecondChallengeWhileOneIsHeldIsNeitherShownNorDeclined) {
    HoldReceived("C-1");
    Issue("C-2");
    // The held id must outlast these frames, and no decline for C-2 may turn up in them.
    fx.Step(10);
    EXPECT_EQ(Invite().ChallengeInstanceID, "C-1");
    EXPECT_EQ(Sent("DeclineChallengeRequest"), 0u);
}

TEST_F(InviteManagerTest, ThePanelNamesTheChallengerGameAndStakeAndTheRingFills) {
    // With the name already in the cache the text doesn't depend on a server reply.
    DownloadPlayerInfoManager::Instance->Add_PlayerInfo("P-9", "Bola", "");
    // Game 5 is LUDO, and the stake equals the whole balance of 1000, which is still enough.
    Issue("C-1", "5/1000/2");
    fx.Step(60);  // the panel's second of scaling
    EXPECT_EQ(Invite().TXT_Msg->text, "Bola has challenged you in LUDO for ₦1000");
    EXPECT_NEAR(Invite().Panel_Accept->transform.localScale.x, 1, 1e-4);
    // With the 60 frames before it this makes about 7.5 of the 15 seconds, so the ring stands near
    // one half.
    fx.harness().StepSeconds(6.5);
    // The ring's fill is the elapsed time over the window; comparing with the manager's own
    // counter avoids rounding trouble from the frames.
    EXPECT_NEAR(Invite().IMG_OUT->fillAmount, Invite().TimeCount_Event / 15, 1e-6);
    EXPECT_GT(Invite().IMG_OUT->fillAmount, 0.49f);
}

TEST_F(InviteManagerTest, ThePanelAsksTheNameCacheForAnUnknownChallenger) {
    Issue("C-1");
    fx.Step(2);
    // The cache knows the id as soon as it has been asked for, before a name is there; until then
    // the text stays empty rather than showing a half-finished sentence.
    EXPECT_TRUE(DownloadPlayerInfoManager::Instance->IsKnown("P-9"));
    EXPECT_EQ(Invite().TXT_Msg->text, "");
}

// The window counts real seconds: a game scene's slow motion does not stretch it.
TEST_F(InviteManagerTest, UnansweredTheChallengeIsDeclinedAfterFifteenRealSeconds) {
    HoldReceived("C-1");
    // At a quarter of the speed, 15 real seconds are under four scaled ones, so a window counting
    // scaled time would still be open at the end.
    engine::Time::SetTimeScale(0.25f);
    // Brackets the limit: at 14.9 seconds the challenge is still held, and at 15.1 it is gone.
    fx.harness().StepSeconds(14.9);
    EXPECT_TRUE(Invite().isEvent);
    EXPECT_EQ(Sent("DeclineChallengeRequest"), 0u);
    fx.harness().StepSeconds(0.2);
    EXPECT_FALSE(Invite().isEvent);
    EXPECT_FALSE(Invite().IsPanelOpen());
    ASSERT_TRUE(SentReaches("DeclineChallengeRequest", 1));
    EXPECT_EQ(fx.RequestsFor("DeclineChallengeRequest")[0]["challengeInstanceId"], "C-1");
    // Closing takes a second of scaling as well, so the scale is read only after that.
    fx.harness().StepSeconds(1.1);
    EXPECT_NEAR(Invite().Panel_Accept->transform.localScale.x, 0, 1e-4);
    EXPECT_TRUE(Invite().Panel_Accept->activeSelf());  // closed means scale 0, still active
}

TEST_F(InviteManagerTest, AcceptingWaitsForFriendsAndStillEndsWithTheWindow) {
    HoldReceived("C-1");
    // Three seconds pass before the answer and 12.5 after it, 15.5 in total. The event ends in
    // that time only if accepting does not restart the window.
    fx.harness().StepSeconds(3);
    ASSERT_TRUE(engine::ui::harness::Click("InviteManager/Panel_Accept/BTN_Accept"));
    ASSERT_TRUE(SentReaches("AcceptChallengeRequest", 1));
    EXPECT_EQ(fx.RequestsFor("AcceptChallengeRequest")[0]["challengeInstanceId"], "C-1");
    ASSERT_TRUE(fx.StepUntil([&] { return fx.LoadingText() == "Waiting for Friends" && fx.LoadingShown(); }));
    EXPECT_FALSE(Invite().IsPanelOpen());
    EXPECT_TRUE(Invite().isEvent);
    fx.harness().StepSeconds(12.5);
    EXPECT_FALSE(Invite().isEvent);
    // Running out of time sends a decline even though this user had accepted, and the waiting text
    // is taken away.
    ASSERT_TRUE(SentReaches("DeclineChallengeRequest", 1));
    EXPECT_TRUE(fx.StepUntil([&] { return !fx.LoadingShown(); }));
}

TEST_F(InviteManagerTest, ARefusedAcceptHidesTheLoadingPanelAndKeepsTheWindow) {
    fx.Script("AcceptChallengeRequest", {{"error", {{"error", "insufficientBalance"}}}});
    HoldReceived("C-1");
    shell::ShowLoading("Loading");
    Invite().Click_Accept();
    ASSERT_TRUE(SentReaches("AcceptChallengeRequest", 1));
    ASSERT_TRUE(fx.StepUntil([&] { return !fx.LoadingShown(); }));
    // A refusal doesn't end the event: the challenge stays held with its panel closed, and the
    // window goes on counting.
    EXPECT_TRUE(Invite().isEvent);
    EXPECT_FALSE(Invite().IsPanelOpen());
}

TEST_F(InviteManagerTest, DeclineAndMuteButtons) {
    HoldReceived("C-1");
    ASSERT_TRUE(engine::ui::harness::Click("InviteManager/Panel_Accept/BTN_Decline"));
    // The manager is idle straight after the click, without waiting for the decline to reach the
    // server.
    EXPECT_FALSE(Invite().isEvent);
    EXPECT_EQ(Invite().ChallengeInstanceID, "");
    ASSERT_TRUE(SentReaches("DeclineChallengeRequest", 1));
    EXPECT_EQ(fx.RequestsFor("DeclineChallengeRequest")[0]["challengeInstanceId"], "C-1");

    HoldReceived("C-2");
    // Moves the clock on by five seconds, so the mute must carry the time of the click and not
    // that of the challenge's arrival.
    fx.harness().clock().Advance(5000);
    ASSERT_TRUE(engine::ui::harness::Click("InviteManager/Panel_Accept/BTN_Mute"));
    EXPECT_FALSE(Invite().isEvent);
    EXPECT_EQ(Invite().ChallengerId, "");
    EXPECT_EQ(Global::PlayerMuteTimeDic.at("P-9"), Global::ConvertToTimestamp(DateTime::UtcNow()));
    fx.Step(20);
    EXPECT_EQ(Sent("DeclineChallengeRequest"), 1u);  // a mute tells the challenger nothing
    // Comes from the same challenger within the mute, so it isn't taken up although the manager is
    // idle.
    Issue("C-3");
    EXPECT_FALSE(Invite().isEvent);
}

TEST_F(InviteManagerTest, AcceptedByEveryoneTheMatchSceneOpensInFriendMode) {
    // The last part asks for four players, which is the number of accepted entries needed, the
    // challenger included.
    Issue("C-1", "1/500/4");
    ASSERT_TRUE(Invite().isEvent);
    Invite().Click_Accept();
    // Four players: two of three challenged have answered, then the last.
    Deliver(Message(protocol::kChallengeAcceptedMessage, "C-1", "1/500/4", {"P-1", "P-2", "P-3"}, {"P-9", "P-1"}));
    Deliver(Message(protocol::kChallengeAcceptedMessage, "C-1", "1/500/4", {"P-1", "P-2", "P-3"}, {"P-9", "P-1", "P-2"}));
    // Three of four have accepted here, so the challenge is still waiting.
    EXPECT_TRUE(Invite().isEvent);
    EXPECT_FALSE(Global::IsFriendMode);
    // The fourth entry fills the match: the event ends and friend mode is set at once, while the
    // scene follows some frames later.
    Deliver(Message(protocol::kChallengeAcceptedMessage, "C-1", "1/500/4", {"P-1", "P-2", "P-3"},
                    {"P-9", "P-1", "P-2", "P-3"}));
    EXPECT_FALSE(Invite().isEvent);
    EXPECT_TRUE(Global::IsFriendMode);
    EXPECT_EQ(Global::GameName, GAME_NAME::WHOT);
    ASSERT_TRUE(fx.StepUntil([&] { return fx.ActiveScene() == "WHOT_Main"; }));
    // What the match scene reads stays.
    EXPECT_EQ(Invite().ChallengeInstanceID, "C-1");
    EXPECT_EQ(Invite().BetPlace, 500);
    EXPECT_EQ(Invite().MaxPlayers, 4);
    // Ending through a full match must not decline the challenge that has just been won over.
    EXPECT_EQ(Sent("DeclineChallengeRequest"), 0u);
    // The started message that follows finds friend mode set and loads nothing again.
    fx.Enter("TEST_Lobby");
    // Delivered from another scene, because a second load of WHOT_Main would then show as a scene
    // change.
    Deliver(Message(protocol::kChallengeStartedMessage, "C-1"));
    fx.Step(30);
    EXPECT_EQ(fx.ActiveScene(), "TEST_Lobby");
}

// The started message is enough by itself: the match opens although this user never pressed
// accept.
TEST_F(InviteManagerTest, StartedFromAGameSceneItsRealTimeManagerGoesFirst) {
    Global::GameName = GAME_NAME::LUDO;
    fx.Enter("TEST_Game");
    Issue("C-1", "1/500/2");
    // Makes sure the object exists before the message, as its absence afterwards would otherwise
    // prove nothing.
    ASSERT_NE(engine::GameObject::Find("RT_Manager"), nullptr);
    Deliver(Message(protocol::kChallengeStartedMessage, "C-1"));
    EXPECT_TRUE(Global::IsFriendMode);
    // One frame is enough to remove the old game's object, before the wait for the new scene
    // begins.
    fx.Step(1);
    EXPECT_EQ(engine::GameObject::Find("RT_Manager"), nullptr);
    ASSERT_TRUE(fx.StepUntil([&] { return fx.ActiveScene() == "WHOT_Main"; }));
}

// A decline counts only for the held id, while a start or an accept for another challenge ends the
// held one. Friend mode stays off in each case, so the other challenge's match isn't opened here.
TEST_F(InviteManagerTest, DeclinedOrOvertakenTheHeldChallengeEnds) {
    struct Case {
        const char* name;
        const char* kind;
        std::string id;
        bool ends;
    };
    const std::vector<Case> cases = {
        {"declined", protocol::kChallengeDeclinedMessage, "C-1", true},
        {"declined, another", protocol::kChallengeDeclinedMessage, "C-X", false},
        {"started, another", protocol::kChallengeStartedMessage, "C-X", true},
        {"accepted, another", protocol::kChallengeAcceptedMessage, "C-X", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoldReceived("C-1");
        const std::size_t declines = Sent("DeclineChallengeRequest");
        Deliver(Message(c.kind, c.id));
        EXPECT_EQ(Invite().isEvent, !c.ends);
        EXPECT_FALSE(Global::IsFriendMode);
        if (c.ends) {
            // The held challenge is declined towards the server in each ending case, even when a
            // decline message was what ended it.
            ASSERT_TRUE(SentReaches("DeclineChallengeRequest", declines + 1));
            EXPECT_EQ(fx.RequestsFor("DeclineChallengeRequest").back()["challengeInstanceId"], "C-1");
            EXPECT_FALSE(Invite().IsPanelOpen());
        } else {
            // Frees the manager for the next case without a decline, then lifts the mute, since
            // the next challenge comes from P-9 again.
            Invite().Click_Mute();
            Global::PlayerMuteTimeDic.clear();
        }
    }
}

TEST_F(InviteManagerTest, OneManagerListensAndALaterCopyGoes) {
    AddInviteObjects();  // no-op while one lives
    // Bypasses AddInviteObjects, which would do nothing here, to force a second component into
    // being.
    auto& copy = engine::GameObject::Create("Copy").AddComponent<InviteManager>();
    fx.Step(1);
    // Only the address is compared, because the copy may already be gone after the step.
    EXPECT_NE(InviteManager::Instance.get(), &copy);
    fx.Enter("TEST_Lobby");
    Issue("C-1");
    EXPECT_TRUE(Invite().isEvent);  // it survived the scene change and still listens
}

}  // namespace
