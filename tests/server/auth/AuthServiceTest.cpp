#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "server/auth/AuthService.h"
#include "server/common/Random.h"
#include "server/store/Migrations.h"

namespace server::auth {
namespace {

// Keeps the last message so that a test can answer with the code the service sent. The code is
// taken as the final six characters, so the text must end with it; a text shorter than six
// characters would make substr throw.
class CapturingSms final : public SmsSender {
public:
    void Send(std::string_view phone, std::string_view text) override {
        lastPhone = phone;
        lastCode = std::string(text.substr(text.size() - 6));
        ++count;
    }
    std::string lastPhone, lastCode;
    int count = 0;
};

// Stands in for the live sessions: a test sets inGame to make every player count as playing
// elsewhere, and the IDs of ended sessions are collected in order.
class NoSessions final : public LiveSessionView {
public:
    bool InGameElsewhere(std::string_view, std::string_view) const override { return inGame; }
    void EndSessionOf(std::string_view playerId) override { ended.emplace_back(playerId); }
    bool inGame = false;
    std::vector<std::string> ended;
};

class AuthTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("tarmolin-auth-" + RandomHex(6));
        std::filesystem::create_directories(dir);
        db = std::make_unique<store::Db>(dir / "db.sqlite");
        store::Migrate(*db, store::ServerMigrations());
        // Only the hash cost and the key are set. The limits, the lifetimes and the minimum
        // version that the tests rely on are left as they come, so changing them means changing
        // the numbers below.
        AuthSettings s;
        s.hashCost = {1, 8192};
        s.otpSecret = std::string(32, 'k');
        auth = std::make_unique<AuthService>(*db, clock, sms, sessions, inlinePool, s);
    }
    void TearDown() override {
        // The service was built on a reference to the database, so it goes first. The database is
        // then closed before its directory is deleted.
        auth.reset();
        db.reset();
        std::filesystem::remove_all(dir);
    }

    // The inline pool answers before the call returns.
    AuthOutcome Authenticate(const Json& request, const RequestOrigin& origin = {}) {
        // The callback writes to this local by reference. That holds only while the pool answers
        // inline; a pool answering later would write to a variable that is gone.
        AuthOutcome outcome;
        auth->Authenticate(request, origin, [&](AuthOutcome o) { outcome = std::move(o); });
        return outcome;
    }
    AuthOutcome Register(const Json& request, const RequestOrigin& origin = {}) {
        AuthOutcome outcome;
        auth->Register(request, origin, [&](AuthOutcome o) { outcome = std::move(o); });
        return outcome;
    }

    static Json Request(std::string user, std::string password, Json data) {
        return Json{{"userName", user}, {"password", password}, {"scriptData", data}};
    }
    // A sent code is reported through errors as the action complete, so callers compare errors to
    // see success. The version parameter lets a test pose as an older app.
    AuthOutcome OtpRequest(const std::string& phone, const std::string& version = "2.24.0") {
        return Register(Request(phone, "abc123", {{"action", "otpRequest"}, {"PHONE_NUM", phone},
                                                        {"version", version}, {"device_id", "d1"}}));
    }
    AuthOutcome Create(const std::string& phone, const std::string& otp, const std::string& password = "abc123") {
        return Register(Request(phone, password,
                                      {{"action", "registerRequest"}, {"otp", otp}, {"PHONE_NUM", phone},
                                       {"FULL_NAME", "Ada Obi"}, {"DOB", "1/2/1990"}, {"SEX", "F"},
                                       {"REFERRAL", ""}, {"EMAIL", ""}, {"DEVICE", "d1"}}));
    }
    AuthOutcome Login(const std::string& phone, const std::string& password, const std::string& version = "2.24.0") {
        return Authenticate(Request(phone, password, {{"action", "authenticationRequest"}, {"device_id", "d1"},
                                                            {"version", version}, {"push_token", ""}}));
    }
    // Uses up one code send for the number, which counts toward the limit of three in fifteen
    // minutes.
    std::string RegisterAccount(const std::string& phone) {
        EXPECT_EQ(OtpRequest(phone).errors, (Json{{"action", "complete"}}));
        AuthOutcome created = Create(phone, sms.lastCode);
        EXPECT_FALSE(created.Failed()) << created.errors.dump();
        return created.playerId;
    }

