#pragma once
#include <functional>
#include <memory>
#include <optional>

#include <boost/asio.hpp>

#include "server/app/AdminChannel.h"
#include "server/app/Config.h"
#include "server/auth/AuthService.h"
#include "server/auth/SmsSender.h"
#include "server/cup/Cups.h"
#include "server/common/Clock.h"
#include "server/events/EventTable.h"
#include "server/events/Services.h"
#include "server/match/OnlinePlay.h"
#include "server/net/Router.h"
#include "server/net/Sessions.h"
#include "server/season/SeasonDraws.h"
#include "server/store/Db.h"
#include "server/web/HttpServer.h"
#include "server/web/Uploads.h"

namespace server::app {

// The whole backend on one io_context: the database, the API channel with its request and
// event tables, live sessions and the HTTP channel. Everything runs on the thread that runs the
// io_context; nothing here is locked.
class Server {
public:
    // What a build may put in place of the games' session scripts, before the cups wrap them.
    using ScriptOverrides = std::function<void(relay::ScriptRegistry&)>;

    // sms: where one-time passwords go; by default the outbox file in the data folder.
    Server(boost::asio::io_context& io, Config config, const Clock& clock, std::unique_ptr<auth::SmsSender> sms = nullptr,
           const ScriptOverrides& scripts = {});
    ~Server();

    unsigned short ApiPort() const { return api->Port(); }
    unsigned short HttpPort() const { return http->Port(); }
    unsigned short RelayPort() const { return online->RelayPort(); }
    const net::Listener& ApiLinks() const { return api->Connections(); }
    void Stop();

    // Extension points for the services built on top: request classes, event keys, pushes.
    net::Router& Requests() { return router; }
    events::EventTable& Events() { return events; }
    net::Sessions& LiveSessions() { return sessions; }
    net::PlayerPush& Push() { return sessions; }
    store::Db& Database() { return *db; }
    const Config& Settings() const { return config; }
    match::OnlinePlay& Online() { return *online; }
    season::SeasonDraws& Draws() { return *draws; }

private:
    void AddRequests();
    void Authenticated(const std::shared_ptr<net::Connection>& connection, net::Reply reply,
                       const auth::AuthOutcome& outcome, bool newPlayer);
    void OnClosed(const std::shared_ptr<net::Connection>& connection);
    void SchedulePrune();
    void ScheduleDraws();

    Config config;
    const Clock& clock;
    std::shared_ptr<boost::asio::ssl::context> tls;  // null without TLS
    std::unique_ptr<store::Db> db;
    std::unique_ptr<auth::SmsSender> sms;
    net::Sessions sessions;
    std::unique_ptr<auth::HashPool> hashPool;
    std::unique_ptr<auth::AuthService> auth;
    events::Services services;
    events::EventTable events;
    net::Router router;
    std::unique_ptr<web::Uploads> uploads;
    std::unique_ptr<net::ApiListener> api;
    std::unique_ptr<web::HttpServer> http;
    std::unique_ptr<cup::Cups> cups;  // outlives the sessions whose scripts report to it
    std::unique_ptr<match::OnlinePlay> online;
    std::unique_ptr<AdminChannel> admin;
    boost::asio::steady_timer pruneTimer;
    std::unique_ptr<season::SeasonDraws> draws;
    boost::asio::steady_timer drawTimer;
};

// Seeds the project data and the current season on a fresh database; leaves existing ones.
void SeedFreshDatabase(store::Db& db, const Config& config, std::int64_t nowMs);

}  // namespace server::app
