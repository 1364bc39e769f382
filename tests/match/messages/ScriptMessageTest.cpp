// The server's script messages on the app: pushed through a scripted fake backend into the
// persistent manager, with stand-in game and cup scenes; and one transaction pushed by the real
// server in process.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Backend_Manager.h"
#include "core/Global.h"
#include "core/NotificationList.h"
#include "core/NotificationListObjects.h"
#include "core/ShellObjects.h"
#include "games/session/GameRealTimeManager.h"
#include "match/contexts/Global_Dice.h"
#include "match/contexts/Global_Ludo.h"
#include "match/contexts/Global_Snooker.h"
#include "match/contexts/Global_Soccer.h"
#include "match/contexts/Global_Whot.h"
#include "match/messages/ScriptMessageManager.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Scene.h"
#include "protocol/Messages.h"
#include "server/money/MatchMoney.h"
#include "tests/support/AppServerFixture.h"
#include "tests/support/ShellFixture.h"

namespace {

using shell::testing::Json;
using shell::testing::ShellFixture;

// What the stand-in scenes saw; kept outside their objects, which die with the scenes.
struct Seen {
    // Counts are added up until a test sets them back, so a check on an exact number depends on
    // the last reset.
    int stateRequests = 0;
    int bracketReloads = 0;
};
// One instance for the whole process, which is why SetUp has to clear it for each test.
Seen& Observed() {
    static Seen seen;
    return seen;
}

// A game scene's real-time manager whose state request is counted, not sent.
class CountingRTManager final : public GameRealTimeManager {
public:
    CountingRTManager() : GameRealTimeManager({.logPrefix = "TEST_RT"}) {}

protected:
    void SendStateRequest() override { ++Observed().stateRequests; }
    const std::optional<backend::Data>& MatchMessage() const override { return message_; }
    // Together with the next two answers this poses as a started match without a result, the state
    // in which a request for the match state makes sense.
    bool HasGame() const override { return true; }
    bool GameStarted() const override { return true; }
    bool IsExistResult() const override { return false; }
    void SetGamePaused(bool) override {}
    std::vector<std::string> PresenceList() const override { return {}; }
    bool SeatActive(std::size_t, const std::string&) const override { return true; }
    void ShowReconnecting(std::size_t, const std::string&, bool) override {}
    void ShowOwnChat(const std::string&) override {}
    void ShowChat(const std::string&, int, const std::string&) override {}
    void SetDisconnectPlayer(const std::string&) override {}
    bool ReceiveGamePacket(const backend::RtPacket&) override { return false; }

private:
    std::optional<backend::Data> message_;
};

// Being a component lets a scene hold it, and TournamentBracket is the interface through which a
// reload arrives.
class CountingBracket final : public engine::Component, public TournamentBracket {
public:
    void ReloadBracket() override { ++Observed().bracketReloads; }
};

// The texts of the scene's notification list, in order.
std::vector<std::string> ListedNotifications() {
    std::vector<std::string> texts;
    NotificationManager* list = NotificationManager::Find();
    // A scene without a list gives an empty result, not a failure.
    if (!list || !list->Panel_Content) return texts;
    for (engine::GameObject* child : list->Panel_Content->Children())
        if (auto* item = child->GetComponent<NotificationItem>(); item && item->TXT_Content)
            texts.push_back(item->TXT_Content->text);
    return texts;
}

void GameScene() { engine::GameObject::Create("RT_Manager").AddComponent<CountingRTManager>(); }
void CupScene() { engine::GameObject::Create("Tournament_Manager").AddComponent<CountingBracket>(); }

std::map<std::string, std::function<void()>> Scenes() {
    return {{"SM_Boot", AddScriptMessageObjects},        {"WHOT_Game", GameScene},        {"LUDO_Game", GameScene},
            {"SNOOKER_Game", GameScene},    {"SOCCER_Game", GameScene},      {"DICE_Game", GameScene},
            {"SOCCER_Tournament", CupScene}, {"LUDO_Tournament", CupScene},  {"SNOOKER_Tournament", CupScene},
            {"DICE_Tournament", CupScene},  {"TEST_Notify", AddNotificationList}};
}

// A message counts as current when its ID equals one of these globals, so an ID left by one test
// could make another accept a message it should ignore. Whot has a match ID but no cup ID.
void ResetContexts() {
    Global::LAST_TRAN_ID = "";
    Whot_Game::Global_Whot::GameID = "";
    LUDO::Global_Ludo::GameID = LUDO::Global_Ludo::TOURNAMENT_ID = "";
    DICE::Global_Dice::GameID = DICE::Global_Dice::TOURNAMENT_ID = "";
    SNOOKER::Global_Snooker::GameID = SNOOKER::Global_Snooker::TOURNAMENT_ID = "";
    SOCCER::Global_Soccer::GameID = SOCCER::Global_Soccer::TOURNAMENT_ID = "";
}

class ScriptMessageTest : public ::testing::Test {
protected:
    // The contexts and counts are cleared before the scene starts, and the test's own listener is
    // added only after the manager has had a step to register. That order puts it behind the
    // manager's listener, and Deliver relies on this.
    void SetUp() override {
        ResetContexts();
        Observed() = {};
        shell.Enter("SM_Boot");
        ASSERT_TRUE(shell.WaitAvailable());
        shell.Step();
        delivered = Backend_Manager::Instance->Client().ScriptMessages().Add([this](const backend::Data&) { ++count; });
    }
    void TearDown() override { ResetContexts(); }

