#pragma once
#include <functional>
#include <memory>
#include <string>

#include <boost/asio.hpp>

#include "protocol/Json.h"
#include "server/net/FramedConnection.h"

namespace server::net {

using protocol::Json;

// What the server knows about one API-channel client. Authentication binds it to a player.
struct ClientState {
    std::string playerId;  // empty until authenticated
    std::string deviceId;
    std::string sceneName;  // from the last status report
};

// One API-channel TCP connection: JSON frames in, replies and pushes out. A payload that is not
// a JSON object closes it, as does everything that closes a framed connection.
class Connection final : public FramedConnection {
public:
    using MessageHandler = std::function<void(const std::shared_ptr<Connection>&, Json)>;
    using CloseHandler = std::function<void(const std::shared_ptr<Connection>&)>;

    Connection(boost::asio::ip::tcp::socket socket, const ConnectionLimits& links, MessageHandler onMessage,
               CloseHandler onClose);

    void Send(const Json& message);

    ClientState state;

private:
    bool OnPayload(std::string payload) override;
    void OnClosed() override;
    bool Trusted() const override { return !state.playerId.empty(); }
    const char* Channel() const override { return "api"; }
    std::shared_ptr<Connection> Self() { return std::static_pointer_cast<Connection>(shared_from_this()); }

    static constexpr std::size_t kMaxQueuedBytes = 8u << 20;

    MessageHandler onMessage;
    CloseHandler onClose;
};

}  // namespace server::net