    std::filesystem::path dir;
    ManualClock clock;
    CapturingSms sms;
    NoSessions sessions;
    boost::asio::io_context io;
    // Declared after io, whose executor it takes, and before auth, which is given the pool.
    // Members are destroyed in reverse order, so the service goes first.
    HashPool inlinePool{io.get_executor(), 0, 1};
    std::unique_ptr<store::Db> db;
    std::unique_ptr<AuthService> auth;
};

TEST_F(AuthTest, RegisterThenLogin) {
    std::string id = RegisterAccount("08031234567");
    EXPECT_FALSE(id.empty());
    AuthOutcome login = Login("08031234567", "abc123");
    ASSERT_FALSE(login.Failed()) << login.errors.dump();
    EXPECT_EQ(login.playerId, id);
    const Json& record = login.scriptData["PlayerData"];
    EXPECT_EQ(record["PlayerID"], id);
    EXPECT_EQ(record["PhoneNum"], "08031234567");
    EXPECT_EQ(record["KZCoins"], 0);
    // The record sent to the client must leave these two fields out.
    EXPECT_FALSE(record.contains("DeviceID"));
    EXPECT_FALSE(record.contains("TotalWinning"));
}

TEST_F(AuthTest, OtpRequestRefusals) {
    EXPECT_EQ(OtpRequest("08031234567", "2.23.9").errors, (Json{{"action", "Version"}, {"Version", "2.24.0"}}));
    // The version is refused before a code is sent, so an outdated app costs no SMS.
    EXPECT_EQ(sms.count, 0);
    RegisterAccount("08031234567");
    EXPECT_EQ(OtpRequest("08031234567").errors, (Json{{"action", "Phone"}}));
    EXPECT_EQ(OtpRequest("06031234567").errors, (Json{{"action", "PHONE_FORMAT"}}));
    // A taken number is reported ahead of the code, since this request brings no valid code and
    // still gets phoneTaken instead of the OTP refusal.
    EXPECT_EQ(Create("08031234567", "000000").errors, (Json{{"error", "phoneTaken"}}));
}

TEST_F(AuthTest, OtpExpiresAndAllowsFiveTries) {
    OtpRequest("08031234567");
    // Exactly five minutes is already too late: the code is refused at 300000 ms, not one
    // millisecond after.
    clock.Advance(5 * 60 * 1000);
    EXPECT_EQ(Create("08031234567", sms.lastCode).errors, (Json{{"action", "OTP"}}));

    OtpRequest("08031234567");
    // Picks a code that differs from the one just sent, so the four tries below are sure to be
    // wrong.
    std::string wrong = sms.lastCode == "000000" ? "111111" : "000000";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Create("08031234567", wrong).errors, (Json{{"action", "OTP"}}));
    EXPECT_FALSE(Create("08031234567", sms.lastCode).Failed());

    OtpRequest("08041234567");
    for (int i = 0; i < 5; ++i) Create("08041234567", wrong);
    // The fifth wrong try used the code up: the right one no longer works.
    EXPECT_EQ(Create("08041234567", sms.lastCode).errors, (Json{{"action", "OTP"}}));
}

TEST_F(AuthTest, OtpRateLimitThreePerFifteenMinutes) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(OtpRequest("08031234567").errors["action"], "complete");
    EXPECT_EQ(OtpRequest("08031234567").errors["action"], "LIMIT");
    EXPECT_EQ(sms.count, 3);
    // Nothing moved the clock before, so the three sends share one time and all leave the window
    // at exactly 900000 ms.
    clock.Advance(15 * 60 * 1000);
    EXPECT_EQ(OtpRequest("08031234567").errors["action"], "complete");
}

