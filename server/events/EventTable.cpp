/*
 * Routes a cloud-code event to the handler registered for its key. Dispatch checks the request's
 * shape, looks up the handler, lets the guard step in and then runs the handler on an EventCall.
 * That call carries the reply, through which the readers also report bad attributes.
 */
#include "server/events/EventTable.h"

#include "protocol/Messages.h"
#include "server/common/JsonRead.h"

namespace server::events {

EventCall::EventCall(std::shared_ptr<net::Connection> c, std::string key, Json attrs, net::Reply r)
    : connection(std::move(c)),
      playerId(connection->state.playerId),
      eventKey(std::move(key)),
      attributes(std::move(attrs)),
      reply(std::move(r)) {}

void EventCall::Malformed(const char* attribute) {
    Json errors = protocol::MakeErrorRecord(protocol::kErrorMalformed);
    errors["attribute"] = attribute;
    reply.Fail(std::move(errors));
}

std::optional<std::string> EventCall::Text(const char* name, std::size_t maxBytes) {
    auto value = TextField(attributes, name, maxBytes);
    if (!value) Malformed(name);
    return value;
}

std::optional<std::int64_t> EventCall::Int(const char* name) {
    auto value = IntField(attributes, name);
    if (!value) Malformed(name);
    return value;
}

// Adding a key again replaces its earlier handler.
void EventTable::Add(const std::string& eventKey, Handler handler) { handlers[eventKey] = std::move(handler); }

void EventTable::SetGuard(std::function<bool(EventCall&)> g, std::set<std::string> e) {
    guard = std::move(g);
    exempt = std::move(e);
}

void EventTable::Dispatch(const std::shared_ptr<net::Connection>& connection, net::Reply reply) const {
    const Json& request = reply.Request();
    auto key = TextField(request, "eventKey", 64);
    auto attributes = request.find("attributes");
    // Missing attributes count as an empty object, but a present value of another type, such as an
    // array, is malformed.
    Json attrs = attributes != request.end() ? *attributes : Json::object();
    if (!key || !attrs.is_object()) {
        reply.Fail(protocol::MakeErrorRecord(protocol::kErrorMalformed));
        return;
    }
    auto it = handlers.find(*key);
    if (it == handlers.end()) {
        Json errors = protocol::MakeErrorRecord("unknownEvent");
        errors["eventKey"] = *key;
        reply.Fail(std::move(errors));
        return;
    }
    // The reply moves into the call here, so the failures above must be answered first.
    EventCall call(connection, *key, std::move(attrs), std::move(reply));
    if (guard && !exempt.count(*key) && guard(call)) return;
    it->second(call);
}

}  // namespace server::events
