#pragma once
#include <functional>
#include <memory>

#include "protocol/Json.h"
#include "protocol/JsonWriter.h"
#include "server/net/Connection.h"

namespace server::net {

// The one answer a request gets. Move-only; answering twice is ignored, and a reply dropped
// unanswered (a handler that returned early or threw) answers with an "internal" error, so
// every request is answered exactly once. A reply whose connection has gone does nothing.
class Reply {
public:
    Reply(std::weak_ptr<Connection> connection, protocol::Json request);
    Reply(Reply&& other) noexcept;
    Reply& operator=(Reply&&) = delete;
    Reply(const Reply&) = delete;
    ~Reply();

    void Ok(protocol::Json scriptData = protocol::Json::object());
    // The same reply with the members of its script data written straight into the frame.
    void Ok(const std::function<void(protocol::JsonFrameWriter&)>& writeScriptData);
    void Fail(protocol::Json errors);
    // A reply with extra top-level fields beside the request ID (upload address, tokens).
    void Send(protocol::Json reply);
    bool Answered() const { return answered; }
    const protocol::Json& Request() const { return request; }
    std::shared_ptr<Connection> Client() const { return connection.lock(); }

private:
    std::weak_ptr<Connection> connection;
    protocol::Json request;
    bool answered = false;
};

}  // namespace server::net
