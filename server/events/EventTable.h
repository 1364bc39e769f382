#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "server/net/Reply.h"

namespace server::events {

using protocol::Json;

// One cloud-code event being handled: the caller, the attributes and the one reply. The Text and
// Int readers answer the "malformed" errors record themselves when the attribute is missing,
// mistyped or too long, and return none; the handler then just returns.
class EventCall {
public:
    EventCall(std::shared_ptr<net::Connection> connection, std::string eventKey, Json attributes, net::Reply reply);

    const std::string& PlayerId() const { return playerId; }
    const std::string& EventKey() const { return eventKey; }
    const Json& Attributes() const { return attributes; }
    net::Connection& Client() { return *connection; }
    net::Reply& Answer() { return reply; }
    net::Reply TakeReply() { return std::move(reply); }

    std::optional<std::string> Text(const char* name, std::size_t maxBytes = 256);
    std::optional<std::int64_t> Int(const char* name);
    bool Has(const char* name) const { return attributes.contains(name); }

    void Ok(Json scriptData = Json::object()) { reply.Ok(std::move(scriptData)); }
    void Ok(const std::function<void(protocol::JsonFrameWriter&)>& writeScriptData) { reply.Ok(writeScriptData); }
    void Fail(Json errors) { reply.Fail(std::move(errors)); }
    void Malformed(const char* attribute);

private:
    std::shared_ptr<net::Connection> connection;
    std::string playerId;
    std::string eventKey;
    Json attributes;
    net::Reply reply;
};

// The table from event key to handler. Each handler validates its attributes and answers once
// (the reply object guarantees the "once"). Later services add their keys with Add.
class EventTable {
public:
    using Handler = std::function<void(EventCall&)>;

    void Add(const std::string& eventKey, Handler handler);
    bool Contains(const std::string& eventKey) const { return handlers.count(eventKey) > 0; }
    // Handles a LogEventRequest from an authenticated connection.
    void Dispatch(const std::shared_ptr<net::Connection>& connection, net::Reply reply) const;

    // Runs before every handler but those in the exempt set; a guard that answers stops the call.
    void SetGuard(std::function<bool(EventCall&)> guard, std::set<std::string> exempt);

private:
    std::map<std::string, Handler, std::less<>> handlers;
    std::function<bool(EventCall&)> guard;
    std::set<std::string> exempt;
};

}  // namespace server::events
