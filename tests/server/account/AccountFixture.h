#pragma once
// The in-process server with the account settings set, plus a blocking HTTP client for the
// voucher and transfer-account services and checks that balances equal the ledger.
#include <future>
#include <map>

#include "server/money/MatchMoney.h"
#include "server/store/Ledger.h"
#include "tests/server/integration/HttpTestClient.h"
#include "tests/server/integration/ServerFixture.h"

namespace server::testing {

inline constexpr const char* kApiKey = "1a2b-3456-78";
inline constexpr const char* kAdminPhone = "08099990000";

struct ServiceAnswer {
    unsigned status = 0;
    protocol::Json body;
};

class AccountFixture : public ServerFixture {
protected:
    void SetUp() override {
        config.account.servicesApiKey = kApiKey;
        config.account.adminPhones = {kAdminPhone};
        config.account.challengeMinEntry = 100;
        ServerFixture::SetUp();
    }

    // Blocking POST on a thread of its own while this thread polls the server's io_context.
    static ServiceAnswer PostOnThread(unsigned short port, std::string target, std::string body,
                                      std::map<std::string, std::string> headers) {
        HttpAnswer answer = HttpCall(port, boost::beast::http::verb::post, std::move(target), "application/json",
                                     std::move(body), std::move(headers));
        return {answer.status, protocol::Json::parse(answer.body, nullptr, false)};
    }

    // Runs the posts at the same time and returns their answers in order.
    std::vector<ServiceAnswer> PostAll(const std::string& target, const std::vector<std::string>& bodies,
                                       std::map<std::string, std::string> headers = {{"apiKey", kApiKey}}) {
        std::vector<std::future<ServiceAnswer>> pending;
        for (const auto& body : bodies)
            pending.push_back(std::async(std::launch::async, PostOnThread, server->HttpPort(), target, body, headers));
        std::vector<ServiceAnswer> answers;
        for (auto& answer : pending) {
            while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) io.poll();
            answers.push_back(answer.get());
        }
        return answers;
    }

    ServiceAnswer Post(const std::string& target, protocol::Json body,
                       std::map<std::string, std::string> headers = {{"apiKey", kApiKey}}) {
        return PostAll(target, {body.dump()}, std::move(headers)).front();
    }

    void ExpectBalancesMatchLedger(const std::string& playerId) {
        store::Ledger ledger(server->Database());
        store::Balances b = ledger.BalancesOf(playerId);
        EXPECT_EQ(b.coins, ledger.SumOfRows(playerId, store::Currency::Coin));
        EXPECT_EQ(b.cash, ledger.SumOfRows(playerId, store::Currency::Cash));
    }

    std::string Credit(const std::string& playerId, store::Currency currency, std::int64_t amount,
                       const std::string& reason) {
        store::LedgerEntry entry{playerId, currency, amount};
        return store::Ledger(server->Database()).Book({&entry, 1}, reason, clock.NowMs());
    }

    // A two-seat match of the code at the stake, played out and won (first place) by winner.
    void PlayMatch(const std::string& id, const std::string& code, std::int64_t stake, const std::string& a,
                   const std::string& b, const std::string& winner) {
        money::MatchMoney money(server->Database(), clock);
        money.Record(id, code, "", stake, {{a, 1}, {b, 2}});
        ASSERT_TRUE(money.DebitStakes(id).started);
        ASSERT_TRUE(money.Settle(id, {{winner, 1, stake * 2 - stake * 2 * 30 / 100}}).settled);
    }
};

}  // namespace server::testing
