#include "server/relay/RelayConnection.h"

namespace server::relay {

RelayConnection::RelayConnection(boost::asio::ip::tcp::socket s, RelayEvents& e) : socket(std::move(s)), events(&e) {}

void RelayConnection::Start() {
    boost::system::error_code ignored;
    socket.set_option(boost::asio::ip::tcp::no_delay(true), ignored);
    ReadMore();
}

void RelayConnection::ReadMore() {
    socket.async_read_some(boost::asio::buffer(readBuffer),
                           [self = shared_from_this()](const boost::system::error_code& error, std::size_t bytes) {
                               self->OnRead(error, bytes);
                           });
}

void RelayConnection::OnRead(const boost::system::error_code& error, std::size_t bytes) {
    if (!open || !events) return;
    if (error) return Close();
    decoder.Feed(std::string_view(readBuffer.data(), bytes));
    while (open) {
        auto payload = decoder.Next();
        if (!payload) break;
        if (!Handle(*payload)) return Close();
    }
    if (decoder.Failed()) return Close();
    if (open) ReadMore();
}

bool RelayConnection::Handle(const std::string& payload) {
    auto frame = protocol::DecodeRtPayload(payload);
    if (!frame) return false;
    if (!helloSeen) {
        auto* hello = std::get_if<protocol::RtHello>(&*frame);
        if (!hello) return false;
        helloSeen = true;
        events->OnHello(shared_from_this(), hello->accessToken);
        return true;
    }
    auto* send = std::get_if<protocol::RtSend>(&*frame);
    if (!send || !bound) return false;
    events->OnSend(shared_from_this(), std::move(*send));
    return true;
}

void RelayConnection::Send(const protocol::RtFrame& frame) {
    SendFrame(std::make_shared<const std::string>(protocol::EncodeRtFrame(frame)));
}

void RelayConnection::SendFrame(Frame frame) {
    if (!open || closeWhenFlushed) return;
    queuedBytes += frame->size();
    if (queuedBytes > kMaxQueuedBytes) return Close();
    outbox.push_back(std::move(frame));
    if (!writing) WriteNext();
}

void RelayConnection::WriteNext() {
    if (outbox.empty()) {
        writing = false;
        if (closeWhenFlushed) Close();
        return;
    }
    writing = true;
    boost::asio::async_write(socket, boost::asio::buffer(*outbox.front()),
                             [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                                 if (!self->open) return;
                                 if (error) return self->Close();
                                 self->queuedBytes -= self->outbox.front()->size();
                                 self->outbox.pop_front();
                                 self->WriteNext();
                             });
}

void RelayConnection::CloseAfterFlush() {
    closeWhenFlushed = true;
    if (!writing) Close();
}

void RelayConnection::Close() {
    if (!open) return;
    open = false;
    boost::system::error_code ignored;
    socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    outbox.clear();
    if (events) events->OnClosed(shared_from_this());
}

void RelayConnection::Abandon() {
    events = nullptr;
    Close();
}

}  // namespace server::relay
