/*
 * Exercises the voucher and transfer-account HTTP services from outside while the server runs in
 * the same process. Vouchers are made through the operator's command and then queried and redeemed
 * by POST; the effect is read from the answers, from the ledger and from the message pushed to the
 * player's client. The posts run on threads of their own because the test thread has to keep
 * polling the server's loop, or no answer would come.
 */
#include "tests/server/account/AccountFixture.h"

#include <sstream>

#include "server/app/Admin.h"
#include "server/store/Vouchers.h"

namespace server::testing {
namespace {

using protocol::Json;

constexpr const char* kQuery = "/ng/api/voucher/query";
constexpr const char* kUse = "/ng/api/voucher/use";
constexpr const char* kTransfer = "/tarmolinTransferAccount/request/account";

class AccountServicesTest : public AccountFixture {
protected:
    // The operator's command, as run from the shell while the server runs.
    std::string CreateVoucher(long long amount) {
        app::AdminOptions options;
        options.command = "create-voucher";
        options.amount = amount;
        // What the admin channel runs for the command, on the server's own database: this
        // thread is the server's loop, so the command cannot wait on the channel here.
        std::ostringstream out, err;
        EXPECT_EQ(app::RunAdminOn(server->Database(), options, out, err), 0) << err.str();
        // The voucher code is the first line of the command's output, so anything printed after it
        // is cut off.
        return out.str().substr(0, out.str().find('\n'));
    }
};

TEST_F(AccountServicesTest, VoucherIsQueriedThenRedeemedOnceEvenWhenReplayedAtTheSameTime) {
    std::string ada;
    backend::Client& client = LoggedIn("08011111111", &ada);
    std::vector<Json> pushed;
    // The callback writes into pushed by reference, so pushed is declared before the subscription
    // and outlives it.
    auto subscription = client.ScriptMessages().Add([&](const backend::Data& m) { pushed.push_back(m.Json()["data"]); });
    const std::string pin = CreateVoucher(500);
    ASSERT_EQ(pin.size(), 16u);

    auto query = Post(kQuery, {{"pin", pin}, {"by", ada}});
    EXPECT_EQ(query.body["data"]["value"], 500) << query.body.dump();
    EXPECT_TRUE(query.body.contains("message"));

    const std::string use = Json{{"pin", pin}, {"by", ada}}.dump();
    // Three identical requests are in flight together and any of them may win. The loop therefore
    // counts the answers with data and does not expect the first to be the successful one. A
    // second credit would show as 1000 coins below.
    auto answers = PostAll(kUse, {use, use, use});
    int credited = 0;
    for (const auto& answer : answers) {
        EXPECT_TRUE(answer.body.contains("message")) << answer.body.dump();
        if (answer.body.contains("data")) {
            ++credited;
            EXPECT_EQ(answer.body["data"]["value"], 500);
            EXPECT_EQ(answer.body["data"]["used_by"], ada);
        }
    }
    EXPECT_EQ(credited, 1);
    store::Ledger ledger(server->Database());
    EXPECT_EQ(ledger.BalancesOf(ada).coins, 500);
    EXPECT_EQ(ledger.SumOfRows(ada, store::Currency::Coin), 500);
    // The app learns the new balance from the pushed transaction.
    ASSERT_TRUE(backend::testing::PollUntil(client, [&] { return !pushed.empty(); }));
    EXPECT_EQ(pushed[0]["COIN"], 500);
    EXPECT_TRUE(pushed[0].contains("TRANSACTION"));

    // Once used, neither step finds it usable again, for anyone.
    std::string bayo;
    LoggedIn("08022222222", &bayo);
    // Bayo asks here, not Ada, so the refusal depends on the voucher's state and not on who used
    // it.
    for (const char* step : {kQuery, kUse}) {
        auto again = Post(step, {{"pin", pin}, {"by", bayo}});
        EXPECT_FALSE(again.body.contains("data")) << step;
        EXPECT_EQ(again.body["message"], "Voucher already used") << step;
    }
    EXPECT_EQ(ledger.BalancesOf(bayo).coins, 0);
    ExpectBalancesMatchLedger(ada);
    ExpectBalancesMatchLedger(bayo);
}

TEST_F(AccountServicesTest, VoucherRequestsAreRefusedWithoutDataWhenAnythingIsWrong) {
    std::string ada;
    LoggedIn("08011111111", &ada);
    const std::string pin = CreateVoucher(300);
    struct Case { const char* what; const char* path; std::string body; std::map<std::string, std::string> headers; unsigned status; };
    const std::string good = Json{{"pin", pin}, {"by", ada}}.dump();
    // Apart from the named fault each request is well formed. The wrong key has the right length
    // and differs in its last character, while the shorter key is a true prefix. The oversized
    // body is valid JSON behind 8192 spaces, so its size is the only reason to refuse it.
    const Case cases[] = {
        {"no key", kUse, good, {}, 401},
        {"wrong key", kUse, good, {{"apiKey", "1a2b-3456-79"}}, 401},
        {"shorter key", kQuery, good, {{"apiKey", "1a2b"}}, 401},
        {"unknown code", kUse, Json{{"pin", "1234567890123456"}, {"by", ada}}.dump(), {{"apiKey", kApiKey}}, 404},
        {"empty code", kQuery, Json{{"pin", ""}, {"by", ada}}.dump(), {{"apiKey", kApiKey}}, 404},
        {"unknown player", kUse, Json{{"pin", pin}, {"by", "nobody"}}.dump(), {{"apiKey", kApiKey}}, 404},
        {"not JSON", kUse, "pin=1", {{"apiKey", kApiKey}}, 400},
        {"pin as number", kUse, R"({"pin":1,"by":"x"})", {{"apiKey", kApiKey}}, 400},
        {"oversized", kUse, std::string(8 * 1024, ' ') + good, {{"apiKey", kApiKey}}, 413},
    };
    for (const Case& c : cases) {
        auto answer = PostAll(c.path, {c.body}, c.headers).front();
        EXPECT_EQ(answer.status, c.status) << c.what;
        // PostOnThread parses without exceptions, so a body that is not JSON arrives as a
        // discarded value. The is_object check comes first to let such answers pass as having no
        // data.
        EXPECT_FALSE(answer.body.is_object() && answer.body.contains("data")) << c.what;
    }
    EXPECT_EQ(store::Ledger(server->Database()).BalancesOf(ada).coins, 0);
    // The voucher is still there for its rightful use.
    EXPECT_TRUE(Post(kUse, {{"pin", pin}, {"by", ada}}).body.contains("data"));
    ExpectBalancesMatchLedger(ada);
}

TEST_F(AccountServicesTest, ServicesRefuseEveryRequestWhileNoKeyIsSet) {
    config.account.servicesApiKey.clear();
    // The running server was started with a key, so it is destroyed and started again to take up
    // the cleared setting. Post asks for the port on each call and so reaches the new server.
    server.reset();
    StartServer();
    // The header sent equals the empty setting, so a plain comparison would accept it. An unset
    // key must refuse even then.
    for (const char* path : {kQuery, kUse, kTransfer})
        EXPECT_EQ(Post(path, {{"pin", "1"}, {"by", "x"}}, {{"apiKey", ""}}).status, 401u) << path;
}

TEST_F(AccountServicesTest, TransferAccountIsFoundByPhoneNumber) {
    std::string ada;
    LoggedIn("08011111111", &ada);
    LoggedIn("08022222222");
    ASSERT_TRUE(store::TransferAccounts(server->Database()).Assign(ada, "0123456789", "Example Bank"));

    auto found = Post(kTransfer, {{"phone_number", "08011111111"}});
    EXPECT_EQ(found.status, 200u);
    EXPECT_EQ(found.body["data"], Json({{"account_number", "0123456789"}, {"bank", "Example Bank"}}));
    // The first number belongs to a player with no account assigned, the second to nobody; neither
    // may yield data.
    for (const char* phone : {"08022222222", "09000000000"})
        EXPECT_FALSE(Post(kTransfer, {{"phone_number", phone}}).body.contains("data")) << phone;
    // The explicit empty map replaces the default argument, so this request carries no apiKey
    // header.
    EXPECT_EQ(Post(kTransfer, {{"phone_number", "08011111111"}}, {}).status, 401u);
}

}  // namespace
}  // namespace server::testing