    // Pushes one script message and steps until the app has handled it (listeners fire in
    // order, the manager's first), then a few frames for the routines it started.
    void Deliver(Json data) {
        // The count is taken before the push, so the wait ends on this message and not on an
        // earlier one. As the manager's listener runs first, a higher count means that the manager
        // has already handled the message. This holds for ignored messages as well, so a test can
        // check that nothing happened.
        const int before = count;
        shell.Push(protocol::MakeScriptMessage("", std::move(data)));
        ASSERT_TRUE(shell.StepUntil([&] { return count > before; }));
        shell.Step(3);
    }

    ShellFixture shell{Scenes()};
    int count = 0;
    // Declared after shell and so destroyed before it.
    backend::MessageListeners::Subscription delivered;
};

// A transaction is taken whole or not at all. One complete message sets the ID and both balances;
// the five that follow must leave all three as they were.
TEST_F(ScriptMessageTest, TransactionUpdatesBothBalancesAndTheIdOnlyWhenComplete) {
    Global::KZ_Coins = 10;
    Global::Real_Coins = 20;
    shell.Enter("6_Home");  // no screen of the balances shows
    // The balances are replaced and not added to: 10 coins become 150, not 160.
    Deliver({{"TRANSACTION", ""}, {"ID", "T-9"}, {"COIN", 150}, {"CASH", 2500.5}});
    EXPECT_EQ(Global::LAST_TRAN_ID, "T-9");
    EXPECT_EQ(Global::KZ_Coins, 150);
    EXPECT_EQ(Global::Real_Coins, 2500.5);

    // The first three lack a field or have one of the wrong type. The last two carry a complete
    // transaction, but a LOGOUT or TOURNAMENT key in the same message takes precedence and the
    // transaction is not read.
    const Json ignored[] = {
        {{"TRANSACTION", ""}, {"ID", "T-10"}, {"COIN", 1}},                             // no cash
        {{"TRANSACTION", ""}, {"ID", "T-10"}, {"COIN", "1"}, {"CASH", 1}},              // coins as text
        {{"TRANSACTION", ""}, {"COIN", 1}, {"CASH", 1}},                                // no ID
        {{"LOGOUT", ""}, {"TRANSACTION", ""}, {"ID", "T-10"}, {"COIN", 1}, {"CASH", 1}},  // a logout only
        {{"TOURNAMENT", "C-1"}, {"GAME_NAME", "LUDO"}, {"TRANSACTION", ""}, {"ID", "T-10"}, {"COIN", 1}, {"CASH", 1}},
    };
    for (const Json& message : ignored) {
        Deliver(message);
        EXPECT_EQ(Global::LAST_TRAN_ID, "T-9") << message.dump();
        EXPECT_EQ(Global::KZ_Coins, 150) << message.dump();
        EXPECT_EQ(Global::Real_Coins, 2500.5) << message.dump();
    }
}

// Calls the decision function directly with a scene name, so none of these scenes has to be
// loaded. Four things must agree: the current game, the game named in the message, its cup ID and
// the cup scene showing.
TEST_F(ScriptMessageTest, CupDecisionNeedsTheCurrentCupOfTheGameWhoseCupSceneShows) {
    // The four cups have different IDs, so a match against the wrong game's cup would be noticed.
    SOCCER::Global_Soccer::TOURNAMENT_ID = "C-S";
    LUDO::Global_Ludo::TOURNAMENT_ID = "C-L";
    SNOOKER::Global_Snooker::TOURNAMENT_ID = "C-8";
    DICE::Global_Dice::TOURNAMENT_ID = "C-D";
    struct Case {
        GAME_NAME current;
        const char* scene;
        Json message;
        std::optional<GAME_NAME> reload;
    };
    // The first four cases are the accepted ones. The others each break the rule in one way and
    // expect no value, for example "C-X" while the current cup is "C-L".
    const Case cases[] = {
        {GAME_NAME::SOCCER, "SOCCER_Tournament", {{"TOURNAMENT", "C-S"}, {"GAME_NAME", "SOCCER"}}, GAME_NAME::SOCCER},
        {GAME_NAME::LUDO, "LUDO_Tournament", {{"TOURNAMENT", "C-L"}, {"GAME_NAME", "LUDO"}}, GAME_NAME::LUDO},
        {GAME_NAME::SNOOKER, "SNOOKER_Tournament", {{"TOURNAMENT", "C-8"}, {"GAME_NAME", "SNOOKER"}}, GAME_NAME::SNOOKER},
        {GAME_NAME::DICE, "DICE_Tournament", {{"TOURNAMENT", "C-D"}, {"GAME_NAME", "DICE"}}, GAME_NAME::DICE},
        // another cup of the same game
        {GAME_NAME::LUDO, "LUDO_Tournament", {{"TOURNAMENT", "C-X"}, {"GAME_NAME", "LUDO"}}, std::nullopt},
        // the cup's own game scene, its main scene
        {GAME_NAME::LUDO, "LUDO_Game", {{"TOURNAMENT", "C-L"}, {"GAME_NAME", "LUDO"}}, std::nullopt},
        {GAME_NAME::LUDO, "LUDO_Main", {{"TOURNAMENT", "C-L"}, {"GAME_NAME", "LUDO"}}, std::nullopt},
        // another game's cup scene shows
        {GAME_NAME::DICE, "DICE_Tournament", {{"TOURNAMENT", "C-L"}, {"GAME_NAME", "LUDO"}}, std::nullopt},
        // a game without cups; a name in another case; an ID that is not text
        {GAME_NAME::WHOT, "WHOT_Tournament", {{"TOURNAMENT", "C-L"}, {"GAME_NAME", "WHOT"}}, std::nullopt},
        {GAME_NAME::LUDO, "LUDO_Tournament", {{"TOURNAMENT", "C-L"}, {"GAME_NAME", "ludo"}}, std::nullopt},
        {GAME_NAME::LUDO, "LUDO_Tournament", {{"TOURNAMENT", 7}, {"GAME_NAME", "LUDO"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        Global::GameName = c.current;
        EXPECT_EQ(CupToReload(backend::Data(c.message), c.scene), c.reload) << c.scene << " " << c.message.dump();
    }
}

// The same message is sent with the cup scene showing and again after it is gone; the count rises
// to 1 the first time and stays there. TOURNAMENT_ID is still "C-S" at the end, so the missing
// reload comes from the scene and not from the ID.
TEST_F(ScriptMessageTest, TournamentReloadsTheBracketOfTheShowingCupOnly) {
    SOCCER::Global_Soccer::TOURNAMENT_ID = "C-S";
    Global::GameName = GAME_NAME::SOCCER;
    shell.Enter("SOCCER_Tournament");
    Deliver({{"TOURNAMENT", "C-S"}, {"GAME_NAME", "SOCCER"}});
    EXPECT_EQ(Observed().bracketReloads, 1);
    Deliver({{"TOURNAMENT", "C-other"}, {"GAME_NAME", "SOCCER"}});
    EXPECT_EQ(Observed().bracketReloads, 1);
    // After the cup scene is gone the same message meets nothing.
    shell.Enter("SOCCER_Game");
    Deliver({{"TOURNAMENT", "C-S"}, {"GAME_NAME", "SOCCER"}});
    EXPECT_EQ(Observed().bracketReloads, 1);
}

// The state is requested when the message names both the current game and its current match. An
// old match ID leaves the count at 1.
TEST_F(ScriptMessageTest, GameStatusMakesTheCurrentMatchRequestItsState) {
    Whot_Game::Global_Whot::GameID = "M-W";
    LUDO::Global_Ludo::GameID = "M-L";
    SNOOKER::Global_Snooker::GameID = "M-8";
    SOCCER::Global_Soccer::GameID = "M-S";
    const std::pair<GAME_NAME, const char*> games[] = {
        {GAME_NAME::WHOT, "M-W"}, {GAME_NAME::LUDO, "M-L"}, {GAME_NAME::SNOOKER, "M-8"}, {GAME_NAME::SOCCER, "M-S"}};
    for (auto [game, id] : games) {
        const std::string name(ToString(game));
        Global::GameName = game;
        shell.Enter(name + "_Game");
        // Cleared after the scene has loaded, so that a request made while entering it would not
        // be counted as an answer to the message.
        Observed().stateRequests = 0;
        Deliver({{"GAME_STATUS", "CHANGED"}, {"GAME_NAME", name}, {"GameID", id}});
        EXPECT_EQ(Observed().stateRequests, 1) << name;
        Deliver({{"GAME_STATUS", "CHANGED"}, {"GAME_NAME", name}, {"GameID", "M-old"}});
        EXPECT_EQ(Observed().stateRequests, 1) << name;
    }
    // A match of another game named while this one shows.
    Deliver({{"GAME_STATUS", "CHANGED"}, {"GAME_NAME", "LUDO"}, {"GameID", "M-L"}});
    // The loop ended on SOCCER. The message names LUDO with a match ID that is still set for that
    // game, so the ID alone would fit; the current game decides against it.
    EXPECT_EQ(Observed().stateRequests, 1);
}

// Two ways to get no request although the IDs match: DICE does not react to this message, and a
// LUDO match whose scene has been left has nothing to ask.
TEST_F(ScriptMessageTest, GameStatusLeavesDiceAndScenesThatAreGone) {
    DICE::Global_Dice::GameID = "M-D";
    Global::GameName = GAME_NAME::DICE;
    shell.Enter("DICE_Game");
    Deliver({{"GAME_STATUS", "CHANGED"}, {"GAME_NAME", "DICE"}, {"GameID", "M-D"}});
    EXPECT_EQ(Observed().stateRequests, 0);

    LUDO::Global_Ludo::GameID = "M-L";
    Global::GameName = GAME_NAME::LUDO;
    shell.Enter("LUDO_Game");
    // Leaving the scene does not clear GameID or GameName, so both still point at the match when
    // the message arrives.
    shell.Enter("6_Home");
    Deliver({{"GAME_STATUS", "CHANGED"}, {"GAME_NAME", "LUDO"}, {"GameID", "M-L"}});
    EXPECT_EQ(Observed().stateRequests, 0);
}

// The type is compared without regard to case. Another type, or a notification without CONTENT,
// adds no entry, so one text is listed after three messages.
TEST_F(ScriptMessageTest, NotificationsReachTheListInAnyCaseAndOthersAreDropped) {
    shell.Enter("TEST_Notify");
    Deliver({{"TYPE", "NoTiFiCaTiOn"}, {"CONTENT", "Ade sent you a gift"}, {"SENDER", "P-2"}});
    Deliver({{"TYPE", "chat"}, {"CONTENT", "dropped"}});
    Deliver({{"TYPE", "notification"}});
    EXPECT_EQ(ListedNotifications(), std::vector<std::string>{"Ade sent you a gift"});
    shell.Enter("6_Home");  // no list here: the notification is dropped
    Deliver({{"TYPE", "notification"}, {"CONTENT", "late"}});
    // Delivering without a list is an ordinary case: the message is handled and leaves nothing
    // behind.
    EXPECT_EQ(NotificationManager::Find(), nullptr);
}

// Scenes may create the manager's object again. The copy has to go without taking over Instance
// and without leaving a listener, or each message would be handled twice.
TEST_F(ScriptMessageTest, ALaterCopyDestroysItselfAndTheFirstStaysTheOnlyListener) {
    auto* first = ScriptMessageManager::Instance.get();
    engine::GameObject::Create("ScriptMessageManager").AddComponent<ScriptMessageManager>();
    // The steps let the copy start and its destruction take effect before the checks.
    shell.Step(2);
    EXPECT_EQ(ScriptMessageManager::Instance.get(), first);
    // The manager's listener and this test's own.
    EXPECT_EQ(Backend_Manager::Instance->Client().ScriptMessages().Size(), 2u);
}

// The request type is spelled SEND_MESSGAE in the code, and the lookup has to use the same
// spelling to find it.
TEST_F(ScriptMessageTest, SendMessageDataSendsTheFourAttributes) {
    ScriptMessageManager::Instance->SendMessageData("P-2/P-3", "notification", "hello", "LUDO");
    ASSERT_TRUE(shell.StepUntil([&] { return !shell.RequestsFor("SEND_MESSGAE").empty(); }));
    const Json attributes = shell.RequestsFor("SEND_MESSGAE").front()["attributes"];
    // The whole object is compared, so a missing, renamed or additional attribute fails the test.
    // The recipients travel as one string with slashes between the IDs.
    EXPECT_EQ(attributes, (Json{{"PlayerIDList", "P-2/P-3"}, {"TYPE", "notification"}, {"CONTENT", "hello"},
                                {"GAME_NAME", "LUDO"}}));
}

// The real server pushes a settled transaction to the app's logged-in player.
class ScriptMessageServerTest : public test_support::AppServerFixture {
protected:
    // The base SetUp comes first and prepares the server side; the app is then started with just
    // the script message objects.
    void SetUp() override {
        AppServerFixture::SetUp();
        BootShell(AddScriptMessageObjects);
    }
    // The pushed balances and ID are globals, so they are cleared here before the base fixture is
    // torn down.
    void TearDown() override {
        Global::KZ_Coins = Global::Real_Coins = 0;
        Global::LAST_TRAN_ID = "";
        AppServerFixture::TearDown();
    }
};

TEST_F(ScriptMessageServerTest, APushedTransactionUpdatesGlobal) {
    std::string playerId;
    // A separate client registers the account. The app then logs in with the same number, so the
    // push to playerId reaches the app.
    backend::Client& setup = NewClient();
    playerId = Register(setup, "08031234567");
    backend::Reply login = LogInTheApp("08031234567");
    ASSERT_FALSE(login.HasErrors()) << login.GetErrors().ToJson();

    // The pair holds coins and then cash, and the app is expected to show exactly these: 300 and
    // 1700.
    server::money::MatchMoney::Movement movement{playerId, "TX-42", {300, 1700}};
    ASSERT_TRUE(server->Push().PushScriptMessage(playerId, server::money::TransactionRecord(movement)));
    // The push arrives some steps later, so the test waits for the ID. Both balances are read
    // right after it and must be in place by the time the ID has changed.
    ASSERT_TRUE(StepUntil([] { return Global::LAST_TRAN_ID == "TX-42"; }));
    EXPECT_EQ(Global::KZ_Coins, 300);
    EXPECT_EQ(Global::Real_Coins, 1700);
}

}  // namespace
