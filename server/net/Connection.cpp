/*
 * Adds JSON to a framed connection: payloads are parsed and given to the message handler, and
 * outgoing messages are encoded and queued as frames.
 */
#include "server/net/Connection.h"

#include <iostream>

namespace server::net {

Connection::Connection(boost::asio::ip::tcp::socket socket, const ConnectionLimits& links, MessageHandler message,
                       CloseHandler close)
    : FramedConnection(std::move(socket), links.tls.get(), protocol::kMaxApiFrameSize, kMaxQueuedBytes, links.deadlines),
      onMessage(std::move(message)),
      onClose(std::move(close)) {}

bool Connection::OnPayload(std::string payload) {
    std::string why;
    auto message = protocol::ParseJsonPayload(payload, &why);
    if (!message) {
        std::cerr << "api: closing a connection after a broken frame: " << why << "\n";
        return false;
    }
    // The handler runs before the base re-arms its deadline, so a player id it sets in the state
    // lifts the silence limit within the same read.
    onMessage(Self(), std::move(*message));
    return true;
}

void Connection::Send(const Json& message) {
    SendFrame(std::make_shared<const std::string>(protocol::EncodeJsonFrame(message)));
}

void Connection::OnClosed() {
    if (onClose) onClose(Self());
}

}  // namespace server::net
