#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "server/net/Connection.h"
#include "server/net/Listener.h"
#include "server/net/Reply.h"

namespace server::net {

// The table from request class ("@class") to its handler. Requests of classes marked open are
// served before authentication (login, registration, session resume); every other class needs
// an authenticated connection.
class Router {
public:
    using Handler = std::function<void(const std::shared_ptr<Connection>&, Reply)>;

    void Add(const std::string& requestClass, Handler handler, bool open = false);
    void Dispatch(const std::shared_ptr<Connection>& connection, Json message) const;
    // Runs before the handler of every authenticated class but the exempt ones; a guard that
    // answers the reply stops the request.
    void SetGuard(std::function<void(const Connection&, Reply&)> guard, std::set<std::string> exempt);

private:
    struct Entry {
        Handler handler;
        bool open;
    };
    std::map<std::string, Entry, std::less<>> entries;
    std::function<void(const Connection&, Reply&)> guard;
    std::set<std::string, std::less<>> exempt;
};

// Accepts API-channel connections and hands their messages to the router.
class ApiListener {
public:
    ApiListener(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint,
                const ConnectionLimits& limits, const Router& router, Connection::CloseHandler onClose);
    unsigned short Port() const { return listener.Port(); }
    void Stop() { listener.Stop(); }
    const Listener& Connections() const { return listener; }

private:
    const Router& router;
    Connection::CloseHandler onClose;
    Listener listener;
};

}  // namespace server::net
