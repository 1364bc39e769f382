#pragma once

// The backend client: one API-channel connection to the server (protocol/README.md), requests
// with replies, pushed messages, and the session's availability and authenticated state.
//
// Threading: none of its own. All I/O is Boost.Asio on an io_context that the owner polls:
// Poll() runs what is ready without blocking, and every callback and listener runs inside
// Poll(), on the polling thread. Each request's callback runs exactly once: with the server's
// reply, or with an errors reply {"error": "timeout"} after the request time-out, or
// {"error": "disconnected"} when the connection drops (or Reset() is called) while it is in
// flight. A request made while the client is not available waits for the connection, within
// its time-out. Destroying the client drops the callbacks still pending without calling them.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/Data.h"
#include "platform/backend/ListenerList.h"
#include "protocol/Json.h"

namespace boost::asio {
class io_context;
}

namespace backend {

using Clock = std::chrono::steady_clock;

struct Settings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    // The certificate authorities (PEM) the server's certificate must chain to; the link is TLS
    // when set, plain TCP when empty.
    std::string caFile;
    std::chrono::milliseconds requestTimeout{20000};
    // Reconnect back-off: the first retry after the shortest delay, doubling up to the longest.
    std::chrono::milliseconds reconnectDelayMin{500};
    std::chrono::milliseconds reconnectDelayMax{10000};
    // The clock of time-outs and back-off (tests replace it); the steady clock when empty.
    std::function<Clock::time_point()> now;
    // Diagnostic lines (connection changes, malformed replies); dropped when empty. Request
    // contents are never written to it.
    std::function<void(const std::string&)> log;
};

// A reply to one request: errors, or script data plus the fields of its kind.
class Reply {
public:
    explicit Reply(protocol::Json json);

    bool HasErrors() const { return errors_.has_value(); }
    // The errors record; empty when the reply succeeded.
    Data GetErrors() const { return errors_ ? Data(*errors_) : Data(); }
    // The script data; empty when there is none.
    Data GetScriptData() const;
    // The whole reply, for the fields of its kind ("userId", "url", ...).
    Data GetFields() const { return Data(json_); }
    const protocol::Json& Json() const { return json_; }

private:
    protocol::Json json_;
    std::optional<protocol::Json> errors_;
};

using ReplyCallback = std::function<void(const Reply&)>;
using MessageListeners = ListenerList<const Data&>;
using AvailabilityListeners = ListenerList<bool>;

class Client {
public:
    // With an io_context of its own, or sharing one (e.g. with an in-process server).
    explicit Client(Settings settings = {});
    explicit Client(boost::asio::io_context& io, Settings settings = {});
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // New settings; a started client with a new host, port or CA file reconnects at once.
    void Configure(Settings settings);
    const Settings& GetSettings() const;
    // Starts connecting; from then on the client reconnects by itself with back-off.
    void Start();
    // Runs ready I/O, time-outs, callbacks and listeners. Never blocks.
    void Poll();

    // Connected (and, when a session was held, resumed or refused): requests go out at once.
    bool IsAvailable() const;
    bool IsAuthenticated() const;
    // Ends the session: the authenticated state is dropped, requests in flight are called back
    // with "disconnected", and a new connection is opened at once.
    void Reset();

    // Sends a request built with protocol's Make... helpers; its "requestId" is replaced by
    // the client's own. The request builders of Requests.h call this.
    void Send(protocol::Json request, ReplyCallback callback);

    // Pushed messages by kind, each given the whole message.
    MessageListeners& Messages(const std::string& messageClass);
    MessageListeners& ScriptMessages();       // message "data" holds the script message record
    MessageListeners& SessionTerminated();
    MessageListeners& UploadComplete();       // message holds "uploadId"
    // Fired with the new value whenever IsAvailable() changes.
    AvailabilityListeners& Availability();

    boost::asio::io_context& Io();

private:
    class Impl;
    std::unique_ptr<boost::asio::io_context> ownedIo_;  // declared first: destroyed last
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
