#include "server/net/FramedConnection.h"

#include <exception>
#include <iostream>
#include <iterator>

namespace server::net {

FramedConnection::FramedConnection(boost::asio::ip::tcp::socket s, std::uint32_t maxFrameSize, std::size_t maxQueued,
                                   const LinkDeadlines& d)
    : socket(std::move(s)),
      decoder(maxFrameSize),
      maxQueuedBytes(maxQueued),
      deadlines(d),
      deadline(socket.get_executor()),
      lastFrame(std::chrono::steady_clock::now()) {
    boost::system::error_code ignored;
    auto peer = socket.remote_endpoint(ignored);
    if (!ignored) {
        remoteAddress = peer.address().to_string();
        remoteEndpoint = remoteAddress + ":" + std::to_string(peer.port());
    }
    socket.set_option(boost::asio::ip::tcp::no_delay(true), ignored);
}

FramedConnection::~FramedConnection() = default;

void FramedConnection::Start() {
    ArmDeadline();
    ReadMore();
}

std::size_t FramedConnection::HeldBytes() const { return decoder.Held(); }

void FramedConnection::ReadMore() {
    socket.async_read_some(boost::asio::buffer(readBuffer),
                           [self = shared_from_this()](const boost::system::error_code& error, std::size_t bytes) {
                               self->OnRead(error, bytes);
                           });
}

void FramedConnection::OnRead(const boost::system::error_code& error, std::size_t bytes) {
    if (!open) return;
    if (error) return Close();
    try {
        Consume(bytes);
    } catch (const std::exception& failure) {
        // Whatever one connection brings on (a handler's fault, memory running out) ends that
        // connection, not the loop that serves every other.
        std::cerr << Channel() << ": closing a connection after a failure: " << failure.what() << "\n";
        return Close();
    }
    if (decoder.Failed()) {
        std::cerr << Channel() << ": closing a connection after a broken frame: " << decoder.Error() << "\n";
        return Close();
    }
    if (Closing()) return;
    ArmDeadline();
    ReadMore();
}

void FramedConnection::Consume(std::size_t bytes) {
    decoder.Feed(std::string_view(readBuffer.data(), bytes));
    auto self = shared_from_this();
    bool whole = false;
    while (!Closing()) {
        auto payload = decoder.Next();
        if (!payload) break;
        whole = true;
        if (!OnPayload(std::move(*payload))) return Close();
    }
    const auto now = std::chrono::steady_clock::now();
    if (whole) lastFrame = now;
    if (decoder.Buffered() == 0) partialSince.reset();
    else if (whole || !partialSince) partialSince = now;
}

std::optional<FramedConnection::TimePoint> FramedConnection::Due() const {
    std::optional<TimePoint> due;
    if (partialSince && deadlines.frameMs > 0) due = *partialSince + std::chrono::milliseconds(deadlines.frameMs);
    if (!Trusted() && deadlines.silentMs > 0) {
        TimePoint silent = lastFrame + std::chrono::milliseconds(deadlines.silentMs);
        if (!due || silent < *due) due = silent;
    }
    return due;
}

void FramedConnection::ArmDeadline() {
    auto due = Due();
    if (due == armedFor) return;
    armedFor = due;
    if (!due) {
        deadline.cancel();
        return;
    }
    deadline.expires_at(*due);
    deadline.async_wait([weak = weak_from_this()](const boost::system::error_code& error) {
        auto self = weak.lock();
        if (!error && self) self->OnDeadline();
    });
}

void FramedConnection::OnDeadline() {
    if (!open) return;
    armedFor.reset();
    auto due = Due();
    if (due && *due <= std::chrono::steady_clock::now()) {
        std::cerr << Channel() << ": closing a connection at its deadline ("
                  << (partialSince ? "frame not finished" : "silent") << ")\n";
        return Close();
    }
    ArmDeadline();
}

void FramedConnection::SendFrame(Frame frame) {
    if (Closing()) return;
    queuedBytes += frame->size();
    if (queuedBytes > maxQueuedBytes) return Close();
    outbox.push_back(std::move(frame));
    if (!writing) WriteNext();
}

void FramedConnection::WriteNext() {
    if (outbox.empty()) {
        writing = false;
        if (closeWhenFlushed) Close();
        return;
    }
    writing = true;
    boost::asio::async_write(socket, boost::asio::buffer(*outbox.front()),
                             [self = shared_from_this(), frame = outbox.front()](const boost::system::error_code& error,
                                                                                 std::size_t) {
                                 if (!self->open) return;
                                 if (error) return self->Close();
                                 self->queuedBytes -= frame->size();
                                 self->outbox.pop_front();
                                 self->WriteNext();
                             });
}

void FramedConnection::CloseAfterFlush() {
    if (!open) return;
    closeWhenFlushed = true;
    if (!writing) Close();
}

void FramedConnection::Close() {
    if (!open) return;
    open = false;
    boost::system::error_code ignored;
    socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    deadline.cancel();
    // A write in flight holds its own reference to the frame it reads.
    outbox.clear();
    auto keep = shared_from_this();
    OnClosed();
}

}  // namespace server::net
