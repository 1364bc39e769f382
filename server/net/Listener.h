#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <boost/asio.hpp>
#include <boost/asio/ssl/context.hpp>

namespace server::net {

// How long a link may take (0: no limit). The frame deadline runs from a frame's first bytes to
// its last; the silence deadline from the last whole frame (or the connection) while the link is
// not yet trusted (no login on the API channel, no accepted hello on the relay).
struct LinkDeadlines {
    std::int64_t frameMs = 15 * 1000;
    std::int64_t silentMs = 120 * 1000;
};

// What one listening port lets in. Connections over a cap are accepted and closed at once, so
// they leave the kernel's queue instead of filling it.
struct ConnectionLimits {
    std::size_t maxConnections = 4096;
    // Many phones share an address behind a carrier's gateway: the cap only stops one host
    // from taking the whole port.
    std::size_t maxPerAddress = 64;
    LinkDeadlines deadlines;
    // The port speaks TLS with this context; null: plain TCP.
    std::shared_ptr<boost::asio::ssl::context> tls;
};

// A connection as its listener keeps track of it.
class Accepted {
public:
    virtual ~Accepted() = default;
    // Bytes received and not yet handled.
    virtual std::size_t HeldBytes() const { return 0; }
};

// Accepts TCP connections within the caps and hands each to the factory, which starts it. An
// accept that fails (no descriptors left, no memory) retries after a growing pause instead of
// spinning, and recovers by itself once descriptors are free again.
class Listener {
public:
    using Factory = std::function<std::shared_ptr<Accepted>(boost::asio::ip::tcp::socket)>;

    Listener(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint, ConnectionLimits limits,
             Factory factory);
    unsigned short Port() const { return acceptor.local_endpoint().port(); }
    const ConnectionLimits& Limits() const { return limits; }
    void Stop();
    std::size_t Count() const;
    std::size_t HeldBytes() const;

private:
    void Accept();
    void OnAccept(const boost::system::error_code& error, boost::asio::ip::tcp::socket socket);
    bool WithinCaps(const boost::asio::ip::address& address);

    boost::asio::ip::tcp::acceptor acceptor;
    boost::asio::steady_timer pause;
    std::chrono::milliseconds pauseLength{0};
    ConnectionLimits limits;
    Factory factory;
    std::vector<std::pair<boost::asio::ip::address, std::weak_ptr<Accepted>>> live;
};

}  // namespace server::net
