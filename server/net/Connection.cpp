#include "server/net/Connection.h"

#include <iostream>
#include <iterator>

namespace server::net {

Connection::Connection(boost::asio::ip::tcp::socket s, MessageHandler message, CloseHandler close)
    : socket(std::move(s)), onMessage(std::move(message)), onClose(std::move(close)) {
    boost::system::error_code ignored;
    socket.set_option(boost::asio::ip::tcp::no_delay(true), ignored);
    auto peer = socket.remote_endpoint(ignored);
    if (!ignored) remoteAddress = peer.address().to_string();
}

void Connection::Start() { ReadMore(); }

void Connection::ReadMore() {
    socket.async_read_some(boost::asio::buffer(readBuffer),
                           [self = shared_from_this()](const boost::system::error_code& error, std::size_t bytes) {
                               self->OnRead(error, bytes);
                           });
}

void Connection::OnRead(const boost::system::error_code& error, std::size_t bytes) {
    if (!open) return;
    if (error) {
        Close();
        return;
    }
    decoder.Feed(std::string_view(readBuffer.data(), bytes));
    auto self = shared_from_this();
    while (open && !closeWhenFlushed) {
        auto message = decoder.Next();
        if (!message) break;
        onMessage(self, std::move(*message));
    }
    if (decoder.Failed()) {
        std::cerr << "api: closing a connection after a broken frame: " << decoder.Error() << "\n";
        Close();
        return;
    }
    if (open && !closeWhenFlushed) ReadMore();
}

void Connection::Send(const Json& message) {
    if (!open || closeWhenFlushed) return;
    std::string frame = protocol::EncodeJsonFrame(message);
    queuedBytes += frame.size();
    if (queuedBytes > kMaxQueuedBytes) {
        Close();
        return;
    }
    outbox.push_back(std::move(frame));
    if (!writing) WriteNext();
}

void Connection::WriteNext() {
    if (outbox.empty()) {
        writing = false;
        if (closeWhenFlushed) Close();
        return;
    }
    writing = true;
    boost::asio::async_write(socket, boost::asio::buffer(outbox.front()),
                             [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                                 if (!self->open) return;
                                 if (error) {
                                     self->Close();
                                     return;
                                 }
                                 self->queuedBytes -= self->outbox.front().size();
                                 self->outbox.pop_front();
                                 self->WriteNext();
                             });
}

void Connection::CloseAfterFlush() {
    if (!open) return;
    closeWhenFlushed = true;
    if (!writing) Close();
}

void Connection::Close() {
    if (!open) return;
    open = false;
    boost::system::error_code ignored;
    socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    // A write still in flight reads the front buffer until its handler has run (with the
    // abort), so only what waits behind it can go now.
    if (writing) outbox.erase(std::next(outbox.begin()), outbox.end());
    else outbox.clear();
    if (onClose) onClose(shared_from_this());
}

}  // namespace server::net
