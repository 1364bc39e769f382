/*
 * Runs a client's session with a relay over one FramedLink. Configure stores the address, token
 * and handlers, and must come before Connect, which opens the link. Once the link is up the token
 * goes out in a hello frame, and the relay's welcome makes the session ready and gives it its peer
 * ID. From then on packets and peer changes go to the handlers, while a lost link or an unexpected
 * frame closes the session and reports onReady(false).
 */
#include "platform/backend/RealtimeSession.h"

#include <limits>

#include <boost/asio.hpp>

#include "platform/backend/FramedLink.h"
#include "protocol/Frame.h"
#include "protocol/Realtime.h"

namespace backend {

namespace asio = boost::asio;

// While ready_ is true link_ is set: a welcome can only come through the current link, and Close
// clears both together.
class RealtimeSession::Impl {
public:
    explicit Impl(asio::io_context& io) : io_(io) {}
    // Read when a link is created, so a change takes effect at the next Connect.
    void SetCaFile(std::string caFile) { caFile_ = std::move(caFile); }
    // The link's handlers hold a bare pointer to this object, and pending I/O can keep the link
    // alive longer, so it has to be closed here.
    ~Impl() { Close(); }

    // An open link is left alone. New handlers apply at once, the host and port at the next
    // Connect, and the token when a link next comes up.
    void Configure(std::string host, std::uint16_t port, std::string token, RtHandlers handlers) {
        host_ = std::move(host);
        port_ = port;
        token_ = std::move(token);
        handlers_ = std::move(handlers);
    }

    // A link's handlers run only while it is the current one: it is closed before another
    // takes its place, and when the session goes.
    void Connect() {
        Close();
        // Created and opened in two steps because Open needs the shared_ptr to exist already.
        link_ = std::make_shared<FramedLink>(
            io_, protocol::kMaxRealtimeFrameSize, caFile_,
            FramedLink::Handlers{[this] { OnConnected(); }, [this](std::string payload) { OnPayload(payload); },
                                 [this](const std::string&) { Lost(); }});
        link_->Open(host_, port_);
    }

    // True means the frame was queued, not that it arrived. Nothing is kept for later when the
    // session is not ready.
    bool Send(protocol::RtSend frame) {
        if (!ready_) return false;
        link_->Write(protocol::EncodeRtFrame(frame));
        return true;
    }

    // Unlike Lost, this does not call onReady.
    void Disconnect() { Close(); }
    bool IsReady() const { return ready_; }
    std::uint32_t PeerId() const { return peerId_; }

private:
    void OnConnected() {
        // An empty or oversized token cannot be sent; the relay would refuse it anyway.
        if (token_.empty() || token_.size() > protocol::kMaxAccessTokenSize) return Lost();
        link_->Write(protocol::EncodeRtFrame(protocol::RtHello{token_}));
    }

    void OnPayload(const std::string& payload) {
        auto frame = protocol::DecodeRtPayload(payload);
        if (!frame) return Lost();
        Dispatch(std::move(*frame));
    }

    // The frame is held by value, so what a handler is given stays valid even if that handler
    // destroys the session. For the same reason nothing here touches a member after Call.
    void Dispatch(protocol::RtFrame frame) {
        if (auto* welcome = std::get_if<protocol::RtWelcome>(&frame)) {
            // A second welcome is a protocol error and ends the session.
            if (ready_) return Lost();
            // Set before the handler runs, so onReady can send and read PeerId() at once.
            ready_ = true;
            peerId_ = welcome->peerId;
            return Call(handlers_.onReady, true);
        }
        if (!ready_) return Lost();  // refused, or anything else before the welcome
        if (auto* joined = std::get_if<protocol::RtPeerConnected>(&frame)) {
            Call(handlers_.onPlayerConnected, joined->peerId);
        } else if (auto* left = std::get_if<protocol::RtPeerDisconnected>(&frame)) {
            Call(handlers_.onPlayerDisconnected, left->peerId);
        } else if (auto* packet = std::get_if<protocol::RtDeliver>(&frame)) {
            Call(handlers_.onPacket, RtPacket{packet->opCode, packet->sender, std::move(packet->data)});
        } else {
            Lost();  // a client-to-relay frame has no business here
        }
    }

    // Closing comes before the release, since dropping this pointer alone would not stop a link
    // with I/O pending. Calling it again does no harm.
    void Close() {
        if (link_) link_->Close();
        link_.reset();
        ready_ = false;
        peerId_ = 0;
    }

    // The state is cleared first, so the handler may call Connect from inside. It gets the same
    // false for a failed connection, a refusal and a later drop.
    void Lost() {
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

    // Only a reference, so the io_context must outlive the session.
    asio::io_context& io_;
    std::string host_;
    std::uint16_t port_ = 0;
    std::string token_;
    std::string caFile_;
    RtHandlers handlers_;
    std::shared_ptr<FramedLink> link_;
    bool ready_ = false;
    std::uint32_t peerId_ = 0;
};

RealtimeSession::RealtimeSession(asio::io_context& io) : impl_(std::make_unique<Impl>(io)) {}
RealtimeSession::~RealtimeSession() = default;

void RealtimeSession::SetCaFile(std::string caFile) { impl_->SetCaFile(std::move(caFile)); }

void RealtimeSession::Configure(std::string host, std::uint16_t port, std::string accessToken,
                                RtHandlers handlers) {
    impl_->Configure(std::move(host), port, std::move(accessToken), std::move(handlers));
}

// Throws before anything is stored, so a bad response leaves the earlier configuration in place.
void RealtimeSession::Configure(const Data& response, RtHandlers handlers) {
    const std::int32_t port = response.GetInt("port");
    // Without this check the cast would wrap: 70000 would become port 4464.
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
// Is 0 until the welcome arrives, and again once the session closes.
std::uint32_t RealtimeSession::PeerId() const { return impl_->PeerId(); }

}  // namespace backend
