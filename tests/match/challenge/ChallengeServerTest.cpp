// A friend challenge through the real server in process: a bare backend client challenges the
// app's user, the app shows the challenge and accepts it, and the started challenge opens the
// game's match scene in friend mode on the app.
#include <optional>

#include "core/Backend_Manager.h"
#include "core/Global.h"
#include "core/caches/CacheObjects.h"
#include "match/challenge/InviteManager.h"
#include "match/challenge/InviteObjects.h"
#include "platform/backend/Matchmaking.h"
#include "platform/engine/Scene.h"
#include "platform/engine/testing/UiHarness.h"
#include "protocol/Matchmaking.h"
#include "protocol/Messages.h"
#include "server/auth/PasswordHasher.h"
#include "server/store/Ledger.h"
#include "server/store/Players.h"
#include "tests/support/AppServerFixture.h"

namespace {

constexpr const char* kPassword = "abc123";

// Two players live on one server: the app is logged in as Ade, and Bola acts through a plain
// client without any app around it.
class ChallengeServerTest : public test_support::AppServerFixture {
protected:
    void SetUp() override {
        // Has to come first, because CreatePlayer needs the server's database and the clock.
        AppServerFixture::SetUp();
        userId = CreatePlayer("2348010000001", "Ade", 1000);
        challengerId = CreatePlayer("2348010000002", "Bola", 1000);
        // An empty scene under the match scene's name gives the manager something to load without
        // bringing up the game.
        engine::SceneManager::Register("WHOT_Main", [](engine::Scene&) {});
        BootShell([] {
            AddCacheObjects();
            AddInviteObjects();
        });
        challenger = &NewClient();
        ASSERT_FALSE(Login(*challenger, "2348010000002", kPassword).HasErrors());
        LogInAsUser("2348010000001");
    }
    // These globals are static and outlive the test, so they go back to neutral values before the
    // base fixture is taken down.
    void TearDown() override {
        Global::IsFriendMode = Global::FirstDeposit = false;
        Global::KZ_Coins = 0;
        Global::UserId = "";
        Global::GameName = GAME_NAME::NONE;
        AppServerFixture::TearDown();
    }

    // Writes the player straight into the store instead of registering through a client. Returns
    // the new id, or an empty string if none was created.
    std::string CreatePlayer(const std::string& phone, const std::string& nick, std::int64_t coins) {
        server::store::Db& db = server->Database();
        server::store::NewPlayer record;
        record.phone = phone;
        record.passwordHash = server::auth::PasswordHasher({1, 8 * 1024}).Hash(kPassword);
        record.nickName = nick;
        record.deviceId = "device-1";
        auto id = server::store::Players(db).Create(record, clock.NowMs());
        EXPECT_TRUE(id);
        // The balance comes from a booked ledger entry, so the server has coins on record when the
        // stake matters.
        std::vector<server::store::LedgerEntry> deposit{{*id, server::store::Currency::Coin, coins}};
        server::store::Ledger(db).Book(deposit, "test deposit", clock.NowMs());
        return id.value_or("");
    }

    // Logs the app in, then fills by hand the globals that decide whether a challenge may be
    // shown. The 1000 coins match the amount booked for this player in SetUp.
    void LogInAsUser(const std::string& phone) {
        backend::Reply reply = LogInTheApp(phone, kPassword);
        ASSERT_FALSE(reply.HasErrors()) << reply.GetErrors().ToJson();
        Global::UserId = userId;
        Global::FirstDeposit = true;
        Global::KZ_Coins = 1000;
    }

    // Points at the client that NewClient returned by reference; nothing here deletes it.
    backend::Client* challenger = nullptr;
    std::string userId, challengerId;
};

TEST_F(ChallengeServerTest, TheAppAcceptsAFriendsChallengeAndReachesTheStartedState) {
    std::size_t started = 0;
    // Subscribed before the challenge is created, so the started message can't slip past.
    auto onStarted = challenger->Messages(protocol::kChallengeStartedMessage).Add([&](const backend::Data&) { ++started; });
    std::optional<backend::Reply> created;
    // The text holds game, stake and player count: \"1/100/2\" is WHOT for 100 with two players,
    // as the checks at the end confirm. The challenger is listed among the challenged as well, and
    // the challenge ends 120 seconds from the fixture's clock.
    backend::CreateChallengeRequest(*challenger)
        .SetChallengeMessage("1/100/2")
        .SetUsersToChallenge({challengerId, userId})
        .SetEndTime(clock.NowMs() + 120000)
        .Send([&](const backend::Reply& r) { created = r; });
    // The reply only arrives while the fixture is stepped, so its content can't be looked at
    // before this wait.
    ASSERT_TRUE(StepUntil([&] { return created.has_value(); }));
    ASSERT_FALSE(created->HasErrors()) << created->GetErrors().ToJson();
    const std::string id = created->GetFields().GetString(protocol::kChallengeInstanceIdKey).value_or("");

    auto& invite = *InviteManager::Instance;
    // Both conditions are awaited: the manager holds the challenge and its panel is open.
    ASSERT_TRUE(StepUntil([&] { return invite.isEvent && invite.IsPanelOpen(); }));
    EXPECT_EQ(invite.ChallengeInstanceID, id);
    EXPECT_EQ(invite.ChallengerId, challengerId);
    // The name cache fetches the challenger's nickname from the server.
    ASSERT_TRUE(StepUntil([&] { return invite.TXT_Msg->text == "Bola has challenged you in WHOT for ₦100"; }));

    // Goes through the button itself, so its wiring is tested along with the accept.
    ASSERT_TRUE(engine::ui::harness::Click("InviteManager/Panel_Accept/BTN_Accept"));
    ASSERT_TRUE(StepUntil([&] { return engine::SceneManager::ActiveSceneName() == "WHOT_Main"; }));
    EXPECT_TRUE(Global::IsFriendMode);
    EXPECT_EQ(Global::GameName, GAME_NAME::WHOT);
    EXPECT_FALSE(invite.isEvent);
    // Accepting ends the event but keeps the id, stake and player count, which describe the match
    // being opened.
    EXPECT_EQ(invite.ChallengeInstanceID, id);
    EXPECT_EQ(invite.BetPlace, 100);
    EXPECT_EQ(invite.MaxPlayers, 2);
    // The challenger hears of the start over its own connection, possibly after the app has
    // changed scene, hence another wait.
    EXPECT_TRUE(StepUntil([&] { return started == 1; }));
}

}  // namespace
