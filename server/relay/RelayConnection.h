#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <boost/asio.hpp>

#include "protocol/Realtime.h"
#include "server/net/FramedConnection.h"

namespace server::relay {

class RelayConnection;
class Session;

// What a relay connection reports to the relay that owns it.
class RelayEvents {
public:
    virtual ~RelayEvents() = default;
    virtual void OnHello(const std::shared_ptr<RelayConnection>& connection, const std::string& token) = 0;
    virtual void OnSend(const std::shared_ptr<RelayConnection>& connection, protocol::RtSend send) = 0;
    virtual void OnClosed(const std::shared_ptr<RelayConnection>& connection) = 0;
};

// One real-time TCP connection. The first frame must be hello; after the relay has bound the
// connection only send frames are accepted. Anything else, or a payload that does not decode,
// closes the connection, as does everything that closes a framed connection.
class RelayConnection final : public net::FramedConnection {
public:
    RelayConnection(boost::asio::ip::tcp::socket socket, const net::ConnectionLimits& links, RelayEvents& events);

    void Send(const protocol::RtFrame& frame);
    // Closes without telling the relay, which is going away.
    void Abandon();

    // Set by the relay once the hello is accepted, so that no packet after it needs a lookup.
    // The session is the relay's to keep; a connection outliving it is no longer bound.
    bool bound = false;
    std::string token;
    std::weak_ptr<Session> session;
    std::uint32_t peer = 0;

private:
    bool OnPayload(std::string payload) override;
    void OnClosed() override;
    bool Trusted() const override { return bound; }
    const char* Channel() const override { return "relay"; }
    std::shared_ptr<RelayConnection> Self() {
        return std::static_pointer_cast<RelayConnection>(shared_from_this());
    }

    static constexpr std::size_t kMaxQueuedBytes = 4u << 20;

    RelayEvents* events;
    bool helloSeen = false;
};

}  // namespace server::relay
