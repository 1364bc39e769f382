/*
 * Builds the backend in one constructor: the database is opened, migrated and seeded, the event
 * and request tables are filled, and the API, HTTP and relay ports open. A request reaches a
 * router handler, which answers directly, hands on to the event table, or passes to the login
 * service, whose outcome returns through Authenticated and binds the connection to a player. Two
 * timers re-arm themselves for clean-up and season draws until Stop cancels them.
 */
#include "server/app/Server.h"

#include <algorithm>
#include <iostream>

#include "protocol/Messages.h"
#include "server/account/Account.h"
#include "server/app/Admin.h"
#include "server/common/JsonRead.h"
#include "server/season/SeasonEvents.h"
#include "server/store/AuthTables.h"
#include "server/store/Media.h"
#include "server/store/Migrations.h"
#include "server/store/Players.h"
#include "server/store/Project.h"
#include "server/store/ResumeTokens.h"

namespace server::app {
namespace {
boost::asio::ip::tcp::endpoint Endpoint(const std::string& host, unsigned short port) {
    return {boost::asio::ip::make_address(host), port};
}
}  // namespace

// The project data and the season are checked apart, so a database that has one of them gets only
// the other.
void SeedFreshDatabase(store::Db& db, const Config& c, std::int64_t nowMs) {
    store::Project project(db);
    if (!project.Setting("project")) {
        const ProjectSeed& p = c.project;
        Json data;
        data["BuyNumbers"] = p.buyNumbers;
        data["ProfitNumbers"] = p.profitNumbers;
        data["SupportNumbers"] = p.supportNumbers;
        data["EnableMTN"] = p.enableMtn;
        data["EnableReseller"] = p.enableReseller;
        data["SocialUrls"] = Json{{"Facebook", p.facebookUrl}, {"Instagram", p.instagramUrl}, {"Twitter", p.twitterUrl}};
        data["ChatTemplete"] = p.chatTemplates;
        project.PutSetting("project", data);
    }
    if (!project.CurrentSeason()) {
        const SeasonSeed& s = c.season;
        store::SeasonRecord season;
        season.id = s.id;
        season.name = s.name;
        season.startMs = s.startMs != 0 ? s.startMs : nowMs;
        // Needs 64-bit arithmetic: 30 days add 2592000000 ms, more than a signed 32-bit number
        // holds.
        season.endMs = season.startMs + s.lengthDays * 24 * 60 * 60 * 1000;
        season.maxDaily = s.maxDaily;
        season.maxWeekly = s.maxWeekly;
        season.prizesDaily = s.prizesDaily;
        season.prizesWeekly = s.prizesWeekly;
        // The order of the four --season-points values. A list shorter than four gives the
        // remaining games 0 points.
        const char* games[] = {"SNOOKER", "DICE", "WHOT", "LUDO"};
        for (std::size_t i = 0; i < 4; ++i) {
            season.pointsWon[games[i]] = i < s.pointsWon.size() ? s.pointsWon[i] : 0;
            season.pointsLost[games[i]] = i < s.pointsLost.size() ? s.pointsLost[i] : 0;
        }
        season.enableNormal = s.enableNormal;
        season.enableFinal = s.enableFinal;
        project.PutCurrentSeason(season);
    }
}

// Members are initialised in the order the header declares them, not the order here: config comes
// first because db, sms and auth read it after c has been moved from. The comma expression in db
// creates the data folder before the database, outbox and key files need it.
Server::Server(boost::asio::io_context& io, Config c, const Clock& clk, std::unique_ptr<auth::SmsSender> sender,
               const ScriptOverrides& overrides)
    : config(std::move(c)),
      clock(clk),
      db((std::filesystem::create_directories(config.dataDir),
          std::make_unique<store::Db>(config.dataDir / "tarmolin.sqlite", config.sharedDatabase ? store::Db::Locking::Shared
                                                                                            : store::Db::Locking::Exclusive))),
      sms(sender ? std::move(sender) : std::make_unique<auth::OutboxSmsSender>(config.dataDir / "sms-outbox.txt")),
      hashPool(std::make_unique<auth::HashPool>(io.get_executor(), config.hashThreads, config.hashQueue)),
      auth(std::make_unique<auth::AuthService>(*db, clock, *sms, sessions, *hashPool, config.AuthSettings())),
      services{*db, clock, sessions, config.requiredVersion, config.messages},
      pruneTimer(io),
      drawTimer(io) {
    store::Migrate(*db, store::ServerMigrations());
    SeedFreshDatabase(*db, config, clock.NowMs());
    // The handler works on the server's own open database, which is what lets the admin command
    // work while the file is held exclusively.
    admin = std::make_unique<AdminChannel>(io, config.dataDir / kAdminSocketName,
                                           [this](std::string_view request) { return AnswerAdminRequest(*db, request); });
    events::AddPlayerEvents(events, services);
    events::AddProjectEvents(events, services);
    events::AddMessageEvents(events, services);
    events::AddFriendEvents(events, services);
    account::AddAccountEvents(events, services, config.account);
    season::AddSeasonEvents(events, services);
    cups = std::make_unique<cup::Cups>(io, *db, clock, sessions, config.cups);
    cups->AddEvents(events);
    events::AddBlockedGuard(events, router, services);
    uploads = std::make_unique<web::Uploads>(*db, clock, config.dataDir / "uploads", sessions);
    AddRequests();
    if (config.tls.enabled || config.tls.relay)
        tls = net::ServerTlsContext(config.TlsCertFile(), config.TlsKeyFile(), config.host);
    if (config.tls.enabled) config.links.tls = tls;
    api = std::make_unique<net::ApiListener>(io, Endpoint(config.host, config.port), config.links, router,
                                             [this](const std::shared_ptr<net::Connection>& closed) { OnClosed(closed); });
    http = std::make_unique<web::HttpServer>(io, Endpoint(config.host, config.httpPort), config.links, *uploads);
    account::AddAccountRoutes(*http, *db, clock, sessions, config.account);
    config.play.relayLinks = config.links;
    // The relay takes the API's limits but its own TLS choice: with --tls true and --relay-tls
    // false the copied context is reset to null here.
    config.play.relayLinks.tls = config.tls.relay ? tls : nullptr;
    online = std::make_unique<match::OnlinePlay>(io, *db, clock, sessions, config.host, config.play);
    online->AddRequests(router);
    if (overrides) overrides(online->Scripts());
    cups->Attach(*online);
    // Has to wait for the HTTP listener: with --http-port 0 the real port is known only once it is
    // bound.
    uploads->SetBaseUrl(!config.publicHttpUrl.empty() ? config.publicHttpUrl
                                                      : (config.tls.enabled ? "https://" : "http://") + config.host + ":" + std::to_string(HttpPort()));
    SchedulePrune();
    draws = std::make_unique<season::SeasonDraws>(*db, clock, sessions);
    ScheduleDraws();
}

void Server::ScheduleDraws() {
    try {
        draws->HoldDue();
    } catch (const store::Error& error) {
        // A busy database only delays the draws: each is held on a later wake-up.
        std::cerr << "tarmolin-server: season draws delayed: " << error.what() << "\n";
    }
    // Woken just after each day's start, and at least every quarter hour, so that a clock
    // that was set or a season that was changed is noticed without waiting for the next day.
    constexpr std::int64_t kLatestMs = 15 * 60 * 1000;
    // The extra second puts the wake-up past the day's start, not on its edge. With 5 minutes left
    // it waits 301000 ms; with 3 hours left the cap of 900000 ms wins.
    std::int64_t waitMs = std::min(draws->MsUntilNextDue() + 1000, kLatestMs);
    drawTimer.expires_after(std::chrono::milliseconds(waitMs));
    // Cancelling the timer in Stop delivers an error here, which ends the chain.
    drawTimer.async_wait([this](const boost::system::error_code& error) {
        if (!error) ScheduleDraws();
    });
}

void Server::SchedulePrune() {
    // Send logs and failed logins only matter within their windows (minutes); two hours keeps
    // every rule's view intact while the tables stay small.
    constexpr std::int64_t kKeepMs = 2 * 60 * 60 * 1000;
    try {
        store::AuthTables(*db).Prune(clock.NowMs() - kKeepMs);
        store::ResumeTokens(*db).PruneExpired(clock.NowMs());
    } catch (const store::Error& error) {
        // A failing statement only delays the clean-up.
        std::cerr << "tarmolin-server: prune skipped: " << error.what() << "\n";
    }
    // Armed after the catch, so a round that failed with a store error does not stop the later
    // ones.
    pruneTimer.expires_after(std::chrono::minutes(10));
    pruneTimer.async_wait([this](const boost::system::error_code& error) {
        if (!error) SchedulePrune();
    });
}

// Members are destroyed in reverse order of declaration: online goes before cups, and the database
// after the services that hold a reference to it.
Server::~Server() = default;

// Ends the timers and listeners but leaves the io_context running; the signal handler stops that
// itself afterwards.
void Server::Stop() {
    pruneTimer.cancel();
    admin->Stop();
    cups->Stop();
    drawTimer.cancel();
    api->Stop();
    http->Stop();
    online->Stop();
}

void Server::OnClosed(const std::shared_ptr<net::Connection>& connection) {
    if (!connection->state.playerId.empty()) sessions.Unbind(connection);
}

// Turns an outcome into the reply. Errors are sent as they are; success without a player id sends
// only the script data; success with one also makes this connection the player's session.
void Server::Authenticated(const std::shared_ptr<net::Connection>& connection, net::Reply reply,
                           const auth::AuthOutcome& outcome, bool newPlayer) {
    if (outcome.Failed()) return reply.Fail(outcome.errors);
    Json answer = protocol::MakeScriptDataReply(reply.Request(), outcome.scriptData);
    if (!outcome.playerId.empty()) {
        auto player = store::Players(*db).FindById(outcome.playerId);
        std::string deviceId = player ? player->deviceId : "";
        sessions.Bind(connection, outcome.playerId, deviceId);
        answer["userId"] = outcome.playerId;
        answer["displayName"] = player ? player->nickName : "";
        answer["newPlayer"] = newPlayer;
        // Each login or registration gets a token, which a later resume request turns back into
        // the player.
        answer["authToken"] = store::ResumeTokens(*db).Issue(outcome.playerId, clock.NowMs());
    }
    reply.Send(std::move(answer));
}

void Server::AddRequests() {
    using net::Connection;
    using net::Reply;
    // The outcome may come back from the hash pool after the client has gone.
    auto completion = [this](const std::shared_ptr<Connection>& c, Reply r, bool newPlayer) {
        // The weak pointer keeps a waiting hash from holding a closed connection alive. The Reply
        // sits behind a shared pointer because AuthService copies its callback, and the copies
        // must refer to the one Reply that is moved out once.
        return [this, weak = std::weak_ptr<Connection>(c), reply = std::make_shared<Reply>(std::move(r)),
                newPlayer](const auth::AuthOutcome& outcome) {
            auto connection = weak.lock();
            // A client that has left gets no session and no answer, though work already done, such
            // as a created account, stays.
            if (connection && connection->IsOpen()) Authenticated(connection, std::move(*reply), outcome, newPlayer);
        };
    };
    router.Add(protocol::kAuthenticationRequest, [this, completion](const std::shared_ptr<Connection>& c, Reply r) {
        // Taken out first, as r is moved into the completion in the next call and the order in
        // which arguments are evaluated is not fixed.
        const Json request = r.Request();
        auth->Authenticate(request, {c->RemoteEndpoint(), c->RemoteAddress()}, completion(c, std::move(r), false));
    }, true);
    router.Add(protocol::kRegistrationRequest, [this, completion](const std::shared_ptr<Connection>& c, Reply r) {
        const Json request = r.Request();
        auth->Register(request, {c->RemoteEndpoint(), c->RemoteAddress()}, completion(c, std::move(r), true));
    }, true);
    router.Add(protocol::kSessionResumeRequest, [this](const std::shared_ptr<Connection>& c, Reply r) {
        auto token = TextField(r.Request(), "authToken", 128);
        if (!token) return r.Fail(protocol::MakeErrorRecord(protocol::kErrorMalformed));
        auto playerId = store::ResumeTokens(*db).PlayerOf(*token, clock.NowMs());
        auto player = playerId ? store::Players(*db).FindById(*playerId) : std::nullopt;
        // An unknown token, a vanished player and a block give the same error. The record is read
        // afresh, so a block set after the token was issued takes effect.
        if (!player || player->status == store::kStatusBlocked)
            return r.Fail(protocol::MakeErrorRecord(protocol::kErrorSessionInvalid));
        // No device is read from the request; the one in the player's record is used. The reply
        // carries no new token.
        sessions.Bind(c, player->id, player->deviceId);
        Json answer = protocol::MakeScriptDataReply(r.Request(), Json::object());
        answer["userId"] = player->id;
        answer["displayName"] = player->nickName;
        r.Send(std::move(answer));
    }, true);
    router.Add(protocol::kLogEventRequest, [this](const std::shared_ptr<Connection>& c, Reply r) {
        events.Dispatch(c, std::move(r));
    });
    router.Add(protocol::kUploadUrlRequest, [this](const std::shared_ptr<Connection>& c, Reply r) {
        Json answer = protocol::MakeScriptDataReply(r.Request(), Json::object());
        // The player comes from the connection's login, not from the request body.
        answer["url"] = uploads->NewUploadUrl(c->state.playerId);
        r.Send(std::move(answer));
    });
    router.Add(protocol::kDownloadUrlRequest, [this](const std::shared_ptr<Connection>&, Reply r) {
        auto id = TextField(r.Request(), "uploadId", 64);
        if (!id) return r.Fail(protocol::MakeErrorRecord(protocol::kErrorMalformed));
        if (!store::Media(*db).FindUpload(*id)) return r.Fail(protocol::MakeErrorRecord("unknownUpload"));
        Json answer = protocol::MakeScriptDataReply(r.Request(), Json::object());
        answer["url"] = uploads->DownloadUrl(*id);
        r.Send(std::move(answer));
    });
    router.Add(protocol::kPushRegistrationRequest, [this](const std::shared_ptr<Connection>& c, Reply r) {
        auto os = TextField(r.Request(), "deviceOS", 16);
        auto pushId = TextField(r.Request(), "pushId", 4096);
        if (!os || !pushId || pushId->empty()) return r.Fail(protocol::MakeErrorRecord(protocol::kErrorMalformed));
        store::Media(*db).RegisterPush(c->state.playerId, *os, *pushId, c->state.deviceId, clock.NowMs());
        r.Ok();
    });
}

}  // namespace server::app
