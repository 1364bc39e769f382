#pragma once
// A loopback TCP pass-through in front of the relay, so a test can cut a client's link the way
// a network does (the client sees its connection drop) and refuse new ones for a while.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/asio.hpp>

namespace session::testing {

class LinkProxy : public std::enable_shared_from_this<LinkProxy> {
public:
    static std::shared_ptr<LinkProxy> Start(boost::asio::io_context& io, std::uint16_t target);

    std::uint16_t Port() const { return acceptor.local_endpoint().port(); }
    // Closes every link through the proxy.
    void Cut();
    // While set, new connections are closed as soon as they arrive.
    bool refuse = false;

    LinkProxy(boost::asio::io_context& io, std::uint16_t target);

private:
    struct Pipe {
        explicit Pipe(boost::asio::ip::tcp::socket client) : a(std::move(client)), b(a.get_executor()) {}
        boost::asio::ip::tcp::socket a, b;
        std::array<char, 4096> ab{}, ba{};
    };
    void Accept();
    void Open(boost::asio::ip::tcp::socket client);
    void Pump(std::shared_ptr<Pipe> pipe, bool forward);
    static void Close(Pipe& pipe);

    boost::asio::ip::tcp::acceptor acceptor;
    std::uint16_t target;
    std::vector<std::weak_ptr<Pipe>> pipes;
};

}  // namespace session::testing
