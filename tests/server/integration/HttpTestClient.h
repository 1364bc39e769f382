#pragma once
// A blocking HTTP call to the in-process server, meant to run on a thread of its own while the
// test thread polls the server's io_context (one thread serves both, as in production).
#include <map>
#include <string>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace server::testing {

struct HttpAnswer {
    unsigned status = 0;
    std::string body;
    std::map<std::string, std::string> headers;
};

// contentType empty: no Content-Type header. headers are set after it, in name order.
inline HttpAnswer HttpCall(unsigned short port, boost::beast::http::verb verb, std::string target,
                           std::string contentType = "", std::string body = "",
                           std::map<std::string, std::string> headers = {}) {
    namespace http = boost::beast::http;
    boost::asio::io_context io;
    boost::beast::tcp_stream stream(io);
    stream.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    http::request<http::string_body> request(verb, target, 11);
    request.set(http::field::host, "127.0.0.1");
    if (!contentType.empty()) request.set(http::field::content_type, contentType);
    for (const auto& [name, value] : headers) request.set(name, value);
    request.body() = std::move(body);
    request.prepare_payload();
    http::write(stream, request);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> response;
    boost::beast::error_code error;
    http::read(stream, buffer, response, error);
    HttpAnswer answer{response.result_int(), response.body(), {}};
    for (const auto& field : response) answer.headers[std::string(field.name_string())] = std::string(field.value());
    return answer;
}

}  // namespace server::testing
