#pragma once

// The byte stream under a framed link, plain TCP or TLS, chosen when it is made. Either end
// reads and writes through it the same way; a TLS stream needs its handshake before the first
// read or write. One read and one write may be in flight at once, as on a socket.

#include <memory>
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

namespace protocol {

class LinkStream {
public:
    using Tcp = boost::asio::ip::tcp;
    using TlsStream = boost::asio::ssl::stream<Tcp::socket>;

    // tls null: plain TCP.
    LinkStream(Tcp::socket socket, boost::asio::ssl::context* tls)
        : plain(tls ? Tcp::socket(socket.get_executor()) : std::move(socket)),
          secure(tls ? std::make_unique<TlsStream>(std::move(socket), *tls) : nullptr) {}

    bool Secure() const { return secure != nullptr; }
    Tcp::socket& Socket() { return secure ? secure->next_layer() : plain; }
    TlsStream* Tls() { return secure.get(); }

    // Completes at once (through the executor) on a plain stream.
    template <class Handler>
    void Handshake(boost::asio::ssl::stream_base::handshake_type type, Handler&& handler) {
        if (secure) return secure->async_handshake(type, std::forward<Handler>(handler));
        boost::asio::post(plain.get_executor(),
                          [h = std::forward<Handler>(handler)]() mutable { h(boost::system::error_code{}); });
    }

    template <class Buffers, class Handler>
    void ReadSome(const Buffers& buffers, Handler&& handler) {
        if (secure) return secure->async_read_some(buffers, std::forward<Handler>(handler));
        plain.async_read_some(buffers, std::forward<Handler>(handler));
    }

    template <class Buffers, class Handler>
    void Write(const Buffers& buffers, Handler&& handler) {
        if (secure) return boost::asio::async_write(*secure, buffers, std::forward<Handler>(handler));
        boost::asio::async_write(plain, buffers, std::forward<Handler>(handler));
    }

    // Without a TLS close_notify: every link's end is judged by its frames, never by how the
    // stream ended, so a peer gains nothing from truncating it.
    void Close() {
        boost::system::error_code ignored;
        Socket().shutdown(Tcp::socket::shutdown_both, ignored);
        Socket().close(ignored);
    }

private:
    Tcp::socket plain;
    std::unique_ptr<TlsStream> secure;
};

}  // namespace protocol