TEST_F(AuthTest, OtpSendsAreLimitedPerConnectionAndPerAddress) {
    auto request = [&](int phone, const RequestOrigin& origin) {
        // Yields eleven digits, for example 0803 and 1000000 for phone 0. The counter rises on
        // each call, so no number repeats and the limit per number cannot be what refuses.
        const std::string number = "0803" + std::to_string(1000000 + phone);
        return Register(Request(number, "abc123", {{"action", "otpRequest"}, {"PHONE_NUM", number},
                                                   {"version", "2.24.0"}, {"device_id", "d1"}}),
                        origin)
            .errors["action"];
    };
    int phone = 0;
    // Each connection may send three codes (to any numbers); the address thirty in all.
    for (int c = 0; c < 10; ++c) {
        RequestOrigin origin{"10.0.0.1:" + std::to_string(40000 + c), "10.0.0.1"};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(request(phone++, origin), "complete") << c;
        EXPECT_EQ(request(phone++, origin), "LIMIT") << c;
    }
    // Ten connections with three codes each have used the address's thirty. This connection is new
    // and has sent nothing, so only the address limit can refuse it.
    EXPECT_EQ(request(phone++, {"10.0.0.1:50000", "10.0.0.1"}), "LIMIT");
    EXPECT_EQ(request(phone++, {"10.0.0.2:50000", "10.0.0.2"}), "complete");
    // Thirty from the first address and one from the second; refused requests send nothing.
    EXPECT_EQ(sms.count, 31);
    clock.Advance(15 * 60 * 1000);
    EXPECT_EQ(request(phone++, {"10.0.0.1:40000", "10.0.0.1"}), "complete");
}

TEST_F(AuthTest, StoredCodesAreUselessWithoutTheServersKey) {
    EXPECT_EQ(OtpRequest("08031234567").errors["action"], "complete");
    AuthSettings other;
    other.hashCost = {1, 8192};
    other.otpSecret = std::string(32, 'x');
    // Shares the database, clock and pool with the fixture's service and differs only in its key.
    // The code is the right one and still in time, so the refusal must come from the key.
    AuthService elsewhere(*db, clock, sms, sessions, inlinePool, other);
    AuthOutcome outcome;
    elsewhere.Register(Request("08031234567", "abc123",
                               {{"action", "registerRequest"}, {"otp", sms.lastCode}, {"PHONE_NUM", "08031234567"},
                                {"FULL_NAME", "Ada Obi"}, {"DOB", "1/2/1990"}, {"SEX", "F"}, {"REFERRAL", ""},
                                {"EMAIL", ""}, {"DEVICE", "d1"}}),
                       {}, [&](AuthOutcome o) { outcome = std::move(o); });
    EXPECT_EQ(outcome.errors, (Json{{"action", "OTP"}}));
}

TEST(OtpSecret, MadeOnceReadableByTheOwnerOnly) {
    auto dir = std::filesystem::temp_directory_path() / ("tarmolin-secret-" + RandomHex(6));
    std::filesystem::create_directories(dir);
    const auto file = dir / "otp-key";
    const std::string key = LoadOrCreateSecret(file);
    EXPECT_EQ(key.size(), 32u);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions, which must be read and write
    // for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Opens the file to everyone. The next load must return the same key and narrow the
    // permissions again, not make a new key.
    std::filesystem::permissions(file, std::filesystem::perms::all);
    EXPECT_EQ(LoadOrCreateSecret(file), key);
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(dir / "otp-key.part"));
    // The temporary stream closes at the end of this statement, so the five bytes are on disk
    // before the load. A file of the wrong length must throw and not be replaced quietly, since a
    // new key would make codes stored under the old one useless.
    std::ofstream(file, std::ios::trunc) << "short";
    EXPECT_THROW(LoadOrCreateSecret(file), std::runtime_error);
    std::filesystem::remove_all(dir);
}

TEST_F(AuthTest, LoginRefusals) {
    std::string id = RegisterAccount("08031234567");
    EXPECT_EQ(Login("08031234560", "abc123").errors, (Json{{"action", "PHONE"}}));
    EXPECT_EQ(Login("08031234567", "abc124").errors, (Json{{"DETAILS", "UNRECOGNISED"}}));
    // As text 2.9.0 sorts after 2.24.0, but 9 is less than 24. The refusal shows that version
    // parts are compared as numbers.
    EXPECT_EQ(Login("08031234567", "abc123", "2.9.0").errors, (Json{{"action", "Version"}, {"Version", "2.24.0"}}));
    EXPECT_FALSE(Login("08031234567", "abc123", "2.25.0").Failed());
    store::Players(*db).SetStatus(id, store::kStatusBlocked);
    EXPECT_EQ(Login("08031234567", "abc123").errors, (Json{{"action", "BLOCK"}}));
    // The block is lifted first, so that the next refusal can come only from the running game.
    store::Players(*db).SetStatus(id, store::kStatusActive);
    sessions.inGame = true;
    EXPECT_EQ(Login("08031234567", "abc123").errors, (Json{{"action", "INPLAY"}}));
}

