/*
 * Exercises accounts through real client links: registering, logging in, lockout, blocking,
 * password reset, one live session per account, and the records a player may load. Most tests log
 * in with the fixture's helpers, send events and compare the reply, and some look into the
 * database for what the reply does not show. The tests at the end restart the server with costly
 * password hashing and a single hashing thread, to check that logins neither hold up other clients
 * nor pile up without limit.
 */
#include "tests/server/integration/ServerFixture.h"

#include "platform/backend/Matchmaking.h"

#include "server/store/AuthTables.h"
#include "server/store/Ledger.h"
#include "server/store/Players.h"
#include "server/store/ResumeTokens.h"

namespace server::testing {
namespace {

using protocol::Json;

class AccountTest : public ServerFixture {};

TEST_F(AccountTest, RegisterWithOtpThenLogIn) {
    backend::Client& client = NewClient();
    std::string id = Register(client, "08031234567");
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(client.IsAuthenticated());
    EXPECT_FALSE(Event(client, "REGISTER_PLAYER_NICK", {{"NickName", "Ada"}}).HasErrors());

    backend::Client& other = NewClient();
    // A second account is needed, since the nickname has to clash with another player's. "ADA"
    // against "Ada" shows that upper and lower case do not make names different.
    Register(other, "08031234568");
    EXPECT_TRUE(Event(other, "REGISTER_PLAYER_NICK", {{"NickName", "ADA"}}).HasErrors());
    EXPECT_TRUE(Event(other, "REGISTER_PLAYER_NICK", {{"NickName", "has space"}}).HasErrors());

    backend::Client& device = NewClient();
    // A fresh link shows that the account and its nickname were stored, not just remembered by the
    // first session.
    auto reply = Login(device, "08031234567", "abc123");
    ASSERT_FALSE(reply.HasErrors()) << reply.GetErrors().ToJson();
    auto record = reply.GetScriptData().GetData("PlayerData");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetString("PlayerID"), id);
    EXPECT_EQ(record->GetString("NickName"), "Ada");
    EXPECT_EQ(reply.GetFields().GetString("userId"), id);
}

TEST_F(AccountTest, LoginFailuresAndLockout) {
    backend::Client& client = NewClient();
    Register(client, "08031234567");
    // A number without an account is answered with its own action, apart from a wrong password.
    EXPECT_EQ(Login(client, "08030000000", "abc123").GetErrors().GetString("action"), "PHONE");
    // The password is right here, so the old client version alone causes the refusal; the reply
    // names the version to update to.
    EXPECT_EQ(Login(client, "08031234567", "abc123", "2.23.0").GetErrors().Json(),
              (Json{{"action", "Version"}, {"Version", "2.24.0"}}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Login(client, "08031234567", "wrong9").GetErrors().GetString("DETAILS"), "UNRECOGNISED");
    // The fifth wrong password is the one that locks: four answers of UNRECOGNISED, then LOCKED.
    EXPECT_EQ(Login(client, "08031234567", "wrong9").GetErrors().GetString("DETAILS"), "LOCKED");
    // Locked: the right password is refused too, without an action and not as UNRECOGNISED.
    auto locked = Login(client, "08031234567", "abc123");
    EXPECT_FALSE(locked.GetErrors().Has("action"));
    EXPECT_EQ(locked.GetErrors().GetString("DETAILS"), "LOCKED");
    // The lock ends with time alone. After one hour on the test clock the right password works
    // again.
    clock.Advance(60 * 60 * 1000);
    EXPECT_FALSE(Login(client, "08031234567", "abc123").HasErrors());
}

TEST_F(AccountTest, BlockedAccount) {
    std::string id;
    backend::Client& client = LoggedIn("08031234567", &id);
    // The status is written straight to the store, so nothing tells the live session and its link
    // stays open. The checks below show what such a session can still do.
    store::Players(server->Database()).SetStatus(id, store::kStatusBlocked);
    // The live session learns it from its next record load or status report...
    auto record = Event(client, "LOAD_DATA_PLAYER").GetScriptData().GetData("PlayerData");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetInt("PlayerStatus"), 0);
    auto status = Event(client, "PLAYER_STATUS_UPDATE", {{"DeviceID", "device-1"}, {"LastGameName", "NONE"},
                                                         {"LastSceneName", "HOME"}, {"LastGameID", ""},
                                                         {"Version", "2.24.0"}});
    // Live sessions get "Block", while the login at the end of this test gets "BLOCK". The two
    // spellings are separate answers that a client must tell apart.
    EXPECT_EQ(status.GetErrors().GetString("action"), "Block");
    // ...every other event and request is refused, and a new login too.
    EXPECT_EQ(Event(client, "LOAD_DATA_PROJECT").GetErrors().GetString("action"), "Block");
    // The block has to hold for each kind of request, not only for events. The arguments need not
    // name real things, because the refusal is expected whatever they hold.
    const backend::Reply refused[] = {
        Call(client, backend::MatchmakingRequest(client).SetMatchShortCode("WHOT_2").SetMatchGroup("").SetSkill(100)),
        Call(client, backend::CreateChallengeRequest(client).SetChallengeMessage("1/100/2").SetUsersToChallenge({"x"})),
        Call(client, backend::AcceptChallengeRequest(client).SetChallengeInstanceId("C1")),
        Call(client, backend::UploadUrlRequest(client)),
        Call(client, backend::PushRegistrationRequest(client).SetDeviceOS("android").SetPushId("push-token")),
    };
    for (const backend::Reply& reply : refused) EXPECT_EQ(reply.GetErrors().GetString("action"), "Block");
    backend::Client& again = NewClient();
    EXPECT_EQ(Login(again, "08031234567", "abc123").GetErrors().GetString("action"), "BLOCK");
}

TEST_F(AccountTest, SecondDeviceEndsFirstSession) {
    backend::Client& first = LoggedIn("08031234567", nullptr, "device-1");
    int terminated = 0;
    auto subscription1 = first.SessionTerminated().Add([&](const backend::Data&) { ++terminated; });
    backend::Client& second = NewClient();
    // The first device is logged in but not in a game, so the second login is let in and takes the
    // account over.
    ASSERT_FALSE(Login(second, "08031234567", "abc123", "2.24.0", "device-2").HasErrors());
    // The first client must be polled to receive the message. Exactly one is expected, and after
    // it the session is gone on the client's side as well as on the server's.
    EXPECT_TRUE(backend::testing::PollUntil(first, [&] { return terminated == 1; }));
    EXPECT_FALSE(first.IsAuthenticated());
    EXPECT_TRUE(Event(first, "LOAD_DATA_PLAYER").HasErrors());
    EXPECT_FALSE(Event(second, "LOAD_DATA_PLAYER").HasErrors());
}

TEST_F(AccountTest, PasswordResetEndsTheLiveSessionAndEveryResumeToken) {
    backend::Client& setup = NewClient();
    const std::string id = Register(setup, "08031234567");
    backend::Client& thief = NewClient();
    auto login = Login(thief, "08031234567", "abc123");
    // The token is kept from before the reset, so that it can be looked up afterwards.
    const std::string token = login.GetFields().GetString("authToken").value_or("");
    ASSERT_FALSE(token.empty());
    int terminated = 0;
    auto subscription = thief.SessionTerminated().Add([&](const backend::Data&) { ++terminated; });

    backend::Client& owner = NewClient();
    auto recovery = Call(owner, backend::AuthenticationRequest(owner)
                                    .SetUserName("08031234567")
                                    .SetPassword("#KDRMQ")
                                    .SetScriptData({{"action", "passwordRecoveryRequest"}, {"phone_num", "08031234567"}}));
    // Recovery runs through the login request, chosen by the action in its script data. Its
    // success also comes back in the errors, as the action "complete", so HasErrors cannot tell
    // success from failure here.
    ASSERT_EQ(recovery.GetErrors().GetString("action"), "complete");
    // The second step proves ownership of the number with the one-time password sent out by the
    // first, and sets the new password.
    auto reset = Call(owner, backend::AuthenticationRequest(owner)
                                 .SetUserName("08031234567")
                                 .SetPassword("#KDRMQ")
                                 .SetScriptData({{"action", "resetPasswordRequest"},
                                                 {"phone_num", "08031234567"},
                                                 {"password", "new456"},
                                                 {"otp", OtpFromOutbox("08031234567")}}));
    ASSERT_EQ(reset.GetErrors().GetString("action"), "complete");

    EXPECT_TRUE(backend::testing::PollUntil(thief, [&] { return terminated == 1; }));
    EXPECT_TRUE(Event(thief, "LOAD_DATA_PLAYER").HasErrors());
    // The clock has not moved since the login, so the token is gone because of the reset and not
    // because it ran out.
    EXPECT_FALSE(store::ResumeTokens(server->Database()).PlayerOf(token, clock.NowMs()));
    EXPECT_FALSE(server->LiveSessions().Find(id));
    EXPECT_FALSE(Login(NewClient(), "08031234567", "new456").HasErrors());
}

TEST_F(AccountTest, AccountInAGameElsewhereIsRefused) {
    backend::Client& first = LoggedIn("08031234567", nullptr, "device-1");
    // The report of a game scene with a game ID is what marks the account as playing; without it
    // the second device would simply take over.
    Event(first, "PLAYER_STATUS_UPDATE", {{"DeviceID", "device-1"}, {"LastGameName", "WHOT"},
                                          {"LastSceneName", "GAME"}, {"LastGameID", "m1"}, {"Version", "2.24.0"}});
    backend::Client& second = NewClient();
    EXPECT_EQ(Login(second, "08031234567", "abc123", "2.24.0", "device-2").GetErrors().GetString("action"), "INPLAY");
    // The same device may come back (a crashed app restarting).
    EXPECT_FALSE(Login(second, "08031234567", "abc123", "2.24.0", "device-1").HasErrors());
}

TEST_F(AccountTest, OwnAndPublicRecords) {
    std::string id;
    backend::Client& client = LoggedIn("08031234567", &id);
    Event(client, "REGISTER_PLAYER_NICK", {{"NickName", "Ada"}});
    // Booked directly in the ledger to give the account different amounts in each currency: coins
    // must show up as KZCoins and cash as RealCoins, and a mix-up would be seen.
    store::LedgerEntry credit[] = {{id, store::Currency::Coin, 700}, {id, store::Currency::Cash, 25}};
    store::Ledger(server->Database()).Book(credit, "test", clock.NowMs());

    auto own = Event(client, "LOAD_DATA_PLAYER").GetScriptData().GetData("PlayerData");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GetLong("KZCoins"), 700);
    EXPECT_EQ(own->GetLong("RealCoins"), 25);
    EXPECT_EQ(own->GetString("DeviceID"), "device-1");
    // A plain credit raises the balances but not the winnings.
    EXPECT_EQ(own->GetLong("TotalWinning"), 0);

