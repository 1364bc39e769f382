#pragma once

// A scripted stand-in for the server's API channel, for tests: it listens on 127.0.0.1 on the
// caller's io_context (so one thread polls client and server), records every request and
// hands it to a handler that may answer, push messages, or stay silent.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/Json.h"

namespace boost::asio {
class io_context;
}

namespace backend::testing {

class FakeServer {
public:
    // connection: an index counting accepted connections from 0.
    using Handler = std::function<void(FakeServer& server, std::size_t connection,
                                       const protocol::Json& request)>;

    // Port 0 picks a free one; a given port is reused (a restarted server keeps its port).
    explicit FakeServer(boost::asio::io_context& io, std::uint16_t port = 0);
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    std::uint16_t Port() const;
    void OnRequest(Handler handler);

    // Writes one message (a reply or a pushed message) to a connection.
    void Send(std::size_t connection, const protocol::Json& message);
    // Writes raw bytes, e.g. a malformed frame.
    void SendRaw(std::size_t connection, std::string bytes);
    void Broadcast(const protocol::Json& message);
    // Answers a request with a reply of its kind carrying these fields (besides the id).
    void Reply(std::size_t connection, const protocol::Json& request, protocol::Json fields);
    void CloseConnections();
    // Closes the listener and every connection.
    void Stop();

    std::size_t Accepted() const;
    std::size_t OpenConnections() const;
    const std::vector<protocol::Json>& Requests() const;

private:
    class Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace backend::testing
