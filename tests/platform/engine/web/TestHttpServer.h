/*
 * Handlers run only while someone polls the io_context passed to the constructor, so the class
 * needs no thread and no lock. Accept takes a socket, reads one request into a shared Connection
 * and hands it to Route, which either calls Answer at once or parks the connection in held_ until
 * ReleaseHeld. The handlers capture this, so the server must stay alive for as long as the context
 * is polled.
 */
#pragma once

// A tiny HTTP server for the web request tests, on an io_context the test polls every frame:
// "/hello" answers "hi", "/echo" answers the request body, "/missing" answers 404, and
// "/hold" answers only when the test releases it; Serve adds fixed GET answers.

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace web_test {

namespace http = boost::beast::http;
using boost::asio::ip::tcp;

class TestHttpServer {
public:
    // Port 0 lets the system pick a free port, which Port() reads back from the acceptor; parallel
    // test runs then don't collide.
    explicit TestHttpServer(boost::asio::io_context& io) : acceptor_(io, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
        Accept();
    }
    unsigned short Port() const { return acceptor_.local_endpoint().port(); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(Port()) + path; }
    // Answers every held request with "released".
    void ReleaseHeld() {
        for (auto& c : held_) Answer(c, http::status::ok, "released");
        held_.clear();
    }
    std::size_t HeldCount() const { return held_.size(); }
    void Serve(const std::string& path, std::string body) { files_[path] = std::move(body); }
    int requests = 0;

private:
    // Owns what the asynchronous calls refer to by address. The handlers hold it by shared_ptr, so
    // it lives until the last pending read or write has finished.
    struct Connection {
        explicit Connection(tcp::socket s) : socket(std::move(s)) {}
        tcp::socket socket;
        boost::beast::flat_buffer buffer;
        http::request<http::string_body> request;
        http::response<http::string_body> response;
    };

    void Accept() {
        acceptor_.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
            if (ec) return;
            auto c = std::make_shared<Connection>(std::move(socket));
            http::async_read(c->socket, c->buffer, c->request, [this, c](boost::system::error_code e, std::size_t) {
                if (!e) Route(c);
            });
            // Re-arms before the request is read, so a held connection doesn't keep others from
            // being accepted.
            Accept();
        });
    }

    void Route(const std::shared_ptr<Connection>& c) {
        ++requests;
        std::string target(c->request.target());
        if (target == "/hello") return Answer(c, http::status::ok, "hi");
        if (target == "/echo") return Answer(c, http::status::ok, c->request.method_string() == "POST" ? c->request.body() : "");
        if (target == "/hold") return held_.push_back(c);
        if (auto it = files_.find(target); it != files_.end()) return Answer(c, http::status::ok, it->second);
        Answer(c, http::status::not_found, "no");
    }

    void Answer(const std::shared_ptr<Connection>& c, http::status status, std::string body) {
        c->response = http::response<http::string_body>(status, 11);
        c->response.body() = std::move(body);
        c->response.keep_alive(false);
        // Sets Content-Length from the body, so the body has to be in place first.
        c->response.prepare_payload();
        http::async_write(c->socket, c->response, [c](boost::system::error_code, std::size_t) {
            boost::system::error_code ignored;
            c->socket.shutdown(tcp::socket::shutdown_both, ignored);
        });
    }

    tcp::acceptor acceptor_;
    std::vector<std::shared_ptr<Connection>> held_;
    std::map<std::string, std::string> files_;
};

}  // namespace web_test