    backend::Client& viewer = LoggedIn("08031234568");
    auto other = Event(viewer, "LOAD_DATA_PLAYER", {{"Player_ID", id}});
    // The whole object is compared, so any field added to the public record, such as a balance or
    // the device ID, fails the test.
    EXPECT_EQ(other.GetScriptData().GetData("PlayerData")->Json(),
              (Json{{"PlayerID", id}, {"NickName", "Ada"}, {"ImageID", ""}, {"TotalWinning", 0}}));
    auto unknown = Event(viewer, "LOAD_DATA_PLAYER", {{"Player_ID", "nobody"}});
    // An unknown player is no error: the reply just lacks the record.
    EXPECT_FALSE(unknown.HasErrors());
    EXPECT_FALSE(unknown.GetScriptData().Has("PlayerData"));
}

TEST_F(AccountTest, StatusReportIsStoredAndVersionGated) {
    std::string id;
    backend::Client& client = LoggedIn("08031234567", &id);
    Json report{{"DeviceID", "device-1"}, {"LastGameName", "LUDO"}, {"LastSceneName", "MAIN"},
                {"LastGameID", ""}, {"Version", "2.24.0"}};
    auto ok = Event(client, "PLAYER_STATUS_UPDATE", report);
    ASSERT_FALSE(ok.HasErrors());
    EXPECT_EQ(ok.GetScriptData().GetData("PlayerData")->GetInt("PlayerStatus"), 1);
    // The reply does not show the stored game and scene, so they are read from the table.
    // Parameters are numbered from 1 and result columns from 0.
    auto q = server->Database().Prepare("SELECT last_game_name, last_scene_name FROM players WHERE id = ?");
    q.Bind(1, id);
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Text(0), "LUDO");
    EXPECT_EQ(q.Text(1), "MAIN");

    report["Version"] = "2.1.0";
    // The required version stands under "value" here, but under "Version" in the refusal of a
    // login.
    EXPECT_EQ(Event(client, "PLAYER_STATUS_UPDATE", report).GetErrors().Json(),
              (Json{{"action", "Version"}, {"value", "2.24.0"}}));
}

