/*
 * Plays whole matches between the app's real-time manager and a bare opponent through the real
 * relay, covering start, cancel, presence, reconnecting, exit and chat. Most cases begin with
 * StartedMatch, then change one thing, such as the opponent's heartbeats, the app's link or the
 * result flag, and step frames until the manager reacts. Results are read from the manager's
 * recorded fields, the log, the active scene and the packets the opponent received. Waits in
 * simulated seconds leave room for things that must not happen.
 */
#include <algorithm>

#include "core/Backend_Manager.h"
#include "core/Global.h"
#include "core/LoadSceneManager.h"
#include "tests/games/session/SessionFixture.h"

namespace session::testing {
namespace {

// Compares whole lines, so the expected text must include the log prefix.
bool Logged(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(SessionFixture, ReadyFromBothStartsTheGameAndTheStartAsksForTheState) {
    EnterMatch();
    ASSERT_TRUE(TestRTManager::Instance);
    ASSERT_TRUE(StepUntil([&] { return Manager().realTimeSession && Manager().realTimeSession->IsReady(); }));
    EXPECT_EQ(Manager().sessionInfo->GetMatchID(), MatchIdOf(*opponent));
    EXPECT_EQ(Manager().sessionInfo->GetPlayerList().size(), 2u);
    // Gives a start sent too early time to arrive before its absence is checked.
    StepSimSeconds(0.2);
    EXPECT_TRUE(opponent->PacketsOf(protocol::opcode::kStartGame).empty());  // only the app is ready yet
    OpponentJoins(true);
    // The table counts as started only when the first state reply comes in, so this wait covers
    // both the start signal and the state request that follows it.
    ASSERT_TRUE(StepUntil([&] { return Manager().started; }));
    EXPECT_FALSE(opponent->PacketsOf(protocol::opcode::kStartGame).empty());
    EXPECT_TRUE(Logged(logLines, "[TEST_RT] Creating New RT Session Instance..."));
    EXPECT_TRUE(Logged(logLines, "[TEST_RT] RT Session Connected..."));
    EXPECT_TRUE(Logged(logLines, "[TEST_RT] START GAME SIGNAL"));
    EXPECT_EQ(ActiveScene(), "WHOT_Game");
}

TEST_F(SessionFixture, APlayerNeverReadyCancelsBackToTheMainSceneWithoutPlayAgain) {
    EnterMatch();
    ASSERT_TRUE(TestRTManager::Instance);
    OpponentJoins(false);
    // Set beforehand so that finding it false later proves the cancel cleared it.
    LoadSceneManager::IsPlayAgain = true;
    // The server's ready timeout runs on real time while frames run faster, hence the large frame
    // limit.
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "WHOT_Main"; }, 20000));
    EXPECT_TRUE(Logged(logLines, "[TEST_RT] CANCEL GAME SIGNAL"));
    EXPECT_FALSE(LoadSceneManager::IsPlayAgain);
    EXPECT_FALSE(opponent->PacketsOf(protocol::opcode::kCancelGame).empty());
}

TEST_F(SessionFixture, EchoesKeepBothHeardAndASilentOpponentPausesUntilHeardAgain) {
    StartedMatch();
    opponentHeartbeats = true;
    StepSimSeconds(3.5);
    const std::string other = opponent->id;
    // At about three a second, 3.5 seconds yield around ten echoes; 8 leaves a margin for those
    // still on their way.
    EXPECT_GE(EchoesNaming(user->id), 8u);  // about three a second
    EXPECT_FALSE(Manager().reconnecting[other]);
    EXPECT_FALSE(Manager().reconnecting[user->id]);
    EXPECT_FALSE(Manager().paused);
    EXPECT_FALSE(Manager().Flag_Disconnected);
    EXPECT_TRUE(Global::IsOnline);

    opponentHeartbeats = false;
    // A seat heard one second ago still counts as present and one heard two seconds ago does not,
    // so 3.2 seconds is comfortably past the limit.
    StepSimSeconds(3.2);
    EXPECT_TRUE(Manager().reconnecting[other]);
    EXPECT_FALSE(Manager().reconnecting[user->id]);
    EXPECT_TRUE(Manager().paused);
    EXPECT_FALSE(Manager().Flag_Disconnected);  // the user's own link is fine

    opponentHeartbeats = true;
    // One new heartbeat has to travel to the server and back as an echo, and a later presence
    // check has to see it.
    StepSimSeconds(1.5);
    EXPECT_FALSE(Manager().reconnecting[other]);
    EXPECT_FALSE(Manager().paused);
}

