// The voucher and transfer-account services: JSON bodies by POST with the services' key in the
// "apiKey" header. A reply with "data" is a success; every reply carries a "message".
#include <sodium.h>

#include "server/account/Account.h"
#include "server/common/JsonRead.h"
#include "server/money/MatchMoney.h"
#include "server/store/Ledger.h"
#include "server/store/Players.h"
#include "server/store/Vouchers.h"

namespace server::account {
namespace {
using web::HttpResult;
using web::ServiceRequest;

constexpr std::size_t kMaxServiceBody = 4 * 1024;
constexpr int kStatusNoMoneyActions = 6;

HttpResult Answer(unsigned status, Json body) { return {status, "application/json", body.dump()}; }
HttpResult Refuse(unsigned status, const char* message) { return Answer(status, Json{{"message", message}}); }

bool KeyMatches(const ServiceRequest& request, const std::string& key) {
    // The length test has to come before sodium_memcmp, which reads key.size() bytes from both
    // sides; a shorter header would be read past its end. The comparison takes the same time
    // wherever the first difference lies.
    std::string_view given = request.header("apiKey");
    // An unset key opens nothing; lengths are not secret, the key's characters are.
    return !key.empty() && given.size() == key.size() && sodium_memcmp(given.data(), key.data(), key.size()) == 0;
}

std::optional<Json> ReadBody(std::string_view body) {
    // With exceptions turned off, a syntax error comes back as a discarded value. Valid JSON that
    // is not an object, such as an array or a bare string, is refused as well, since the callers
    // look up fields by name.
    Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

Json VoucherData(const store::VoucherRecord& v, std::string_view pin, bool used) {
    Json data{{"status", used ? "USED" : "UNUSED"}, {"type", "VOUCHER"}, {"value", v.amount}, {"pin", pin},
              {"serial", v.serial}};
    // "used_by" appears only on a used voucher; an unused one has no such key at all.
    if (used) data["used_by"] = v.usedBy;
    return data;
}

// Both voucher routes share one instance, which holds only references: the database, clock and
// push channel must outlive the routes.
class VoucherService {
public:
    VoucherService(store::Db& db, const Clock& clock, net::PlayerPush& push) : db(db), clock(clock), push(push) {}

    HttpResult Handle(std::string_view body, bool use) {
        auto json = ReadBody(body);
        // The conditional keeps TextField from being called without a parsed body; a bad body and
        // a missing field then end in the same 400.
        auto pin = json ? TextField(*json, "pin", 64) : std::nullopt;
        auto by = json ? TextField(*json, "by", 64) : std::nullopt;
        if (!pin || !by) return Refuse(400, "Invalid request");
        // The player is checked before the voucher is looked up, so a barred account gets the same
        // refusal for a good code as for a bad one. A query needs a valid "by" as well, although
        // Query itself does not use it.
        auto status = store::Players(db).Status(*by);
        if (!status) return Refuse(404, "Unknown player");
        if (*status == store::kStatusBlocked || *status == kStatusNoMoneyActions)
            return Refuse(403, "Vouchers are not available for this account");
        return use ? Use(*pin, *by) : Query(*pin);
    }

private:
    HttpResult Query(const std::string& pin) {
        // This only reports and reserves nothing: a voucher that is valid here may be used up
        // before the use request arrives, which is why Use relies on Redeem's own result.
        auto voucher = store::Vouchers(db).Find(pin);
        if (!voucher) return Refuse(404, "Invalid voucher code");
        if (!voucher->usedBy.empty()) return Refuse(409, "Voucher already used");
        return Answer(200, Json{{"message", "Voucher is valid"}, {"data", VoucherData(*voucher, pin, false)}});
    }

    HttpResult Use(const std::string& pin, const std::string& playerId) {
        auto outcome = store::Vouchers(db).Redeem(pin, playerId, clock.NowMs());
        // Each refusal returns from inside the switch, so only a credited voucher reaches the push
        // below. The balances are read after the redemption and therefore include it.
        switch (outcome.result) {
            case store::Redemption::Unknown: return Refuse(404, "Invalid voucher code");
            case store::Redemption::AlreadyUsed: return Refuse(409, "Voucher already used");
            case store::Redemption::Refused: return Refuse(409, "Voucher could not be credited");
            case store::Redemption::Credited: break;
        }
        // The app updates its balances from this message; the page itself reloads nothing.
        push.PushScriptMessage(playerId, money::TransactionRecord({playerId, outcome.transactionId,
                                                                   store::Ledger(db).BalancesOf(playerId)}));
        return Answer(200, Json{{"message", "Voucher redeemed"}, {"data", VoucherData(outcome.voucher, pin, true)}});
    }

    store::Db& db;
    const Clock& clock;
    net::PlayerPush& push;
};

HttpResult LookUpTransferAccount(store::Db& db, std::string_view body) {
    auto json = ReadBody(body);
    auto phone = json ? TextField(*json, "phone_number", 32) : std::nullopt;
    if (!phone) return Refuse(400, "Invalid request");
    // An unknown phone number and a player without an assigned account get the same answer.
    auto account = store::TransferAccounts(db).FindByPhone(*phone);
    if (!account) return Refuse(404, "No transfer account for this player");
    return Answer(200, Json{{"message", "Transfer account"},
                            {"data", Json{{"account_number", account->accountNumber}, {"bank", account->bank}}}});
}

// Checks the key before anything of the request is looked at.
web::ServiceRoute Guarded(const AccountSettings& settings, std::function<HttpResult(std::string_view)> handle) {
    // The settings are captured by reference and read on each request, so they must live as long
    // as the route. The wrapped handler sees the body only, never the headers.
    return {kMaxServiceBody, [&settings, handle = std::move(handle)](const ServiceRequest& request) {
                if (!KeyMatches(request, settings.servicesApiKey)) return Refuse(401, "Unauthorized");
                return handle(request.body);
            }};
}

}  // namespace

void AddAccountRoutes(web::HttpServer& http, store::Db& db, const Clock& clock, net::PlayerPush& push,
                      const AccountSettings& settings) {
    // Each of the two route handlers holds a share of the service, so it lives as long as either
    // route does.
    auto vouchers = std::make_shared<VoucherService>(db, clock, push);
    http.AddPostRoute("/ng/api/voucher/query",
                      Guarded(settings, [vouchers](std::string_view body) { return vouchers->Handle(body, false); }));
    http.AddPostRoute("/ng/api/voucher/use",
                      Guarded(settings, [vouchers](std::string_view body) { return vouchers->Handle(body, true); }));
    // The lookup keeps no state, so the handler needs the database alone.
    http.AddPostRoute("/tarmolinTransferAccount/request/account",
                      Guarded(settings, [&db](std::string_view body) { return LookUpTransferAccount(db, body); }));
}

}  // namespace server::account