TEST_F(AccountTest, ProjectDataAndSeasonCarryEveryKey) {
    backend::Client& client = LoggedIn("08031234567");
    auto project = Event(client, "LOAD_DATA_PROJECT").GetScriptData();
    for (const char* key : {"BuyNumbers", "ProfitNumbers", "SupportNumbers", "ChatTemplete"})
        EXPECT_TRUE(project.GetStringList(key)) << key;
    // The values of these switches are left open; what counts is that reading them does not throw.
    EXPECT_NO_THROW(project.GetBoolean("EnableMTN"));
    EXPECT_NO_THROW(project.GetBoolean("EnableReseller"));
    auto social = project.GetData("SocialUrls");
    ASSERT_TRUE(social);
    for (const char* key : {"Facebook", "Instagram", "Twitter"}) EXPECT_TRUE(social->GetString(key)) << key;

    auto reply = Event(client, "COMPETITION_SEASON_LOAD").GetScriptData();
    auto season = reply.GetData("SeasonData");
    ASSERT_TRUE(season);
    EXPECT_EQ(season->GetString("ID"), "SEASON-1");
    EXPECT_GT(season->GetLong("EndTime"), season->GetLong("StartTime"));
    for (const char* key : {"MaxGamePlays_Daily", "MaxGamePlays_Weekly"}) EXPECT_NO_THROW(season->GetLong(key));
    EXPECT_EQ(season->GetNumberList("PrizesDaily")->size(), 3u);
    EXPECT_EQ(season->GetNumberList("PrizesWeekly")->size(), 3u);
    // Each of the two point tables must have an entry for each of the four games.
    for (const char* map : {"PointsWon", "PointsLost"})
        for (const char* game : {"SNOOKER", "DICE", "WHOT", "LUDO"}) EXPECT_NO_THROW(season->GetData(map)->GetInt(game));
    EXPECT_TRUE(season->GetData("Other")->GetBoolean("Enable_Normal"));
    EXPECT_FALSE(reply.Has("PlayerData"));
}

