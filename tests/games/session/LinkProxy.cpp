/*
 * Passes TCP traffic between a local port and a target port on 127.0.0.1. Start builds the proxy
 * and begins an accept loop; each accepted client gets a Pipe, and once its outgoing connection
 * succeeds, two independent Pump loops copy bytes, one per direction. An error on either side
 * closes both sockets, which ends the other loop too. Pending handlers hold the proxy and the pipe
 * through shared pointers, so both live as long as work is outstanding.
 */
#include "tests/games/session/LinkProxy.h"

namespace session::testing {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

std::shared_ptr<LinkProxy> LinkProxy::Start(asio::io_context& io, std::uint16_t target) {
    auto proxy = std::make_shared<LinkProxy>(io, target);
    // Accept calls shared_from_this, which needs an owning shared_ptr to exist, so it cannot move
    // into the constructor.
    proxy->Accept();
    return proxy;
}

// Port 0 lets the system pick a free port, which Port() reports.
LinkProxy::LinkProxy(asio::io_context& io, std::uint16_t target)
    : acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)), target(target) {}

void LinkProxy::Accept() {
    acceptor.async_accept([self = shared_from_this()](boost::system::error_code ec, tcp::socket client) {
        if (ec) return;
        if (self->refuse) client.close(ec);
        else self->Open(std::move(client));
        self->Accept();
    });
}

void LinkProxy::Open(tcp::socket client) {
    auto pipe = std::make_shared<Pipe>(std::move(client));
    pipes.push_back(pipe);
    pipe->b.async_connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), target),
                          [self = shared_from_this(), pipe](boost::system::error_code ec) {
                              if (ec) return Close(*pipe);
                              self->Pump(pipe, true);
                              self->Pump(pipe, false);
                          });
}

void LinkProxy::Pump(std::shared_ptr<Pipe> pipe, bool forward) {
    tcp::socket& from = forward ? pipe->a : pipe->b;
    auto& buffer = forward ? pipe->ab : pipe->ba;
    from.async_read_some(asio::buffer(buffer), [self = shared_from_this(), pipe, forward](boost::system::error_code ec,
                                                                                       std::size_t size) {
        if (ec) return Close(*pipe);
        tcp::socket& to = forward ? pipe->b : pipe->a;
        auto& data = forward ? pipe->ab : pipe->ba;
        // The next read starts only after this write completes, so the direction's single buffer
        // is not overwritten while in use.
        asio::async_write(to, asio::buffer(data.data(), size), [self, pipe, forward](boost::system::error_code error, std::size_t) {
            if (error) return Close(*pipe);
            self->Pump(pipe, forward);
        });
    });
}

void LinkProxy::Close(Pipe& pipe) {
    boost::system::error_code ignored;
    pipe.a.close(ignored);
    pipe.b.close(ignored);
}

void LinkProxy::Cut() {
    for (auto& weak : pipes)
        if (auto pipe = weak.lock()) Close(*pipe);
    pipes.clear();
}

}  // namespace session::testing
