/*
 * Turns each payload from a relay client into an event for the relay: one hello first, then sends
 * once the connection is bound; false from OnPayload refuses the payload.
 */
#include "server/relay/RelayConnection.h"

namespace server::relay {

RelayConnection::RelayConnection(boost::asio::ip::tcp::socket socket, const net::ConnectionLimits& links,
                                 RelayEvents& e)
    : FramedConnection(std::move(socket), links.tls.get(), protocol::kMaxRealtimeFrameSize, kMaxQueuedBytes,
                       links.deadlines), events(&e) {}

bool RelayConnection::OnPayload(std::string payload) {
    if (!events) return false;
    auto frame = protocol::DecodeRtPayload(payload);
    if (!frame) return false;
    if (!helloSeen) {
        auto* hello = std::get_if<protocol::RtHello>(&*frame);
        if (!hello) return false;
        // Set before the event, so a second hello falls through to the send check and is refused.
        helloSeen = true;
        events->OnHello(Self(), hello->accessToken);
        return true;
    }
    auto* send = std::get_if<protocol::RtSend>(&*frame);
    if (!send || !bound) return false;
    events->OnSend(Self(), std::move(*send));
    return true;
}

void RelayConnection::Send(const protocol::RtFrame& frame) {
    SendFrame(std::make_shared<const std::string>(protocol::EncodeRtFrame(frame)));
}

void RelayConnection::OnClosed() {
    if (events) events->OnClosed(Self());
}

void RelayConnection::Abandon() {
    // Cleared before Close, so an OnClosed that follows has nobody to report to.
    events = nullptr;
    Close();
}

}  // namespace server::relay
