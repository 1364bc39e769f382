/*
 * Serves one HTTP request per connection. The listener hands each accepted socket to a new
 * session, which reads the header, picks a service route and its body bound, reads the body, runs
 * the route or the upload or download, and writes one response. Each pending operation holds a
 * shared pointer to the session, which keeps it alive until its handler has run. Sessions refer to
 * the server's uploads and routes, so these must outlive them.
 */
#include "server/web/HttpServer.h"

#include <chrono>
#include <exception>
#include <iostream>
#include <memory>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace server::web {
namespace beast = boost::beast;
namespace http = beast::http;

namespace {
// The form's own fields and boundaries around a 2 MiB image.
constexpr std::size_t kMaxBodyBytes = Uploads::kMaxImageBytes + 64 * 1024;
// Set once in Start and not renewed, so reading the header, reading the body and writing the
// response share these 30 seconds.
constexpr auto kDeadline = std::chrono::seconds(30);

class HttpSession : public net::Accepted, public std::enable_shared_from_this<HttpSession> {
public:
    using Routes = std::map<std::string, ServiceRoute, std::less<>>;

    HttpSession(boost::asio::ip::tcp::socket socket, Uploads& uploads, const Routes& routes)
        : stream(std::move(socket)), uploads(uploads), routes(routes) {
        // This bound holds while the header is parsed, before the route is known, so a route can
        // tighten it but cannot admit a longer declared body.
        parser.body_limit(kMaxBodyBytes);
    }

    // Runs apart from the constructor because shared_from_this() needs a shared_ptr that already
    // owns the session.
    void Start() {
        stream.expires_after(kDeadline);
        // The header first, so that the route's own bound applies before any body is read.
        http::async_read_header(stream, buffer, parser, [self = shared_from_this()](beast::error_code error, std::size_t) {
            self->OnHeader(error);
        });
    }

private:
    static HttpResult TooLarge() { return {413, "text/plain", "the request is too large"}; }

    static std::string_view PathOf(const http::request<http::string_body>& request) {
        std::string_view target(request.target().data(), request.target().size());
        // Without a '?' find gives npos and the whole target stays; "/download/a?x=1" becomes
        // "/download/a". The view points into the request and is valid only as long as it.
        return target.substr(0, target.find('?'));
    }

    void OnHeader(beast::error_code error) {
        if (error) return;
        const auto& request = parser.get();
        // Only a POST looks for a service route, so a GET on the same path leaves route null and
        // ends in the 404 of OnRead.
        if (request.method() == http::verb::post) {
            auto it = routes.find(PathOf(request));
            // A std::map keeps its elements in place when others are added, so this pointer stays
            // valid until the body has been read.
            if (it != routes.end()) route = &it->second;
        }
        if (route) {
            // The parser judges a declared length against the limit it had when the header ended,
            // so a route's smaller bound is checked here, and again on the body read.
            auto length = parser.content_length();
            // With a bound of 4,096, a declared 5,000 gets its 413 here with the body unread. A
            // chunked body declares no length and is caught during or after the read.
            if (length && *length > route->maxBodyBytes) return Respond(TooLarge(), request.version());
            parser.body_limit(route->maxBodyBytes);
        }
        http::async_read(stream, buffer, parser,
                         [self = shared_from_this()](beast::error_code e, std::size_t) { self->OnRead(e); });
    }

    HttpResult RunRoute(const http::request<http::string_body>& request) {
        // The body view and the lookup both refer to the request, so a handler must not keep them
        // after it returns.
        ServiceRequest service{request.body(), [&request](std::string_view name) {
                                   auto value = request[beast::string_view(name.data(), name.size())];
                                   return std::string_view(value.data(), value.size());
                               }};
        return route->handle(service);
    }

    void OnRead(beast::error_code error) {
        // The 11 is Beast's number for HTTP/1.1.
        if (error == http::error::body_limit) return Respond(TooLarge(), 11);
        if (error) return;  // broken or abandoned request: just drop the connection
        const auto& request = parser.get();
        if (route && request.body().size() > route->maxBodyBytes) return Respond(TooLarge(), request.version());
        std::string_view target = PathOf(request);
        HttpResult result{404, "text/plain", "not found"};
        try {
            if (route) {
                result = RunRoute(request);
            } else if (request.method() == http::verb::post && target.starts_with("/upload/")) {
                auto contentType = request[http::field::content_type];
                // 8 is the length of "/upload/", as 10 is of "/download/" below, so "/upload/abc"
                // passes on "abc". A missing content type arrives as an empty view.
                result = uploads.Receive(target.substr(8), std::string_view(contentType.data(), contentType.size()),
                                         request.body());
            } else if (request.method() == http::verb::get && target.starts_with("/download/")) {
                result = uploads.Send(target.substr(10));
            }
        } catch (const std::exception& failure) {
            // A storage or file-system failure answers this request only: thrown out of the
            // handler, it would stop the event loop and with it the whole server.
            std::cerr << "http: " << target << " failed: " << failure.what() << "\n";
            result = {500, "text/plain", "the server could not complete the request"};
        }
        Respond(std::move(result), request.version());
    }

    void Respond(HttpResult result, unsigned version) {
        auto response = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(result.status), version);
        response->set(http::field::content_type, result.contentType);
        // Browsers must take the stated type, never guess one from the bytes.
        response->set("X-Content-Type-Options", "nosniff");
        response->keep_alive(false);
        response->body() = std::move(result.body);
        // Must follow the body, whose size it puts in Content-Length.
        response->prepare_payload();
        // The write keeps only a reference to the message, so the handler captures the shared
        // pointer to hold it until the write ends.
        http::async_write(stream, *response,
                          [self = shared_from_this(), response](beast::error_code, std::size_t) {
                              beast::error_code ignored;
                              // Closing the sending side tells the client that the response is
                              // over; an error is ignored because the peer may already be gone.
                              self->stream.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
                          });
    }

    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    http::request_parser<http::string_body> parser;
    Uploads& uploads;
    const Routes& routes;
    const ServiceRoute* route = nullptr;
};
}  // namespace

// The accept callback uses routes through this, so routes is declared before listener: it is built
// first and destroyed last.
HttpServer::HttpServer(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint,
                       const net::ConnectionLimits& limits, Uploads& u)
    : uploads(u), listener(io, endpoint, limits, [this](boost::asio::ip::tcp::socket socket) {
          auto session = std::make_shared<HttpSession>(std::move(socket), uploads, routes);
          session->Start();
          return session;
      }) {}

// Adding a path again replaces its route. Sessions read the map without a lock, so add routes
// before the io_context runs or on its thread.
void HttpServer::AddPostRoute(std::string path, ServiceRoute route) { routes[std::move(path)] = std::move(route); }

}  // namespace server::web