TEST_F(AuthTest, FiveWrongPasswordsLockForAnHour) {
    RegisterAccount("08031234567");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Login("08031234567", "wrong1").errors["DETAILS"], "UNRECOGNISED");
    // The fifth wrong try is itself answered with LOCKED, not only the tries after it.
    EXPECT_EQ(Login("08031234567", "wrong1").errors, (Json{{"DETAILS", "LOCKED"}}));
    // Locked: even the right password is refused, without an action.
    EXPECT_EQ(Login("08031234567", "abc123").errors, (Json{{"DETAILS", "LOCKED"}}));
    clock.Advance(60 * 60 * 1000);
    EXPECT_FALSE(Login("08031234567", "abc123").Failed());
}

TEST_F(AuthTest, FailuresOutsideTheWindowDoNotLock) {
    RegisterAccount("08031234567");
    for (int i = 0; i < 4; ++i) Login("08031234567", "wrong1");
    // One millisecond past the window, so the four failures no longer count. The next wrong
    // password is then the first of a new series and not the fifth.
    clock.Advance(15 * 60 * 1000 + 1);
    EXPECT_EQ(Login("08031234567", "wrong1").errors["DETAILS"], "UNRECOGNISED");
    EXPECT_FALSE(Login("08031234567", "abc123").Failed());
}

TEST_F(AuthTest, RecoveryAndResetNeverAuthenticate) {
    RegisterAccount("08031234567");
    auto recover = Authenticate(
        Request("08031234567", "#KDRMQ", {{"action", "passwordRecoveryRequest"}, {"phone_num", "08031234567"}}));
    EXPECT_EQ(recover.errors, (Json{{"action", "complete"}}));
    EXPECT_TRUE(recover.playerId.empty());
    auto reset = [&](const std::string& password, const std::string& otp) {
        return Authenticate(Request("08031234567", "#KDRMQ",
                                          {{"action", "resetPasswordRequest"}, {"phone_num", "08031234567"},
                                           {"password", password}, {"otp", otp}}));
    };
    // A refused new password does not use up the code: the next call succeeds with the same one.
    EXPECT_EQ(reset("short", sms.lastCode).errors["action"], "PASSWORD");
    auto done = reset("newpass9", sms.lastCode);
    EXPECT_EQ(done.errors, (Json{{"action", "complete"}}));
    EXPECT_TRUE(done.playerId.empty());
    // This wrong try and the one at the end make two failures, well short of the five that lock.
    EXPECT_EQ(Login("08031234567", "abc123").errors["DETAILS"], "UNRECOGNISED");
    EXPECT_FALSE(Login("08031234567", "newpass9").Failed());
    // The placeholder is not a password.
    EXPECT_EQ(Login("08031234567", "#KDRMQ").errors["DETAILS"], "UNRECOGNISED");
}

TEST_F(AuthTest, MalformedRequestsChangeNothing) {
    EXPECT_EQ(Authenticate(Json::object()).errors, (Json{{"error", "malformed"}}));
    // Values of the wrong JSON type, here a number for the action and below for the phone, are
    // refused as malformed and not converted.
    EXPECT_EQ(Register(Request("x", "y", {{"action", 5}})).errors, (Json{{"error", "malformed"}}));
    EXPECT_EQ(Register(Request("x", "y", {{"action", "otpRequest"}, {"PHONE_NUM", 8031234567}})).errors,
              (Json{{"error", "malformed"}}));
    EXPECT_EQ(sms.count, 0);
}

TEST(OutboxSms, AppendsPrivateLines) {
    auto file = std::filesystem::temp_directory_path() / ("tarmolin-outbox-" + RandomHex(6));
    OutboxSmsSender sender(file);
    sender.Send("08031234567", "code 123456");
    sender.Send("08031234568", "code 654321");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(file);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // Each message is one JSON object on a line of its own. Finding the second text on the second
    // line shows that the sender appends and does not overwrite.
    EXPECT_EQ(Json::parse(second)["text"], "code 654321");
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace server::auth
