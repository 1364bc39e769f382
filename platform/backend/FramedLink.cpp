#include "platform/backend/FramedLink.h"

namespace backend {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

FramedLink::FramedLink(asio::io_context& io, std::uint32_t maxFrameSize, Handlers h)
    : socket(io), resolver(io), decoder(maxFrameSize), handlers(std::move(h)) {}

void FramedLink::Open(const std::string& host, std::uint16_t port) {
    resolver.async_resolve(host, std::to_string(port),
                           [self = shared_from_this()](boost::system::error_code ec, tcp::resolver::results_type results) {
                               if (self->closed) return;
                               if (ec) return self->Fail("resolve: " + ec.message());
                               asio::async_connect(self->socket, results,
                                                   [self](boost::system::error_code error, const tcp::endpoint&) {
                                                       if (self->closed) return;
                                                       if (error) return self->Fail("connect: " + error.message());
                                                       boost::system::error_code ignored;
                                                       self->socket.set_option(tcp::no_delay(true), ignored);
                                                       self->Read();
                                                       if (self->handlers.connected) self->handlers.connected();
                                                   });
                           });
}

void FramedLink::Read() {
    socket.async_read_some(asio::buffer(readBuffer), [self = shared_from_this()](boost::system::error_code ec,
                                                                                 std::size_t size) {
        if (self->closed) return;
        if (ec) return self->Fail("read: " + ec.message());
        self->decoder.Feed(std::string_view(self->readBuffer.data(), size));
        while (!self->closed) {
            auto payload = self->decoder.Next();
            if (!payload) break;
            self->handlers.payload(std::move(*payload));
        }
        if (self->closed) return;
        if (self->decoder.Failed()) return self->Fail("bad frame: " + self->decoder.Error());
        self->Read();
    });
}

void FramedLink::Write(std::string frame) {
    if (closed) return;
    outbox.push_back(std::move(frame));
    if (!writing) WriteNext();
}

void FramedLink::WriteNext() {
    writing = true;
    asio::async_write(socket, asio::buffer(outbox.front()), [self = shared_from_this()](boost::system::error_code ec,
                                                                                        std::size_t) {
        self->writing = false;
        if (self->closed) return;
        if (ec) return self->Fail("write: " + ec.message());
        self->outbox.pop_front();
        if (!self->outbox.empty()) self->WriteNext();
    });
}

void FramedLink::Close() {
    if (closed) return;
    closed = true;
    boost::system::error_code ignored;
    resolver.cancel();
    socket.close(ignored);
}

void FramedLink::Fail(const std::string& why) {
    if (closed) return;
    Close();
    // A copy: the handler may destroy the owner, and with it these handlers.
    auto lost = handlers.lost;
    if (lost) lost(why);
}

}  // namespace backend
