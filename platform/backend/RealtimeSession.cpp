#include "platform/backend/RealtimeSession.h"

#include <array>
#include <deque>
#include <limits>

#include <boost/asio.hpp>

#include "protocol/Frame.h"
#include "protocol/Realtime.h"

namespace backend {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

struct Link {
    explicit Link(asio::io_context& io) : socket(io), resolver(io) {}

    tcp::socket socket;
    tcp::resolver resolver;
    protocol::FrameDecoder decoder{protocol::kMaxRealtimeFrameSize};
    std::array<char, 16 * 1024> readBuffer{};
    std::deque<std::string> outbox;
    bool writing = false;
};

}  // namespace

class RealtimeSession::Impl {
public:
    explicit Impl(asio::io_context& io) : io_(io) {}
    ~Impl() {
        alive_.reset();
        Close();
    }

    void Configure(std::string host, std::uint16_t port, std::string token, RtHandlers handlers) {
        host_ = std::move(host);
        port_ = port;
        token_ = std::move(token);
        handlers_ = std::move(handlers);
    }

    // Handlers do nothing once the session is gone or has moved to another link.
    template <typename F>
    auto Guarded(const std::shared_ptr<Link>& link, F f) {
        return [this, guard = std::weak_ptr<int>(alive_), link, f](auto&&... args) {
            if (guard.expired() || link != link_) return;
            f(std::forward<decltype(args)>(args)...);
        };
    }

    void Connect() {
        Close();
        auto link = std::make_shared<Link>(io_);
        link_ = link;
        link->resolver.async_resolve(
            host_, std::to_string(port_),
            Guarded(link, [this, link](boost::system::error_code ec, tcp::resolver::results_type results) {
                if (ec) return Lost(link);
                asio::async_connect(link->socket, results,
                                    Guarded(link, [this, link](boost::system::error_code error, const tcp::endpoint&) {
                                        if (error) return Lost(link);
                                        OnConnected(link);
                                    }));
            }));
    }

    bool Send(protocol::RtSend frame) {
        if (!ready_) return false;
        Write(protocol::EncodeRtFrame(frame));
        return true;
    }

    void Disconnect() { Close(); }
    bool IsReady() const { return ready_; }
    std::uint32_t PeerId() const { return peerId_; }

private:
    void OnConnected(const std::shared_ptr<Link>& link) {
        boost::system::error_code ignored;
        link->socket.set_option(tcp::no_delay(true), ignored);
        // An empty or oversized token cannot be sent; the relay would refuse it anyway.
        if (token_.empty() || token_.size() > protocol::kMaxAccessTokenSize) return Lost(link);
        Write(protocol::EncodeRtFrame(protocol::RtHello{token_}));
        Read(link);
    }

    void Read(const std::shared_ptr<Link>& link) {
        link->socket.async_read_some(
            asio::buffer(link->readBuffer),
            Guarded(link, [this, link](boost::system::error_code ec, std::size_t size) {
                if (ec) return Lost(link);
                link->decoder.Feed(std::string_view(link->readBuffer.data(), size));
                while (auto payload = link->decoder.Next()) {
                    auto frame = protocol::DecodeRtPayload(*payload);
                    if (!frame) return Lost(link);
                    // A guard kept across the handler: it may destroy this session.
                    std::weak_ptr<int> guard = alive_;
                    Dispatch(link, std::move(*frame));
                    if (guard.expired() || link != link_) return;
                }
                if (link->decoder.Failed()) return Lost(link);
                Read(link);
            }));
    }

    void Dispatch(const std::shared_ptr<Link>& link, protocol::RtFrame frame) {
        if (auto* welcome = std::get_if<protocol::RtWelcome>(&frame)) {
            if (ready_) return Lost(link);
            ready_ = true;
            peerId_ = welcome->peerId;
            return Call(handlers_.onReady, true);
        }
        if (!ready_) return Lost(link);  // refused, or anything else before the welcome
        if (auto* joined = std::get_if<protocol::RtPeerConnected>(&frame)) {
            Call(handlers_.onPlayerConnected, joined->peerId);
        } else if (auto* left = std::get_if<protocol::RtPeerDisconnected>(&frame)) {
            Call(handlers_.onPlayerDisconnected, left->peerId);
        } else if (auto* packet = std::get_if<protocol::RtDeliver>(&frame)) {
            Call(handlers_.onPacket, RtPacket{packet->opCode, packet->sender, std::move(packet->data)});
        } else {
            Lost(link);  // a client-to-relay frame has no business here
        }
    }

    void Write(std::string bytes) {
        link_->outbox.push_back(std::move(bytes));
        if (!link_->writing) WriteNext(link_);
    }

    void WriteNext(const std::shared_ptr<Link>& link) {
        link->writing = true;
        asio::async_write(link->socket, asio::buffer(link->outbox.front()),
                          Guarded(link, [this, link](boost::system::error_code ec, std::size_t) {
                              link->writing = false;
                              if (ec) return Lost(link);
                              link->outbox.pop_front();
                              if (!link->outbox.empty()) WriteNext(link);
                          }));
    }

    void Close() {
        if (link_) {
            boost::system::error_code ignored;
            link_->resolver.cancel();
            link_->socket.close(ignored);
        }
        link_.reset();
        ready_ = false;
        peerId_ = 0;
    }

    void Lost(const std::shared_ptr<Link>& link) {
        if (link != link_) return;
        Close();
        Call(handlers_.onReady, false);
    }

    // Calls a copy: the handler may reconfigure or destroy this session while it runs.
    template <typename Handler, typename Arg>
    static void Call(const Handler& handler, Arg&& arg) {
        if (!handler) return;
        Handler copy = handler;
        copy(std::forward<Arg>(arg));
    }

    asio::io_context& io_;
    std::string host_;
    std::uint16_t port_ = 0;
    std::string token_;
    RtHandlers handlers_;
    std::shared_ptr<Link> link_;
    bool ready_ = false;
    std::uint32_t peerId_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

RealtimeSession::RealtimeSession(asio::io_context& io) : impl_(std::make_unique<Impl>(io)) {}
RealtimeSession::~RealtimeSession() = default;

void RealtimeSession::Configure(std::string host, std::uint16_t port, std::string accessToken,
                                RtHandlers handlers) {
    impl_->Configure(std::move(host), port, std::move(accessToken), std::move(handlers));
}

void RealtimeSession::Configure(const Data& response, RtHandlers handlers) {
    const std::int32_t port = response.GetInt("port");
    if (port < 0 || port > std::numeric_limits<std::uint16_t>::max()) {
        throw MalformedData("port out of range");
    }
    Configure(response.GetString("host").value_or(""), static_cast<std::uint16_t>(port),
              response.GetString("accessToken").value_or(""), std::move(handlers));
}

void RealtimeSession::Connect() { impl_->Connect(); }

bool RealtimeSession::Send(std::int32_t opCode, const protocol::PacketData& data,
                           std::vector<std::uint32_t> targets, bool reliable) {
    return impl_->Send(protocol::RtSend{opCode, reliable, std::move(targets), data});
}

void RealtimeSession::Disconnect() { impl_->Disconnect(); }
bool RealtimeSession::IsReady() const { return impl_->IsReady(); }
std::uint32_t RealtimeSession::PeerId() const { return impl_->PeerId(); }

}  // namespace backend
