#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <boost/asio.hpp>

#include "server/net/Listener.h"
#include "server/web/Uploads.h"

namespace server::web {

// A request to one of the small JSON services: its body and its header lookup (empty when the
// header is absent).
struct ServiceRequest {
    std::string_view body;
    std::function<std::string_view(std::string_view name)> header;
};

struct ServiceRoute {
    std::size_t maxBodyBytes = 0;
    std::function<HttpResult(const ServiceRequest&)> handle;
};

// The HTTP channel on the server's own io_context: POST /upload/<ticket> and
// GET /download/<upload ID>, plus the POST routes services add, over TLS when the limits carry a
// context. One request per connection,
// bodies bounded (per route) before they are read, and a deadline per connection so a stalled
// client cannot hold a socket for ever.
class HttpServer {
public:
    HttpServer(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint,
               const net::ConnectionLimits& limits, Uploads& uploads);
    unsigned short Port() const { return listener.Port(); }
    void Stop() { listener.Stop(); }
    // Adds a POST route at an exact path; its bodies are refused above maxBodyBytes.
    void AddPostRoute(std::string path, ServiceRoute route);

private:
    Uploads& uploads;
    std::map<std::string, ServiceRoute, std::less<>> routes;
    net::Listener listener;
};

}  // namespace server::web
