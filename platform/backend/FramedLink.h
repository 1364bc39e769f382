#pragma once

// One client-side connection of length-prefixed frames, shared by the API client and the
// relay session: resolves and connects (with a CA file: over TLS, the server's certificate
// verified against it and its name against the host), hands every whole payload to its owner,
// writes in order; writes made before the link is up wait for it. Once closed, by its owner or by a failure, it calls nothing more, so an owner that
// closes it (or is destroyed, closing it) hears nothing late. Handlers run on the io_context's
// polling thread and may close the link or destroy its owner.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <memory>
#include <string>

#include <boost/asio.hpp>

#include "protocol/Frame.h"
#include "protocol/LinkStream.h"

namespace backend {

class FramedLink : public std::enable_shared_from_this<FramedLink> {
public:
    struct Handlers {
        std::function<void()> connected;
        std::function<void(std::string payload)> payload;
        std::function<void(const std::string& why)> lost;
    };

    // caFile empty: plain TCP.
    FramedLink(boost::asio::io_context& io, std::uint32_t maxFrameSize, const std::string& caFile, Handlers handlers);

    void Open(const std::string& host, std::uint16_t port);
    // A whole encoded frame.
    void Write(std::string frame);
    void Close();
    bool IsClosed() const { return closed; }

private:
    void Connected(const std::string& host);
    void Read();
    void WriteNext();
    void Fail(const std::string& why);

    std::string tlsError;  // why the CA file could not be used
    std::unique_ptr<boost::asio::ssl::context> tls;
    protocol::LinkStream stream;
    boost::asio::ip::tcp::resolver resolver;
    protocol::FrameDecoder decoder;
    Handlers handlers;
    std::array<char, 16 * 1024> readBuffer{};
    std::deque<std::string> outbox;
    bool up = false;
    bool writing = false;
    bool closed = false;
};

}  // namespace backend