TEST_F(SessionFixture, OwnLinkBackWithinTheWindowAsksForTheStateAndPlayGoesOn) {
    StartedMatch();
    opponentHeartbeats = true;
    StepSimSeconds(1.5);
    Manager().realTimeSession->Disconnect();
    ASSERT_TRUE(StepUntil([&] { return Manager().Flag_Disconnected; }, 300));
    EXPECT_FALSE(Global::IsOnline);
    EXPECT_TRUE(Manager().paused);
    EXPECT_TRUE(OfflineShown());
    const std::int64_t marked = Manager().Time_Disconnected;
    // Eight seconds is well inside the 30-second window but long enough for the offline handling
    // to repeat.
    StepSimSeconds(8);
    EXPECT_EQ(Manager().Time_Disconnected, marked);  // repeated "DisConnect" keeps the first mark
    // Read before connecting, so a higher count afterwards can only come from a new state request.
    const int repliesBefore = Manager().stateReplies;
    Manager().realTimeSession->Connect();
    ASSERT_TRUE(StepUntil([&] { return !Manager().Flag_Disconnected; }, 300));
    EXPECT_EQ(Manager().Time_Disconnected, 0);
    EXPECT_TRUE(Global::IsOnline);
    EXPECT_FALSE(OfflineShown());
    // The mark clears when the link is back, while the state reply still has to make its round
    // trip, so it is awaited separately.
    ASSERT_TRUE(StepUntil([&] { return Manager().stateReplies > repliesBefore; }));
    StepSimSeconds(1.5);
    EXPECT_FALSE(Manager().paused);
    EXPECT_EQ(ActiveScene(), "WHOT_Game");
    EXPECT_FALSE(Manager().isExit);
}

TEST_F(SessionFixture, ALinkTheNetworkDroppedIsDialledAgainAndTheMatchGoesOn) {
    StartedMatch(true);
    opponentHeartbeats = true;
    StepSimSeconds(1.5);
    // Refusal is switched on before the cut; otherwise a quick redial could get through and the
    // link would hardly appear lost.
    proxy->refuse = true;
    proxy->Cut();
    ASSERT_TRUE(StepUntil([&] { return Manager().Flag_Disconnected; }, 400));
    EXPECT_TRUE(Logged(logLines, "[TEST_RT] RT Session Disconnected..."));
    StepSimSeconds(3);  // dialling again meets refusals meanwhile
    EXPECT_TRUE(Manager().Flag_Disconnected);
    const int repliesBefore = Manager().stateReplies;
    proxy->refuse = false;
    // No Connect call is made here, unlike in the case above: the link must come back by itself
    // once the proxy accepts again.
    ASSERT_TRUE(StepUntil([&] { return !Manager().Flag_Disconnected; }, 400));
    EXPECT_TRUE(Manager().realTimeSession->IsReady());
    ASSERT_TRUE(StepUntil([&] { return Manager().stateReplies > repliesBefore; }));
    EXPECT_EQ(ActiveScene(), "WHOT_Game");
}

TEST_F(SessionFixture, OwnLinkGoneForMoreThanThirtySecondsLeavesTheMatch) {
    StartedMatch();
    Manager().realTimeSession->Disconnect();
    ASSERT_TRUE(StepUntil([&] { return Manager().Flag_Disconnected; }, 300));
    const std::int64_t marked = Manager().Time_Disconnected;
    // Timestamps are whole seconds and this stops on the first frame showing the new one, so a
    // further 0.9 seconds stays within it. With a mark of 100, the clock still reads 130 and 130 -
    // 100 = 30 is allowed; at 131 the difference is 31 and the manager leaves.
    ASSERT_TRUE(StepUntil([&] { return Manager().TimeStamp_Now == marked + 30; }, 4000));
    StepSimSeconds(0.9);
    EXPECT_FALSE(Manager().isExit);  // 30 whole seconds: still allowed back
    LoadSceneManager::IsPlayAgain = true;
    ASSERT_TRUE(StepUntil([&] { return Manager().isExit; }, 200));
    // An exact match shows that the exit came in the first second past the window, not at some
    // later check.
    EXPECT_EQ(Manager().TimeStamp_Now, marked + 31);
    EXPECT_FALSE(LoadSceneManager::IsPlayAgain);
    EXPECT_FALSE(OfflineShown());
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "WHOT_Main"; }));
}

