/*
 * Takes a message through fixed checks (class and request ID, known class, authentication, guard)
 * and then moves its reply into the registered handler. The reply exists before the first check,
 * so a refusal at any stage goes out through it. ApiListener supplies the messages: it wraps an
 * accepted socket in a Connection whose message callback calls Dispatch.
 */
#include "server/net/Router.h"

#include <exception>
#include <iostream>

#include "protocol/Messages.h"

namespace server::net {

void Router::Add(const std::string& requestClass, Handler handler, bool open) {
    // Adding a class a second time replaces both its handler and its open flag.
    entries[requestClass] = Entry{std::move(handler), open};
}

void Router::SetGuard(std::function<void(const Connection&, Reply&)> g, std::set<std::string> e) {
    guard = std::move(g);
    exempt = {e.begin(), e.end()};
}

void Router::Dispatch(const std::shared_ptr<Connection>& connection, Json message) const {
    // Read first, because the next line moves the message into the reply.
    auto requestClass = protocol::ClassOf(message);
    Reply reply(connection, std::move(message));
    if (!requestClass || !protocol::RequestIdOf(reply.Request())) {
        reply.Fail(protocol::MakeErrorRecord(protocol::kErrorMalformed));
        return;
    }
    auto it = entries.find(*requestClass);
    if (it == entries.end()) {
        reply.Fail(protocol::MakeErrorRecord(protocol::kErrorUnknownRequest));
        return;
    }
    if (!it->second.open && connection->state.playerId.empty()) {
        reply.Fail(protocol::MakeErrorRecord(protocol::kErrorNotAuthenticated));
        return;
    }
    try {
        if (guard && !it->second.open && !exempt.count(*requestClass)) {
            guard(*connection, reply);
            if (reply.Answered()) return;
        }
        // The handler owns the reply from here and may keep it past this call to answer later.
        it->second.handler(connection, std::move(reply));
    } catch (const std::exception& error) {
        // The reply answered "internal" when it was destroyed during unwinding.
        std::cerr << "api: " << *requestClass << " failed: " << error.what() << "\n";
    }
}

// The listener is the last member, so router and onClose are set before its constructor starts
// accepting. The router is held by reference and must outlive this object.
ApiListener::ApiListener(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint,
                         const ConnectionLimits& limits, const Router& r, Connection::CloseHandler close)
    : router(r),
      onClose(std::move(close)),
      listener(io, endpoint, limits, [this](boost::asio::ip::tcp::socket socket) {
          auto connection = std::make_shared<Connection>(
              std::move(socket), listener.Limits(),
              [this](const std::shared_ptr<Connection>& c, Json message) { router.Dispatch(c, std::move(message)); },
              onClose);
          connection->Start();
          return connection;
      }) {}

}  // namespace server::net
