/*
 * Keeps an asynchronous accept going on one TCP port: a completed accept is checked against the
 * caps, handed to the factory or closed, and followed by the next. A failed accept goes through
 * the pause timer instead. Connections are held only by weak pointers, so the listener never keeps
 * one alive and its counts come from the entries that have not expired.
 */
#include "server/net/Listener.h"

#include <algorithm>
#include <iostream>

namespace server::net {
namespace {
constexpr std::chrono::milliseconds kFirstPause{20};
constexpr std::chrono::milliseconds kLongestPause{1000};
}  // namespace

Listener::Listener(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint, ConnectionLimits l,
                   Factory f)
    : acceptor(io, endpoint), pause(io), limits(l), factory(std::move(f)) {
    Accept();
}

void Listener::Stop() {
    boost::system::error_code ignored;
    acceptor.close(ignored);
    pause.cancel();
}

std::size_t Listener::Count() const {
    return static_cast<std::size_t>(
        std::count_if(live.begin(), live.end(), [](const auto& entry) { return !entry.second.expired(); }));
}

std::size_t Listener::HeldBytes() const {
    std::size_t bytes = 0;
    for (const auto& [address, weak] : live)
        if (auto connection = weak.lock()) bytes += connection->HeldBytes();
    return bytes;
}

void Listener::Accept() {
    acceptor.async_accept([this](const boost::system::error_code& error, boost::asio::ip::tcp::socket socket) {
        OnAccept(error, std::move(socket));
    });
}

void Listener::OnAccept(const boost::system::error_code& error, boost::asio::ip::tcp::socket socket) {
    // The error is tested first, so a handler aborted by closing the acceptor returns without
    // reading a member. An accept that had succeeded just before Stop arrives without an error,
    // which is why is_open is tested too.
    if (error == boost::asio::error::operation_aborted || !acceptor.is_open()) return;
    if (error) {
        // Retrying at once would spin while the cause lasts: the waiting connection stays queued.
        if (pauseLength.count() == 0) std::cerr << "listener: accept failed (" << error.message() << "), pausing\n";
        // Twice zero is still zero, so the clamp lifts the first pause to 20 ms; further failures
        // give 40, 80, 160, 320, 640 and then 1000 ms instead of 1280.
        pauseLength = std::clamp(pauseLength * 2, kFirstPause, kLongestPause);
        pause.expires_after(pauseLength);
        pause.async_wait([this](const boost::system::error_code& e) {
            if (!e && acceptor.is_open()) Accept();
        });
        return;
    }
    // One success resets the pause, so the next failure is logged again and starts from 20 ms.
    pauseLength = std::chrono::milliseconds(0);
    boost::system::error_code ec;
    auto remote = socket.remote_endpoint(ec);
    if (!ec && WithinCaps(remote.address())) {
        try {
            if (auto connection = factory(std::move(socket))) live.emplace_back(remote.address(), connection);
        } catch (const std::exception& failure) {
            std::cerr << "listener: a new connection failed: " << failure.what() << "\n";
        }
    } else {
        socket.close(ec);
    }
    Accept();
}

bool Listener::WithinCaps(const boost::asio::ip::address& address) {
    // Expired entries go before the counting, otherwise closed connections would still use up both
    // caps.
    std::erase_if(live, [](const auto& entry) { return entry.second.expired(); });
    if (live.size() >= limits.maxConnections) return false;
    auto same = std::count_if(live.begin(), live.end(), [&](const auto& entry) { return entry.first == address; });
    return static_cast<std::size_t>(same) < limits.maxPerAddress;
}

}  // namespace server::net