// Logins at a real hashing cost, with one hashing thread.
class SlowHashTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // The base SetUp has already started a server with the ordinary settings. It is stopped
        // and started anew because the hashing settings have to be in place at the start. Each
        // hash then takes 32 MiB, and the single thread makes logins wait for one another.
        server.reset();
        config.hashOps = 2;
        config.hashMemKiB = 32 * 1024;
        config.hashThreads = 1;
        StartServer();
    }
    // Sends without waiting, so that several logins can be under way at once. Replies append their
    // mark to order, which must therefore outlive them. The password is wrong on purpose; the
    // tests are about the time the hashing takes, not about getting in.
    void SendLogin(backend::Client& client, const std::string& phone, std::vector<int>& order, int mark) {
        backend::AuthenticationRequest(client)
            .SetUserName(phone)
            .SetPassword("wrong9")
            .SetScriptData({{"action", "authenticationRequest"}, {"device_id", "d"}, {"version", "2.24.0"}})
            .Send([&order, mark](const backend::Reply&) { order.push_back(mark); });
    }
};

TEST_F(SlowHashTest, AnUnrelatedClientIsServedWhileLoginsHash) {
    // Logged in beforehand, so that its event later needs no hashing of its own.
    backend::Client& bystander = LoggedIn("08031234567");
    backend::Client& setup = NewClient();
    Register(setup, "08031234568");
    backend::Client& attacker = NewClient();
    // PollUntil polls only the client it is given, so the condition polls the other one to keep
    // both links going. The link must be up before the burst is sent.
    ASSERT_TRUE(backend::testing::PollUntil(attacker, [&] {
        bystander.Poll();
        return attacker.IsAvailable();
    }));

    // Four logins in one burst on one link, so the server reads them together; the event goes
    // out once the first of them is answered. Hashed on the server's loop, all four would be
    // answered before the event was even read.
    std::vector<int> order;  // 0: the bystander's event, 1: a login
    // Four wrong passwords stay below the five that lock an account, so the lockout does not come
    // into play.
    for (int i = 0; i < 4; ++i) SendLogin(attacker, "08031234568", order, 1);
    ASSERT_TRUE(backend::testing::PollUntil(attacker, [&] {
        bystander.Poll();
        return !order.empty();
    }, std::chrono::seconds(20)));
    backend::LogEventRequest event(bystander);
    event.SetEventKey("LOAD_DATA_PLAYER");
    // Called without waiting; the mark 0 is added when the reply comes in, which gives its place
    // among the logins.
    event.Send([&](const backend::Reply& reply) {
        EXPECT_FALSE(reply.HasErrors());
        order.push_back(0);
    });
    // Waits for all five replies, four logins and one event. An order such as 1, 0, 1, 1, 1
    // passes, since a login was still answered after the event; 1, 1, 1, 1, 0 means the event had
    // to wait for all the hashing, and fails.
    ASSERT_TRUE(backend::testing::PollUntil(bystander, [&] {
        attacker.Poll();
        return order.size() == 5;
    }, std::chrono::seconds(20)));
    // The three hashes left run one after another on the one hashing thread; the event is
    // served while they run.
    EXPECT_NE(order.back(), 0);
}