TEST_F(SessionFixture, ExitGameActsOncePerScene) {
    StartedMatch();
    // The two calls pass opposite values, so IsPlayAgain reveals which one took effect.
    Manager().ExitGame(true);
    Manager().ExitGame(false);
    EXPECT_TRUE(LoadSceneManager::IsPlayAgain);  // the second call changed nothing
    // The exit notice reaches the server, which tells the other player who left.
    ASSERT_TRUE(StepUntil([&] { return !opponent->PacketsOf(protocol::opcode::kPlayerLeft).empty(); }));
    EXPECT_EQ(opponent->PacketsOf(protocol::opcode::kPlayerLeft)[0].data.GetString(2), user->id);
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "WHOT_Main"; }));
    // Checked again after the scene change, so a second notice sent on the way out would be
    // counted.
    EXPECT_EQ(opponent->PacketsOf(protocol::opcode::kPlayerLeft).size(), 1u);
}

TEST_F(SessionFixture, TheSessionOutlivesItsSceneUntilTheNextGameSceneResetsIt) {
    StartedMatch();
    Manager().ExitGame(false);
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "WHOT_Main"; }));
    // The session is reached through Backend_Manager because the scene's manager, the usual way to
    // it, is gone by now.
    backend::RealtimeSession& relay = Backend_Manager::Instance->RealTimeSession();
    EXPECT_TRUE(relay.IsReady());
    // A packet for the manager that is gone finds nobody.
    opponent->rt->Send(protocol::opcode::kChat, protocol::PacketData().SetString(1, "bye"), {});
    StepSimSeconds(0.3);
    harness.LoadScene("WHOT_Game");
    // The new manager's Start calls Reset_AllData, and this frame makes sure it has run before the
    // session is checked.
    harness.StepFrames(1);
    EXPECT_FALSE(relay.IsReady());
}

TEST_F(SessionFixture, ChatGoesToTheOtherPlayerAndComesBackToTheSendersSeat) {
    StartedMatch();
    Manager().Send_Message("good game <sprite=3>");
    // No frame has been stepped since sending, so the user's own text is shown locally without
    // waiting for the server.
    EXPECT_EQ(Manager().ownChats, std::vector<std::string>{"good game <sprite=3>"});
    ASSERT_TRUE(StepUntil([&] { return !opponent->PacketsOf(protocol::opcode::kChat).empty(); }));
    const auto chat = opponent->PacketsOf(protocol::opcode::kChat)[0];
    EXPECT_EQ(chat.data.GetString(1), "good game <sprite=3>");
    EXPECT_EQ(chat.sender, Manager().realTimeSession->PeerId());

    opponent->rt->Send(protocol::opcode::kChat, protocol::PacketData().SetString(1, "thanks"), {});
    ASSERT_TRUE(StepUntil([&] { return !Manager().chats.empty(); }));
    // The packet names its sender by peer ID only; the manager has to turn that into the player's
    // ID before showing the chat.
    EXPECT_EQ(Manager().chats[0], std::make_pair(opponent->id, std::string("thanks")));
}

TEST_F(SessionFixture, AShownResultStopsHeartbeatAndPresence) {
    StartedMatch();
    StepSimSeconds(1);
    ASSERT_GT(EchoesNaming(user->id), 0u);
    Manager().result = true;
    // Echoes already under way must land before the count is taken, or they would look like new
    // heartbeats.
    StepSimSeconds(0.5);  // what was on its way has arrived
    const std::size_t echoes = EchoesNaming(user->id);
    // About as long as it takes a silent opponent to be marked in the presence case above, so a
    // check still running would show.
    StepSimSeconds(3);
    EXPECT_EQ(EchoesNaming(user->id), echoes);
    // The opponent is silent too, yet nobody is marked and the user is not taken offline.
    EXPECT_FALSE(Manager().reconnecting[opponent->id]);
    EXPECT_FALSE(Manager().paused);
    EXPECT_FALSE(Manager().Flag_Disconnected);
}

}  // namespace
}  // namespace session::testing
