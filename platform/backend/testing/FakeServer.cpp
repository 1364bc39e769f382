/*
 * Runs a small TCP server on the loopback address inside the caller's io_context, so nothing
 * happens unless that context is polled. An accept loop adds each connection to a list, and a read
 * loop per connection feeds bytes to a frame decoder, records each decoded request and hands it to
 * the handler. Answers are encoded as frames and pass through a per-connection outbox that writes
 * one at a time. Completion handlers hold only weak references to the implementation, so they do
 * nothing once the server is destroyed.
 */
#include "platform/backend/testing/FakeServer.h"

#include <array>
#include <deque>

#include <boost/asio.hpp>

#include "protocol/Frame.h"
#include "protocol/Messages.h"

namespace backend::testing {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// State of one connection. The pending read and write handlers share ownership of it, which keeps
// the buffer and the queued bytes valid until those operations complete.
struct Peer {
    explicit Peer(asio::io_context& io) : socket(io) {}
    tcp::socket socket;
    protocol::JsonFrameDecoder decoder;
    std::array<char, 4096> buffer{};
    std::deque<std::string> outbox;
    bool open = true;
};

}  // namespace

class FakeServer::Impl : public std::enable_shared_from_this<Impl> {
public:
    Impl(asio::io_context& io, std::uint16_t port) : io_(io), acceptor_(io) {
        const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
        acceptor_.open(endpoint.protocol());
        // Allows binding a port again while connections from an earlier listener still linger in
        // TIME_WAIT.
        acceptor_.set_option(tcp::acceptor::reuse_address(true));
        acceptor_.bind(endpoint);
        acceptor_.listen();
        // Read back after the bind, because a requested port of 0 becomes a real number only then.
        port_ = acceptor_.local_endpoint().port();
    }

    // Kept out of the constructor because weak_from_this() yields an empty pointer until a
    // shared_ptr owns the object, and every accept would then be dropped.
    void StartAccepting() { Accept(); }

    std::uint16_t Port() const { return port_; }
    void OnRequest(Handler handler) { handler_ = std::move(handler); }

    // An unknown index or a closed connection is silently ignored. A size of 1 after the push
    // means no write is running, so one starts here; a second message makes the size 2 and waits
    // for WriteNext to reach it.
    void SendRaw(std::size_t index, std::string bytes) {
        if (index >= peers_.size() || !peers_[index]->open) return;
        auto peer = peers_[index];
        peer->outbox.push_back(std::move(bytes));
        if (peer->outbox.size() == 1) WriteNext(peer);
    }

    void CloseConnections() {
        for (auto& peer : peers_) Close(*peer);
    }

    void Stop() {
        boost::system::error_code ignored;
        acceptor_.close(ignored);
        CloseConnections();
    }

    // Closed peers stay in the list, so this counts every connection ever accepted and an index
    // keeps meaning the same connection.
    std::size_t Accepted() const { return peers_.size(); }
    std::size_t Open() const {
        std::size_t open = 0;
        for (const auto& peer : peers_) open += peer->open ? 1 : 0;
        return open;
    }
    const std::vector<protocol::Json>& Requests() const { return requests_; }

    // Passed to the handler as the server, so it must be set before accepting begins.
    FakeServer* owner = nullptr;

private:
    void Accept() {
        auto peer = std::make_shared<Peer>(io_);
        acceptor_.async_accept(peer->socket, [self = weak_from_this(), peer](boost::system::error_code ec) {
            auto impl = self.lock();
            // Closing the acceptor completes the pending accept with an error, which ends the loop
            // here.
            if (!impl || ec) return;
            impl->peers_.push_back(peer);
            impl->Read(impl->peers_.size() - 1);
            impl->Accept();
        });
    }

    void Read(std::size_t index) {
        auto peer = peers_[index];
        peer->socket.async_read_some(
            asio::buffer(peer->buffer), [self = weak_from_this(), peer, index](boost::system::error_code ec, std::size_t n) {
                auto impl = self.lock();
                // A connection closed on this side has its pending read cancelled, and that
                // completion stops here.
                if (!impl || !peer->open) return;
                if (ec) return Close(*peer);
                peer->decoder.Feed(std::string_view(peer->buffer.data(), n));
                // One read may hold several frames or only part of one; the decoder keeps the
                // remainder for the next read.
                while (auto request = peer->decoder.Next()) {
                    impl->requests_.push_back(*request);
                    if (impl->handler_) impl->handler_(*impl->owner, index, *request);
                }
                if (peer->decoder.Failed()) return Close(*peer);
                impl->Read(index);
            });
    }

    // The front string stays in the deque until its write completes, since asio reads straight
    // from its memory. Appending to a deque does not move existing elements.
    void WriteNext(const std::shared_ptr<Peer>& peer) {
        asio::async_write(peer->socket, asio::buffer(peer->outbox.front()),
                          [self = weak_from_this(), peer](boost::system::error_code ec, std::size_t) {
                              auto impl = self.lock();
                              if (!impl || ec) return;
                              peer->outbox.pop_front();
                              if (!peer->outbox.empty()) impl->WriteNext(peer);
                          });
    }

    static void Close(Peer& peer) {
        // Errors are ignored because the other side may already have disconnected, and closing
        // twice must do no harm.
        boost::system::error_code ignored;
        peer.open = false;
        peer.socket.shutdown(tcp::socket::shutdown_both, ignored);
        peer.socket.close(ignored);
    }

    asio::io_context& io_;
    tcp::acceptor acceptor_;
    std::uint16_t port_ = 0;
    Handler handler_;
    std::vector<std::shared_ptr<Peer>> peers_;
    std::vector<protocol::Json> requests_;
};

FakeServer::FakeServer(asio::io_context& io, std::uint16_t port) : impl_(std::make_shared<Impl>(io, port)) {
    impl_->owner = this;
    impl_->StartAccepting();
}

FakeServer::~FakeServer() { impl_->Stop(); }

std::uint16_t FakeServer::Port() const { return impl_->Port(); }
void FakeServer::OnRequest(Handler handler) { impl_->OnRequest(std::move(handler)); }

void FakeServer::Send(std::size_t connection, const protocol::Json& message) {
    impl_->SendRaw(connection, protocol::EncodeJsonFrame(message));
}

void FakeServer::SendRaw(std::size_t connection, std::string bytes) {
    impl_->SendRaw(connection, std::move(bytes));
}

// Closed connections are included in the loop and skipped by SendRaw.
void FakeServer::Broadcast(const protocol::Json& message) {
    for (std::size_t i = 0; i < impl_->Accepted(); ++i) Send(i, message);
}

// The fields are assigned last, so one sharing a key with the generated reply replaces that value.
void FakeServer::Reply(std::size_t connection, const protocol::Json& request, protocol::Json fields) {
    protocol::Json reply = protocol::MakeReply(request);
    for (auto& [key, value] : fields.items()) reply[key] = value;
    Send(connection, reply);
}

void FakeServer::CloseConnections() { impl_->CloseConnections(); }
void FakeServer::Stop() { impl_->Stop(); }
std::size_t FakeServer::Accepted() const { return impl_->Accepted(); }
std::size_t FakeServer::OpenConnections() const { return impl_->Open(); }
const std::vector<protocol::Json>& FakeServer::Requests() const { return impl_->Requests(); }

}  // namespace backend::testing