TEST_F(SlowHashTest, LoginsBeyondTheQueueAreAnsweredBusyAndChangeNothing) {
    server.reset();
    // Room for one login at a time, so that two sent together are already one too many. The
    // setting is read at the start, hence the new restart.
    config.hashQueue = 1;
    StartServer();
    backend::Client& setup = NewClient();
    Register(setup, "08031234568");
    backend::Client& first = NewClient();
    backend::Client& second = NewClient();
    // Both links must be up before either login goes out. If the second client were still
    // connecting, the first hash could be finished by the time its login arrived, and nothing
    // would be refused.
    ASSERT_TRUE(backend::testing::PollUntil(second, [&] {
        first.Poll();
        return first.IsAvailable() && second.IsAvailable();
    }));
    std::vector<std::string> details;
    for (backend::Client* client : {&first, &second})
        backend::AuthenticationRequest(*client)
            .SetUserName("08031234568")
            .SetPassword("wrong9")
            .SetScriptData({{"action", "authenticationRequest"}, {"device_id", "d"}, {"version", "2.24.0"}})
            .Send([&](const backend::Reply& reply) {
                auto errors = reply.GetErrors();
                // The hashed login reports under DETAILS and the one turned away under error, so
                // whichever is present is kept.
                details.push_back(errors.GetString("DETAILS").value_or(errors.GetString("error").value_or("")));
            });
    ASSERT_TRUE(backend::testing::PollUntil(first, [&] {
        second.Poll();
        return details.size() == 2;
    }, std::chrono::seconds(20)));
    // Either reply may come first, so the texts are sorted before they are compared; capitals sort
    // before small letters, which puts UNRECOGNISED ahead of busy.
    std::sort(details.begin(), details.end());
    EXPECT_EQ(details, (std::vector<std::string>{"UNRECOGNISED", "busy"}));
    // Only the hashed attempt counted toward the lockout.
    EXPECT_EQ(store::AuthTables(server->Database()).CountLoginFailuresSince("08031234568", 0), 1);
}

}  // namespace
}  // namespace server::testing
