#pragma once

// HTTP requests for the app, on libcurl's multi interface and polled once per frame from the
// frame loop (no threads). A request's callback runs once, on the main thread, when it has
// finished or failed. A request sent for a component is aborted when that component is
// destroyed and then never calls back; routines can `co_await` a request for its Response.
//
//     WebRequest::Get(url).Send(*this, [this](const web::Response& r) { ... });
//     web::Response r = co_await WebRequest::Get(url).Send(*this);
//
// Only http and https addresses are fetched.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Component;
}

namespace engine::web {

struct Response {
    long status = 0;                 // HTTP status; 0 when no response arrived
    std::vector<std::uint8_t> body;  // the body bytes as received
    std::string error;               // transport failure ("" when a response arrived)

    // A response arrived with a 2xx status.
    bool Succeeded() const { return error.empty() && status >= 200 && status < 300; }
    std::string Text() const { return {body.begin(), body.end()}; }
};

using Callback = std::function<void(const Response&)>;

namespace detail {
struct RequestState;
}

class WebRequest {
public:
    static WebRequest Get(std::string url);
    static WebRequest Post(std::string url, std::string body, std::string contentType);

    WebRequest& SetHeader(const std::string& name, const std::string& value);
    // Seconds for the whole exchange; 0 waits for ever. The default is 30.
    WebRequest& SetTimeout(double seconds);

    // Starts the request; `onDone` (optional) runs once from a later frame.
    WebRequest& Send(Callback onDone = {});
    // Starts it for `owner`: destroying the owner aborts it, and `onDone` never runs then.
    WebRequest& Send(const Component& owner, Callback onDone = {});
    // Stops a running request: it is done with the error "aborted" and its callback does not run.
    void Abort();

    bool IsDone() const;
    bool IsReady() const { return IsDone(); }  // for co_await
    // The outcome, valid once IsDone().
    const Response& response() const;
    Response Result() const { return response(); }

private:
    explicit WebRequest(std::shared_ptr<detail::RequestState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::RequestState> state_;
};

// The certificate authorities (PEM) that https servers must chain to, for every request sent
// from now on; empty: the system's own.
void SetCaFile(std::string path);

// Requests still running (tests).
std::size_t RunningRequests();

}  // namespace engine::web
